// The text tool's commands on lines: re-flowing the caret's story (and Fit
// Text), a line's own limits from the ruler, and fixing line widths.
#include <cstdlib>
#include <memory>

#include "core/base/error_status.h"
#include "doc/page/page_record.h"
#include "doc/page/page_state.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/line_locate.h"
#include "edit/layout/lines.h"
#include "edit/layout/select_lines.h"
#include "edit/layout/story_reflow.h"
#include "edit/layout/text_select.h"
#include "edit/justify/justify.h"
#include "edit/undo/undo.h"
#include "shell/app_context.h"
#include "shell/find_replace.h"
#include "shell/message_boxes.h"
#include "shell/prompt.h"
#include "view/tools/text_tool.h"

namespace {

struct SelectFree {
  void operator()(TLSelect* selection) const { std::free(selection); }
};
using SelectHold = std::unique_ptr<TLSelect, SelectFree>;

constexpr int kLeftSide = 1;
constexpr int kRightSide = 2;

}  // namespace

int VantaTextObj::UnembedFont(FPFont*, int flag, void*) {
  if (flag == 0) trvSetError(kErrUserCancel, "Cannot unembed font");
  return 0;
}

int VantaTextObj::ReflowKeepingCaret(bool fitText) {
  if (!caret_.line) return 0;
  GiveHyphenationPreference();
  const bool shown = StoryFullyShown();
  // A soft hyphen may leave the story in the re-flow: the caret holds on
  // to the character before it.
  TextPos kept = caret_;
  const bool beforeHyphen = fpTLIsSoftHyphenAt(caret_.line, caret_.index) &&
                            fpTLPrevPos(&kept.line, &kept.index, caret_.line, caret_.index);
  const bool stored = kept.line->count > 0 && fpTLSetDocCaret(kept.line, kept.index) == 0;
  trvClearError();
  const int rc = fitText ? fpTLFitText(caret_.line, UnembedFont, this) : fpTLReflow(caret_.line, UnembedFont, this);
  int32_t index = 0;
  TLine* line = stored ? fpTLGetDocCaret(caret_.line, &index) : nullptr;
  if (line) {
    caret_ = {line, index};
    if (beforeHyphen) fpTLNextPos(&caret_.line, &caret_.index, line, index);
  }
  return rc ? rc : AskDeleteHidingClip(shown);
}

void VantaTextObj::GiveHyphenationPreference() {
  if (caret_.line && caret_.line->page) fpDocSetHyphenation(caret_.line->page->doc, getAppContext()->prefs.hyphenation);
}

bool VantaTextObj::StoryFullyShown() const { return caret_.line && !fpTLStoryHiddenByClip(caret_.line); }

// Asked only when the edit hid the text: text a clip hid in the source
// asks nothing at every keystroke. The user sees the story with its caret
// while asked; during Replace All the overlays and drawing go again
// afterwards, as they were.
int VantaTextObj::AskDeleteHidingClip(bool wasShown) {
  if (!wasShown || !caret_.line || StoryFullyShown()) return 0;
  const bool replaceAll = isFindReplaceBusy();
  SetDrawEnabled(true);
  if (ShowCaretPage()) trvClearError();
  DrawGalleyFrames();
  ShowCaret();
  const PromptAnswer answer = askDeleteHidingClip(replaceAll);
  if (replaceAll) {
    HideCaret();
    HideGalleyFrames(true);
    SetDrawEnabled(false);
  }
  if (answer == PromptAnswer::Cancel) return trvSetError(kErrUserCancel, "User Cancel!");
  return answer == PromptAnswer::Yes ? fpTLStoryDeleteHidingClips(caret_.line) : 0;
}

int VantaTextObj::ReflowStory(bool fitText) {
  if (!caret_.line) return 0;
  const bool hadSelection = HasTextSelection();
  SelectHold selection(MakeSelection());
  InvalidateCaret();
  const int rc = ReflowKeepingCaret(fitText);
  InvalidateChangedLines();
  if (!hadSelection || !selection || !SetSelection(selection.get())) DropSelection();
  if (FPPage* page = CaretPage()) fpPageSetModified(page);
  InvalidateCaret();
  Host().SetModified();
  return rc;
}

void VantaTextObj::SetLinePosition(float left, float right, int side) {
  if ((side != kLeftSide && side != kRightSide) || !caret_.line) return;
  const bool hadSelection = HasTextSelection();
  SelectHold selection(hadSelection ? MakeSelection() : fpTLSelectLine(caret_.line));
  const TextPos caret = caret_;
  ChangeText(selection.get(), "line position", "Change line position", true, [&](TLSelect* s) {
    // The characters' places before the change, for Undo.
    if (int rc = fpTLSelectSnapShot(s)) return rc;
    if (!hadSelection || side == kLeftSide) fpTLSelectSetLeftLimit(s, left);
    if (!hadSelection || side == kRightSide) fpTLSelectSetRightLimit(s, right);
    return 0;
  });
  if (!hadSelection && caret.line) caret_ = caret;
}

void VantaTextObj::SetFixedLineWidth(int on) {
  if (!caret_.line || caret_.index < 0 || !ModifyAllowed()) return;
  SelectHold selection(MakeSelection());
  if (!selection && caret_.line->count > 0) selection.reset(fpTLSelectFromPositions(caret_.line, 0, caret_.line, 0));
  if (!selection) return;
  InvalidateCaret();
  fpTLSelectFixLineWidth(selection.get(), on);
  InvalidateChangedLines();
  InvalidateCaret();
}
