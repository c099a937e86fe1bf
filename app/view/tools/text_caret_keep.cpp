// The Text tool's caret across the steps that replace the text's records:
// an undo or redo step (the caret held as the character at it and its
// place, and found again after the step) and a save, which opens the
// document again (editing begins at the caret's place as a click there
// begins it). The user goes on typing where the caret stood.
#include <utility>

#include "core/base/error_status.h"
#include "doc/page/page.h"
#include "edit/layout/galleys.h"
#include "edit/layout/line_locate.h"
#include "edit/layout/lines.h"
#include "edit/layout/select_lines.h"
#include "shell/key_router.h"
#include "view/tools/text_tool.h"

namespace {

// The caret's place: the left edge of the character at it, half way up
// (upright page space).
bool caretPlaceOf(const TextPos& caret, FPPoint* place) {
  FPRect box{};
  if (!caret.line || caret.index < 0 || !fpTLGetCharRect(caret.line, caret.index, &box)) return false;
  *place = {box.left, (box.top + box.bottom) / 2};
  return true;
}

// The line and index of `node` in the stories of `page`, compared by
// address only.
TextPos storyPosOf(FPPage* page, const VisObj* node) {
  TextPos found;
  for (TextGalley* galley = page->galleys; galley && !found.line; galley = galley->next) {
    if (galley->firstLine) found.line = fpTLFindNode(galley->firstLine, node, &found.index);
  }
  return found;
}

}  // namespace

bool VantaTextObj::CaretPlace(int* page, FPPoint* upright) const {
  FPPage* shown = CaretPage();
  if (!shown || !caretPlaceOf(caret_, upright)) return false;
  *page = shown->index;
  return true;
}

void VantaTextObj::HoldCaret() {
  held_ = {};
  if (CaretPlace(&held_.page, &held_.place)) {
    // A caret past its line's last character stands before the next
    // line's first.
    TextPos at = caret_;
    if (at.line->count > 0 && at.index >= at.line->count) {
      at.index = at.line->count - 1;
      fpTLNextPos(&at.line, &at.index, at.line, at.index);
    }
    held_.node = fpTLGetTextAtPos(at.line, at.index);
    TextPos before = caret_;
    if (fpTLPrevPos(&before.line, &before.index, caret_.line, caret_.index))
      held_.before = fpTLGetTextAtPos(before.line, before.index);
  }
  trvClearError();
  ClearCaret();
}

// Only the stories the step left are searched: building them again would
// open an undo group, and the steps to redo would go.
void VantaTextObj::FindHeldCaret() {
  const HeldCaret held = std::exchange(held_, {});
  FPPage* page = Host().CurrentPage();
  if (held.page < 0 || !editing_ || !page || page->index != held.page) return;
  // The character at the caret, or the one before it when the step took
  // the first out (an undone letter typed before a blank at a line's end).
  TextPos found = held.node ? storyPosOf(page, held.node) : TextPos{};
  if (!found.line && held.before && (found = storyPosOf(page, held.before)).line)
    fpTLNextPos(&found.line, &found.index, found.line, found.index);
  if (!found.line) {
    const FPPoint p = StoryPointOf(held.place);
    if (TLine* line = fpPageFindTextLineAtPoint(page, p.x, p.y); line && line->count > 0)
      found = {line, CharIndexAt(line, held.place)};
  }
  trvClearError();
  if (!found.line) return;
  caret_ = found;
  anchor_ = {};
  fpTLShowControlChars(caret_.line);
  setAccelerators(kAccelTextEdit);
  ShowFormatBar();
  InvalidateCaret();
}

void VantaTextObj::PlaceCaretAt(FPPoint upright) {
  TLine* line = StartTextEditAt(upright);
  trvClearError();
  if (!line || line->count == 0) return;
  caret_ = {line, CharIndexAt(line, upright)};
  anchor_ = {};
  BeginEdit();
  ShowFormatBar();
  InvalidateStory();
}
