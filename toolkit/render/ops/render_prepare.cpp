/*
 * Sets up the fill paints of a page's paths ahead of drawing. The page's prepared flag picks the
 * route: a full pass over the list, which ends with the clip tree and the form groups, or a
 * lighter pass over paths marked for restriping. The full pass sets the flag last, so after an
 * error the next call runs it again. On one-bit output it also looks for runs of matching fills.
 */
#include "render/ops/render_prepare.h"

#include <cmath>

#include "core/base/error_status.h"
#include "doc/content/path_geometry.h"
#include "doc/content/path_node.h"
#include "doc/content/vis_clip.h"
#include "doc/content/vis_flags.h"
#include "doc/page/page_display.h"
#include "render/ops/render_clip.h"
#include "render/ops/render_hooks.h"
#include "render/ops/render_path_op.h"
#include "render/paint/paint_select.h"

namespace {

// Counts the followers and not the first path, so the shortest run that gets marked has 51 paths.
constexpr int kSkippedRunLength = 50;

bool isPath(const VisObj* node) { return node->kind == kVisPath && !fpVisIsExcluded(node); }

// Compares the kinds of the segments and not their coordinates. Both lists must also end together:
// three segments never match two, even if the first two agree.
bool sameSegments(const VisObj* a, const VisObj* b) {
  const PathOp* x = fpVisPath(a)->segments;
  const PathOp* y = fpVisPath(b)->segments;
  for (; x && y; x = x->next, y = y->next)
    if (pathOpKind(x) != pathOpKind(y)) return false;
  return !x && !y;
}

// Pre-selects a pattern or shading paint; one that cannot be drawn yet is
// reported when its node is drawn, so the preparation goes on.
int preselect(RendStruct* context, FPColour* colour, const FPRect* box, VisObj* node) {
  int rc = paintSelectPatternOnly(context, colour, box, node);
  if (rc == kErrNotAvailable) trvClearError();
  return rc == kErrNotAvailable ? 0 : rc;
}

int refreshMarkedPaths(RendStruct* context, Render* walker) {
  bool regroup = false;
  for (VisObj* node = walker->list; node; node = node->next) {
    if (!isPath(node) || !fpVisPath(node)->restripe) continue;
    FPRect box;
    fpPathGetBBox(&box, node);
    int rc = paintSelectPatternOnly(context, &fpVisPath(node)->fill, &box, node);
    if (rc == kErrNotAvailable) {
      // The paint stays marked for the renderer that can set it up.
      trvClearError();
      continue;
    }
    if (rc) return rc;
    // The bit has to be read before the mark is cleared below. One path carrying it is enough to
    // have the clip parents and the clip tree redone after the loop.
    regroup |= (fpVisPath(node)->restripe & 0x80) != 0;
    fpVisPath(node)->restripe = 0;
  }
  if (!regroup) return 0;
  int parseError = 0;
  walker->list = fpPageGetVisList(walker->page, &parseError);
  fpVisSetClipParents(walker->list, nullptr);
  if (int rc = renderRebuildClipTree(walker->page)) return rc;
  return renderRefreshClipMasks(walker->page);
}

int prepareAll(RendStruct* context, Render* walker) {
  FPColour paint;
  if (int rc = paintSelect(context, &paint, &context->defaultColours[0], nullptr, nullptr, 0)) return rc;
  for (VisObj* node = walker->list; node; node = node->next) {
    if (!isPath(node)) continue;
    FPRect box;
    fpPathGetBBox(&box, node);
    bool fills = renderPaintFills(fpVisGetPaintCode(node)), stroked = fpPathIsStroked(node, 0);
    VisPath* path = fpVisPath(node);
    // Only fills are prepared: a pattern stroke is painted when it is drawn.
    if (fills) {
      if (int rc = preselect(context, &path->fill, &box, node)) return rc;
    }
    // The followers in a run had their paints set up by renderSameFill while it compared them, so
    // the loop can go on from the last one. Stroked paths never start a run.
    if (fills && !stroked) node = renderFillRunEnd(context, node);
  }
  if (int rc = renderRebuildClipTree(walker->page)) return rc;
  if (int rc = renderProcessFormGroups(walker->page)) return rc;
  walker->page->prepared = 1;
  renderUseDeviceWriters(context);
  return 0;
}

}  // namespace

int renderPreparePaths(RendStruct* context, Render* walker) {
  // A page whose content could not be read is drawn blank: nothing to
  // prepare, and it stays unprepared for a later read.
  if (!walker->page->parsed) return 0;
  return walker->page->prepared ? refreshMarkedPaths(context, walker) : prepareAll(context, walker);
}

int renderSameFill(VisObj* candidate, RendStruct* context, VisObj* previous, int* allEqual) {
  int code = fpVisGetPaintCode(candidate);
  if (!isPath(candidate) || (code != kPaintFill && code != kPaintEOFill)) return 0;
  FPRect box;
  fpPathGetBBox(&box, candidate);
  // An error only ends the run here. The candidate is then the next node prepareAll visits, where
  // the set-up is tried again and its error returned.
  if (preselect(context, &fpVisPath(candidate)->fill, &box, candidate)) return 0;
  const FPColour& a = fpVisPath(candidate)->fill;
  const FPColour& b = fpVisPath(previous)->fill;
  if (a.space != b.space) return 0;
  // Components of 0.500 and 0.504 match but clear the flag, while 0.500 and 0.506 end the run.
  // Each path is compared with the one just before it, so 0.500, 0.504, 0.508 is still one run.
  for (int i = 0; i < a.count && i < kColourMaxComponents; ++i) {
    float difference = std::fabs(a.comps[i] - b.comps[i]);
    if (difference > 0.005f) return 0;
    if (difference != 0) *allEqual = 0;
  }
  return sameSegments(candidate, previous);
}

VisObj* renderFillRunEnd(RendStruct* context, VisObj* node) {
  if (context->device.bitsPerPixel != 1) return node;
  int allEqual = 1, followers = 0;
  VisObj* last = node;
  while (last->next && renderSameFill(last->next, context, last, &allEqual)) {
    last = last->next;
    ++followers;
  }
  // Fifty followers whose grey changes by 0.004 each time mark 51 paths; fifty of exactly the same
  // colour mark none.
  if (followers >= kSkippedRunLength && !allEqual) {
    for (VisObj* n = node; n != last->next; n = n->next) fpVisPath(n)->skip = 1;
  }
  return last;
}
