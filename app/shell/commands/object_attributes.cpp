#include "shell/commands/object_attributes.h"

#include <cmath>

#include "doc/colour/colour_families.h"
#include "doc/content/gstate_ops.h"
#include "doc/model/document_access.h"
#include "edit/graphic/select_graphic.h"
#include "edit/query/select_query.h"
#include "edit/undo/undo.h"

namespace {

AttributeColour shownColour(const FPColour* colour, int state) {
  AttributeColour shown;
  if (state == kSelectColourNone) shown.kind = AttributeColour::None;
  if (state != kSelectColourCommon || !colour) return shown;
  FPColour rgb{};
  fpColourToRGB(&rgb, colour);
  if (rgb.space != kSpaceDeviceRGB && rgb.space != kSpaceCalRGB) return shown;  // shown as left alone
  shown.kind = AttributeColour::Rgb;
  for (int i = 0; i < 3; ++i) shown.rgb[i] = rgb.comps[i];
  return shown;
}

bool sameColour(const AttributeColour& a, const AttributeColour& b) {
  if (a.kind != b.kind) return false;
  if (a.kind != AttributeColour::Rgb) return true;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(a.rgb[i] - b.rgb[i]) >= 0.0001f) return false;
  return true;
}

using SetColour = int (*)(FPSelect*, const FPColour*, int32_t, int);
using RemoveColour = int (*)(FPSelect*, int32_t, int);

// Each colour edit keeps its own group inside the command's.
int applyColour(FPSelect* select, int page, const AttributeColour& before, const AttributeColour& chosen,
                SetColour set, RemoveColour remove) {
  if (chosen.kind == AttributeColour::Mixed || sameColour(before, chosen)) return 0;
  if (chosen.kind == AttributeColour::None) return remove(select, page, 1);
  const FPColour colour = fpColourMakeRGB(chosen.rgb[0], chosen.rgb[1], chosen.rgb[2]);
  return set(select, &colour, page, 1);
}

}  // namespace

ObjectAttributes readObjectAttributes(FPDoc* doc, int pageIndex) {
  ObjectAttributes read;
  FPSelect* select = doc ? fpDocGetSelect(doc) : nullptr;
  if (!select || pageIndex < 0 || fpSelectCountObjects(select) == 0) return read;
  FPColour* fill = nullptr;
  FPColour* stroke = nullptr;
  int fillState = kSelectColourMixed, strokeState = kSelectColourMixed;
  float width = -1;
  if (fpSelectGetColours(select, pageIndex, &fill, &stroke, &fillState, &strokeState, &width) != 0) return read;
  read.fill = shownColour(fill, fillState);
  read.stroke = shownColour(stroke, strokeState);
  read.lineWidth = width;
  return read;
}

int applyObjectAttributes(FPDoc* doc, int pageIndex, const ObjectAttributes& before, const ObjectAttributes& chosen) {
  FPSelect* select = doc ? fpDocGetSelect(doc) : nullptr;
  if (!select || pageIndex < 0) return 0;
  if (int rc = fpSelectUndoBegin(select, "object attributes")) return rc;
  int rc = 0;
  if (chosen.lineWidth >= 0 && std::fabs(chosen.lineWidth - before.lineWidth) >= 0.0001f)
    rc = fpSelectSetLineWidth(select, chosen.lineWidth, pageIndex);
  if (rc == 0)
    rc = applyColour(select, pageIndex, before.fill, chosen.fill, fpSelectSetFillColour, fpSelectRemoveFill);
  if (rc == 0)
    rc = applyColour(select, pageIndex, before.stroke, chosen.stroke, fpSelectSetStrokeColour, fpSelectRemoveStroke);
  const int closed = fpSelectUndoEnd(select);
  return rc ? rc : closed;
}

namespace {

void toButton(const AttributeColour& colour, int* out) {
  for (int i = 0; i < 3; ++i)
    out[i] = colour.kind == AttributeColour::Rgb ? static_cast<int>(std::lround(colour.rgb[i] * 255)) : -1;
}

// A draw attribute's colour; an unset one (kind 0) is no colour.
AttributeColour drawColour(const FPColour& colour) {
  return shownColour(&colour, colour.space == 0 ? kSelectColourNone : kSelectColourCommon);
}

}  // namespace

int getSelectionColours(FPDoc* doc, int pageIndex, const GState* drawAttributes, ButtonColours* out) {
  FPSelect* select = doc ? fpDocGetSelect(doc) : nullptr;
  ObjectAttributes shown;
  if (select && pageIndex >= 0 && fpSelectCountObjects(select) > 0) {
    shown = readObjectAttributes(doc, pageIndex);
  } else if (drawAttributes) {
    FPColour fill{}, stroke{};
    fpvGStateGetFillColour(drawAttributes, &fill);
    fpvGStateGetStrokeColour(drawAttributes, &stroke);
    shown.fill = drawColour(fill);
    shown.stroke = drawColour(stroke);
  }
  toButton(shown.fill, out->fill);
  toButton(shown.stroke, out->line);
  return 1;
}
