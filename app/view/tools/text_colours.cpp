// The text tool's colour commands: fill and stroke colour of the selected
// characters set or removed, and their stroke width; the page view sends
// its colour commands here while text is edited and no object is selected.
#include <cstdlib>
#include <memory>

#include "core/base/error_status.h"
#include "doc/colour/colour_record.h"
#include "doc/page/page_state.h"
#include "edit/format/select_format.h"
#include "edit/layout/text_select.h"
#include "edit/undo/undo.h"
#include "shell/commands/object_attributes.h"
#include "view/tools/text_tool.h"

namespace {

struct SelectFree {
  void operator()(TLSelect* selection) const { std::free(selection); }
};
using SelectHold = std::unique_ptr<TLSelect, SelectFree>;

constexpr const char* kChangeColour = "change colour";

}  // namespace

// Runs one change over the selected characters, with the undo group optional at both ends so that
// several calls can share it: SetFillColour with `close` 0, SetStrokeWidth, then SetStrokeColour
// with `open` 0 make one undo step. `label` is read only when `open` is true, so SetStrokeWidth
// can pass null. Without a selection or leave to modify it returns 0 and neither opens nor closes
// a group.
int VantaTextObj::ChangeColours(const char* label, bool open, bool close, const std::function<int(TLSelect*)>& change) {
  SelectHold selection(MakeSelection());
  FPSelect* select = Host().GetDocumentSelect();
  if (!selection || !select || !ModifyAllowed()) return 0;
  if (open) fpSelectUndoBegin(select, label);
  trvClearError();
  const int rc = change(selection.get());
  // Not held back by rc: a group is closed after a failed change too.
  if (close) fpSelectUndoEnd(select);
  if (FPPage* page = CaretPage()) fpPageSetModified(page);
  InvalidateChangedLines();
  Host().SetModified();
  return rc;
}

int VantaTextObj::SetFillColour(const FPColour& colour, int close) {
  // A `close` other than 1 leaves the group open, and a later call has to end it.
  return ChangeColours(kChangeColour, true, close == 1,
                       [&](TLSelect* s) { return fpTLSelectSetFillColour(s, &colour); });
}

int VantaTextObj::SetStrokeColour(const FPColour& colour, int open) {
  return ChangeColours(kChangeColour, open == 1, true,
                       [&](TLSelect* s) { return fpTLSelectSetStrokeColour(s, &colour); });
}

int VantaTextObj::RemoveFillColour(int close) {
  return ChangeColours(kChangeColour, true, close == 1, [](TLSelect* s) { return fpTLSelectRemoveFill(s); });
}

int VantaTextObj::RemoveStrokeColour() {
  return ChangeColours("remove colour", true, true, [](TLSelect* s) { return fpTLSelectRemoveStroke(s); });
}

int VantaTextObj::SetStrokeWidth(float width) {
  return ChangeColours(nullptr, false, false, [width](TLSelect* s) { return fpTLSelectSetLineWidth(s, width); });
}

bool VantaTextObj::GetColours(SelectionColours* out) const {
  SelectHold selection(MakeSelection());
  if (!selection || !CaretPage()) return false;
  FPColour fill{}, stroke{};
  int fillState = kColourMixed, strokeState = kColourMixed;
  if (fpTLSelectGetColours(selection.get(), &fill, &stroke, &fillState, &strokeState) != 0) {
    trvClearError();
    return false;
  }
  // Both flags of a pair false mean one common colour. Only then is the colour itself written;
  // otherwise `out` keeps the colour it came with.
  out->noFill = fillState == kColourNone;
  out->noStroke = strokeState == kColourNone;
  out->fillMixed = fillState == kColourMixed;
  out->strokeMixed = strokeState == kColourMixed;
  if (fillState == kColourCommon) out->fill = fill;
  if (strokeState == kColourCommon) out->stroke = stroke;
  // A width that can't be read becomes -1 and does not fail the call, as the colours are already
  // filled in.
  if (fpTLSelectGetLineWidth(selection.get(), &out->lineWidth) != 0) out->lineWidth = -1;
  trvClearError();
  return true;
}
