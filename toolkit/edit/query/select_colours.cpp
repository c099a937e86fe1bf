// The colours, colour model and line width the selection shares.
#include <vector>

#include "core/base/error_status.h"
#include "doc/colour/colour_families.h"
#include "doc/content/vis_flags.h"
#include "doc/content/vis_paint.h"
#include "edit/query/select_query.h"
#include "edit/query/select_query_internal.h"
#include "edit/select/select_items_internal.h"
#include "edit/select/select_nodes_internal.h"

namespace {

int componentsOf(int kind) {
  switch (kind) {
    case kSpaceDeviceGray:
    case kSpaceCalGray: return 1;
    case kSpaceDeviceRGB:
    case kSpaceCalRGB: return 3;
    case kSpaceDeviceCMYK:
    case kSpaceCalCMYK: return 4;
    // For other spaces the 0 makes fpSelectGetColourModel report RGB.
    default: return 0;
  }
}

// The kind shared so far: 2 as soon as a node's differs.
int modelOf(const std::vector<VisObj*>& nodes) {
  int kind = kSpaceDeviceRGB;
  bool first = true;
  for (VisObj* node : nodes) {
    if (!fpVisIsVisual(node)) continue;
    const bool fills = fpVisHasPaintedFill(node), strokes = fpVisHasStroke(node);
    if (first) {
      if (fills) kind = fpVisGetFillColour(node)->space;
      // When the first visual node both fills and strokes, the stroke's space replaces the fill's
      // as the one later nodes are compared with.
      if (strokes) kind = fpVisGetStrokeColour(node)->space;
      first = false;
    } else if ((strokes && fpVisGetStrokeColour(node)->space != kind) ||
               (fills && fpVisGetFillColour(node)->space != kind)) {
      // Once here the answer stays RGB: a later node either matches it or sets it again. Gray,
      // CMYK, Gray gives RGB.
      kind = kSpaceDeviceRGB;
    }
  }
  return kind;
}

// Where a colour meets the one held so far: mixed when only one of them is
// there or they differ; the new one is held from now on.
void compare(FPColour** held, int* state, FPColour* colour) {
  // A null held colour means the nodes before had none, so a first colour turning up at a later
  // node is already a difference.
  if (!*held || fpColourDiffers(*held, colour)) *state = kSelectColourMixed;
  *held = colour;
}

// What the nodes taken so far share. Null means that no colour is held, and the states start as
// common until a node contradicts them.
struct Colours {
  FPColour* fill = nullptr;
  FPColour* stroke = nullptr;
  int fillState = kSelectColourCommon;
  int strokeState = kSelectColourCommon;
};

// The index of the last node of a clipping mask's gradient run among
// `nodes`, from the mask at `at`; the mask itself when its run is still to
// be made.
std::size_t runEnd(const std::vector<VisObj*>& nodes, std::size_t at) {
  const VisObj* end = selectGradientRunEnd(nodes[at]);
  // Returning the mask's own index makes the caller's loop go on with the very next node.
  // Otherwise the index stops at the run's end, or at the last node if the end is not among them.
  if (!end) return at;
  while (at + 1 < nodes.size() && nodes[at] != end) ++at;
  return at;
}

std::size_t takeMask(Colours* colours, const std::vector<VisObj*>& nodes, std::size_t at) {
  // A gradient has no single colour to hold. With null held, compare also reports mixed for any
  // fill that comes later. The returned index skips the run, so its nodes are not compared as
  // objects of their own.
  colours->fill = nullptr;
  colours->fillState = kSelectColourMixed;
  return runEnd(nodes, at);
}

std::size_t takeFirst(Colours* colours, const std::vector<VisObj*>& nodes, std::size_t at) {
  VisObj* node = nodes[at];
  // Taken before the mask test so that a mask's stroke is still reported, although its fill is
  // not.
  if (fpVisHasStroke(node)) colours->stroke = fpVisGetStrokeColour(node);
  if (selectIsClippingMask(node)) return takeMask(colours, nodes, at);
  if (fpVisHasPaintedFill(node)) colours->fill = fpVisGetFillColour(node);
  return at;
}

std::size_t takeFurther(Colours* colours, const std::vector<VisObj*>& nodes, std::size_t at) {
  VisObj* node = nodes[at];
  if (fpVisHasStroke(node)) {
    compare(&colours->stroke, &colours->strokeState, fpVisGetStrokeColour(node));
  } else if (colours->stroke) {
    // An unstroked node after a stroked one is a difference too; the reverse order is caught in
    // compare.
    colours->strokeState = kSelectColourMixed;
  }
  const bool mask = selectIsClippingMask(node);
  if (fpVisHasPaintedFill(node) && !mask) {
    compare(&colours->fill, &colours->fillState, fpVisGetFillColour(node));
  } else if (mask) {
    return takeMask(colours, nodes, at);
  } else if (colours->fill) {
    // A node that has a fill but does not paint it turns a common fill into none, while one
    // without a fill makes it mixed. Mixed is not turned back into none.
    const bool otherFill = fpVisHasFill(node) && colours->fillState != kSelectColourMixed;
    colours->fillState = otherFill ? kSelectColourNone : kSelectColourMixed;
  }
  return at;
}

// Gives -1 when nothing fills or strokes, or when two widths differ at all: 1, 1, 2 returns -1 at
// the third node. Nodes that paint nothing have no say.
float commonWidth(const std::vector<VisObj*>& nodes) {
  float width = -1.0f;
  bool first = true;
  for (VisObj* node : nodes) {
    if (!fpVisIsVisual(node) || !(fpVisHasPaintedFill(node) || fpVisHasStroke(node))) continue;
    const float own = fpVisGetLineWidth(node);
    if (!first && own != width) return -1.0f;
    width = own;
    first = false;
  }
  return width;
}

}  // namespace

// `*components` is written only once nodes were found; the earlier returns leave it as the caller
// set it. A missing page returns the error code in place of a colour space.
int fpSelectGetColourModel(FPSelect* select, int32_t pageIndex, int* components) {
  if (fpSelectCount(select) == 0) return kSpaceDeviceRGB;
  FPPage* page = selectPage(select, pageIndex);
  if (!page) return trvGetError();
  const std::vector<VisObj*> nodes = selectItemOrderNodes(select, page);
  if (nodes.empty()) return 0;
  const int kind = modelOf(nodes);
  *components = componentsOf(kind);
  return *components ? kind : kSpaceDeviceRGB;
}

// Returns 0 for success and also when nothing is selected, in which case none of the outs are
// written. Callers should set them beforehand.
int fpSelectGetColours(FPSelect* select, int32_t pageIndex, FPColour** fill, FPColour** stroke, int* fillState,
                       int* strokeState, float* lineWidth) {
  if (fpSelectCount(select) == 0) return 0;
  FPPage* page = selectPage(select, pageIndex);
  if (!page) return trvGetError();
  const std::vector<VisObj*> nodes = selectItemOrderNodes(select, page);
  if (nodes.empty()) return 0;
  Colours colours;
  bool first = true;
  for (std::size_t at = 0; at < nodes.size(); ++at) {
    // Skipped nodes leave `first` set, so the first node that counts starts the comparison and is
    // not measured against empty colours.
    if (!fpVisIsVisual(nodes[at]) || fpVisIsControlText(nodes[at])) continue;
    // After a mask this is the end of its gradient run, and the loop's increment moves on to the
    // node behind it.
    at = first ? takeFirst(&colours, nodes, at) : takeFurther(&colours, nodes, at);
    first = false;
  }
  // A null fill alone does not mean none: a lone mask ends with null and mixed, a path that is
  // only stroked with null and none.
  if (!colours.fill && colours.fillState != kSelectColourMixed) colours.fillState = kSelectColourNone;
  if (!colours.stroke) colours.strokeState = kSelectColourNone;
  *fill = colours.fill;
  *stroke = colours.stroke;
  *fillState = colours.fillState;
  *strokeState = colours.strokeState;
  *lineWidth = commonWidth(nodes);
  return 0;
}
