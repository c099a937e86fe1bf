// How the view follows the text tool: the caret's page shown and the caret
// scrolled into view, the zoom grown until typed text is readable, a found
// selection taken over from the finder, the bands of changed lines
// repainted, and the end of editing.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

#include "core/base/error_status.h"
#include "doc/page/page.h"
#include "edit/layout/line_locate.h"
#include "edit/layout/lines.h"
#include "edit/layout/select_lines.h"
#include "edit/layout/text_select.h"
#include "shell/frame_slot.h"
#include "shell/key_router.h"
#include "shell/message_boxes.h"
#include "view/tools/text_tool.h"

namespace {

struct FollowFree {
  void operator()(void* block) const { std::free(block); }
};

// The caret reads as typed text from this height (pixels) on; from the
// wide height on, fit to width is tried first.
constexpr int kReadableCaret = 17;
constexpr int kWideCaret = 35;

// Scrolls the model so that `r` (scroll coordinates) shows, its left and
// top edges first when it is larger than the client area.
bool scrollIntoView(PageViewModel& model, const ViewRect& r) {
  int x = model.ScrollX(), y = model.ScrollY();
  const int width = model.ClientWidth(), height = model.ClientHeight();
  if (r.right > x + width) x = r.right - width;
  if (r.left < x) x = r.left;
  if (r.bottom > y + height) y = r.bottom - height;
  if (r.top < y) y = r.top;
  if (x == model.ScrollX() && y == model.ScrollY()) return false;
  model.ScrollToPosition(x, y);
  return true;
}

ViewRect unionOf(const ViewRect& a, const ViewRect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace

TLSelect* selectCharAtCaret(TLine* line, int32_t index) {
  if (!line || line->count == 0) return nullptr;
  if (index >= line->count) index = line->count - 1;
  TLine* at = line;
  int32_t pos = index;
  if (fpTLPrevPos(&at, &pos, line, index) && fpTLIsParaEndAt(at, pos)) fpTLNextPos(&at, &pos, at, pos);
  VisObj* node = fpTLGetTextAtPos(at, pos);
  return node ? fpTLCreateSelection(at, node, node) : nullptr;
}

// The view lets go of its tool when it shows another page: caret, anchor
// and editing are kept across, and the story's "Begin Edit" is not undone.
void VantaTextObj::GoToCaretPage() {
  const int32_t index = CaretPage()->index;
  if (Host().Model().GetPageNumber() == index) return;
  const TextPos caret = caret_, anchor = anchor_;
  const bool wasEditing = std::exchange(editing_, false);
  Host().GoToPage(index + 1);
  caret_ = caret;
  anchor_ = anchor;
  editing_ = wasEditing;
  if (editing_) setAccelerators(kAccelTextEdit);
}

int VantaTextObj::ShowCaretPage() {
  if (!caret_.line) return 0;
  if (fpTLLineIsInvisible(caret_.line)) return trvSetError(kErrNotAvailable, "The caret is in an overset line");
  GoToCaretPage();
  FPRect box{};
  if (caret_.index < 0 || !fpTLGetCharRect(caret_.line, caret_.index, &box)) return 0;
  PageViewModel& model = Host().ViewModel();
  if (scrollIntoView(model, model.PageRectToScroll(box, true))) Host().ViewChanged();
  return 0;
}

// The boxes are taken in order while their union still fits the client
// area, so that a long selection shows from its start.
void VantaTextObj::ShowTextSelection(TLSelect* selection) {
  if (!caret_.line || !selection) return;
  GoToCaretPage();
  int32_t count = 0;
  std::unique_ptr<FPRect, FollowFree> boxes(fpTLSelectionBoxes(selection, CaretPage()->index, &count));
  trvClearError();
  if (!boxes || count == 0) return;
  PageViewModel& model = Host().ViewModel();
  ViewRect shown = model.PageRectToScroll(boxes.get()[0], true);
  for (int32_t b = 1; b < count; ++b) {
    const ViewRect next = unionOf(shown, model.PageRectToScroll(boxes.get()[b], true));
    if (next.right - next.left > model.ClientWidth() || next.bottom - next.top > model.ClientHeight()) break;
    shown = next;
  }
  if (scrollIntoView(model, shown)) Host().ViewChanged();
}

// Each step is taken only when the zoom grew: at the zoom's limit (or with
// a caret box of no height) the caret can stay small, and the loop ends.
void VantaTextObj::AdjustZoomToText() {
  PageViewModel& model = Host().ViewModel();
  const float before = model.GetZoom();
  ViewRect caret{};
  auto caretHeight = [&] { return CaretClientRect(&caret) ? caret.bottom - caret.top : -1; };
  int height = caretHeight();
  if (height < 0) return;
  if (height >= kWideCaret) {
    model.SetZoom(model.GetZoom(), kFitWidth);
    height = caretHeight();
  }
  while (height >= 0 && height < kReadableCaret) {
    const float zoom = model.GetZoom();
    model.SetZoom(zoom * kReadableCaret / std::max(height, 1), kFitExplicit);
    if (!(model.GetZoom() > zoom)) break;
    height = caretHeight();
  }
  if (model.GetZoom() != before) {
    Host().ViewChanged();
    Host().InvalidateAll();
  }
}

bool VantaTextObj::ShowFound(TLSelect* found) {
  TextPos start;
  if (!found || !fpTLSelectGetStart(found, &start.line, &start.index) || !start.line) return false;
  LeaveStory();
  // The finder built the found story in its own "Begin Edit" group, which
  // showing its page must not undo either.
  caret_ = start;
  GoToCaretPage();
  if (!SetSelection(found)) {
    caret_ = {};
    return false;
  }
  if (!editing_) BeginEdit();
  fpTLShowControlChars(caret_.line);
  ShowCaretPage();
  trvClearError();
  AdjustZoomToText();
  ShowTextSelection(found);
  userMoved_ = false;
  Host().InvalidateAll();
  return true;
}

bool VantaTextObj::BuildSelection() {
  if (!caret_.line) return false;
  GoToCaretPage();
  if (!HasTextSelection()) return true;
  std::unique_ptr<TLSelect, FollowFree> selection(MakeSelection());
  if (selection) return true;
  showAppMessage("", nullptr, false, true);
  trvClearError();
  return false;
}

void VantaTextObj::EndEdit() {
  setAccelerators(kAccelNormal);
  DisableFormatBar();
  InvalidateCaret();
  RedrawChangedLines(caret_.line);
  LeaveStory();
}

void VantaTextObj::InvalidateLine(TLine* line) {
  if (line && line->page == Host().CurrentPage()) InvalidateBand(line->box);
}

void VantaTextObj::InvalidateBand(const FPRect& box) {
  const ViewRect r = toolClientRect(Host(), box);
  Host().InvalidateClient({r.left - 8, r.top - 8, r.right + 11, r.bottom + 8});
}

void VantaTextObj::RedrawChangedLines(TLine* line) {
  for (TLine* l = line ? fpTLFirstLine(line) : nullptr; l; l = l->next)
    if (l->page == Host().CurrentPage() && fpTLLineTakeChanged(l)) InvalidateLine(l);
}
