/*
 * Turns mouse presses, drags, keys and typed characters into a caret and a selection in the page's
 * text, paints both, and starts and finishes an editing session on a story. Two positions carry
 * the state: caret_ is where the user is, anchor_ the other end of a selection, each a line and a
 * character index. Mouse input goes to the galley frames first and reaches the text when no frame
 * or band takes it. A press outside the caret's story leaves that story before it looks for
 * another line to edit. Code that moves the caret invalidates its old place before the change and
 * its new place after it. BeginEdit opens the session, and FinishEditing closes it, clearing the
 * pointer state even when no session is open.
 */
#include "view/tools/text_tool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "analysis/layout/layout_page.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/base/hyphenation.h"
#include "core/geometry/quad_space.h"
#include "core/security/security.h"
#include "core/security/security_settings.h"
#include "core/text/char_class.h"
#include "core/text/utf8_codec.h"
#include "doc/content/vis_flags.h"
#include "doc/model/galley_services.h"
#include "doc/page/page.h"
#include "edit/layout/galleys.h"
#include "edit/layout/line_locate.h"
#include "edit/layout/lines.h"
#include "edit/layout/select_lines.h"
#include "edit/layout/text_select.h"
#include "edit/undo/redo.h"
#include "edit/undo/undo.h"
#include "export/begin/begin_edit.h"
#include "shell/app_context.h"
#include "shell/commands/command_ids.h"
#include "shell/find_replace.h"
#include "shell/frame_slot.h"
#include "shell/key_router.h"
#include "shell/message_boxes.h"
#include "shell/string_table.h"

namespace {

// A click within this long after a double click selects the caret's line,
// a double click within it the paragraph.
constexpr int64_t kMultiClickMs = 500;

// Selections come from the engine as plain heap blocks, released with free; the copied node list
// in SelectedText has a release function of its own.
struct SelectFree {
  void operator()(TLSelect* selection) const { std::free(selection); }
};
using SelectHold = std::unique_ptr<TLSelect, SelectFree>;

struct HeapFree {
  void operator()(void* block) const { std::free(block); }
};

// The last line with characters of the story from `line` on.
TLine* lastFilledLine(TLine* line) {
  // The walk stops at the first line without characters; a starting line that is itself empty or
  // null is handed back as it came.
  TLine* last = line;
  for (TLine* l = line; l && l->count > 0; l = l->next) last = l;
  return last;
}

// A soft hyphen counts as part of the word, so a word holding one is not cut in two when the caret
// steps back over words.
bool wordCharAt(TLine* line, int32_t index) {
  return isAlnumChar(fpTLGetCharCodeAtPos(line, index)) || fpTLIsSoftHyphenAt(line, index);
}

// The start of the word before the caret: the blanks and marks just before
// it are crossed first, so that from a word's start the step reaches the
// word before instead of staying where it is.
TextPos previousWordStart(TextPos from) {
  // `from` moves back as long as the character before it is no word character, so it ends just
  // behind the previous word. In "one, two" with the caret at 5, before the t, the blank at 4 and
  // the comma at 3 are crossed, the e at 2 ends the loop and `from` is 3; the word step then
  // starts from there.
  TextPos back = from;
  while (fpTLPrevPos(&back.line, &back.index, from.line, from.index) && !wordCharAt(back.line, back.index)) from = back;
  TextPos to = from;
  fpTLPrevWordPos(&to.line, &to.index, from.line, from.index);
  return to;
}

// A line whose galley the page shows and lets the user edit.
bool editableLine(const TLine* line, const FPPage* page) {
  // Locked, hidden and invisible text is refused here so that a click merely near it does not open
  // it for editing. A line without characters is refused as well, since the caret needs a
  // character index to stand at.
  const TextGalley* galley = line->galley;
  return line->page == page && line->count > 0 && galley && fpGalleyIsOnPage(galley) &&
         !fpGalleyIsLocked(&galley->node.obj) && !fpVisIsHidden(&galley->node.obj) && !fpTLLineIsInvisible(line);
}

// The line a click beside a short text (a form's label, a line's end) is
// meant for: one whose height the point lies within, at most two of its
// heights to its left or right; the nearest such. Null when none.
TLine* lineBeside(FPPage* page, FPPoint upright) {
  TLine* best = nullptr;
  float bestGap = 0;
  for (TextGalley* galley = page ? page->galleys : nullptr; galley; galley = galley->next) {
    // A line's next pointer can lead on into the following galley of the story, so the loop also
    // ends where the galley changes.
    for (TLine* line = galley->firstLine; line && line->galley == galley; line = line->next) {
      if (!editableLine(line, page)) continue;
      const FPRect& box = line->box;
      const float height = box.top - box.bottom;
      if (height <= 0 || upright.y < box.bottom || upright.y > box.top) continue;
      // The gap is 0 for a point between the box's left and right edges; the height test above has
      // already settled the vertical side.
      const float gap = upright.x < box.left ? box.left - upright.x : upright.x > box.right ? upright.x - box.right : 0;
      if (gap > 2 * height || (best && gap >= bestGap)) continue;
      best = line;
      bestGap = gap;
    }
  }
  return best;
}

// Up and Down pass over lines without characters, as the caret's index is clamped to count - 1 and
// would be -1 there. Null means there is no filled line further on, and the caret then stays.
TLine* filledLineBefore(TLine* line) {
  TLine* l = fpTLPrevLine(line);
  while (l && l->count == 0) l = fpTLPrevLine(l);
  return l;
}

TLine* filledLineAfter(TLine* line) {
  TLine* l = fpTLNextLine(line);
  while (l && l->count == 0) l = fpTLNextLine(l);
  return l;
}

std::string utf8Of(const char16_t* text) {
  std::string out;
  // The loop has no step of its own: utf8EncodeNext moves `from` past what it encoded. A return of
  // 0 bytes ends the loop, which keeps text that cannot be encoded from holding it forever; what
  // was converted before that is returned.
  for (const char16_t* from = text; from && *from;) {
    char bytes[kUtf8MaxBytes + 1] = {};
    const std::size_t n = utf8EncodeNext(from, bytes);
    if (n == 0) break;
    out.append(bytes, n);
  }
  return out;
}

}  // namespace

VantaTextObj::VantaTextObj(ToolContext* context) : context_(context) {}

VantaTextObj::~VantaTextObj() = default;

FPPage* VantaTextObj::CaretPage() const { return caret_.line ? caret_.line->page : nullptr; }

// A valid owner password allows changes even where the document's permissions do not. Without a
// current page the answer is no.
bool VantaTextObj::ModifyAllowed() const {
  FPPage* page = Host().CurrentPage();
  FPDoc* doc = page ? page->doc : nullptr;
  return doc && (fpDocOwnerPasswordValid(doc) || fpDocCanModify(doc));
}

// Pointer positions arrive in the page's upright space, while the story's hit tests work in the
// page's own. The point is taken by value, so the caller keeps its upright one; a layout page
// without a quadSpace gives it back unchanged.
FPPoint VantaTextObj::StoryPointOf(FPPoint upright) const {
  const TRVPage* layout = Host().CurrentLayoutPage();
  if (layout && layout->quadSpace) quadSpacePointToPage(layout->quadSpace, &upright);
  return upright;
}

int32_t VantaTextObj::CharIndexAt(TLine* line, FPPoint upright) {
  return fpTLLineCharAtX(line, upright.x, upright.y);
}

// Null, for a point off the story, no caret or another page on show, is what makes Press leave the
// story and look for a new line.
TLine* VantaTextObj::StoryLineAt(FPPoint upright) const {
  FPPage* page = Host().CurrentPage();
  if (!caret_.line || !page || CaretPage() != page) return nullptr;
  const FPPoint p = StoryPointOf(upright);
  if (!fpTLStoryHitTest(caret_.line, page, p.x, p.y)) return nullptr;
  return fpTLFindLineAtPoint(caret_.line, page, p.x, p.y);
}

// Three searches run in turn, each when the one before found nothing: the page's existing lines,
// the layout page's text made editable at that point, then a line beside the point. The first
// takes the converted point, the other two the upright one. The caret is not set here; the caller
// places it on the line returned.
TLine* VantaTextObj::StartTextEditAt(FPPoint upright) {
  FPPage* page = Host().CurrentPage();
  TRVPage* layout = Host().CurrentLayoutPage();
  if (!page || !layout) return nullptr;
  clearHighlightRect();
  const FPPoint p = StoryPointOf(upright);
  TLine* line = fpPageFindTextLineAtPoint(page, p.x, p.y);
  if (!line) {
    // An error left by the first search is no failure of the click, as two more searches follow.
    trvClearError();
    line = trvPageEditLineAtPoint(layout, upright.x, upright.y);
  }
  if (!line) line = lineBeside(page, upright);
  if (!line) return nullptr;
  fpTLShowControlChars(line);
  DropSelection();
  return line;
}

// Letters are typed while text is edited, not taken as the tools' keys.
// Patterns that do not load leave editing possible without hyphenation;
// they are asked for whenever none are held, as the engine's last stop
// frees them.
void VantaTextObj::BeginEdit() {
  // FinishEditing looks at this flag to decide whether there is a session to end on the document,
  // so every way into editing has to pass through here.
  editing_ = true;
  setAccelerators(kAccelTextEdit);
  if (!fpCurrentHyphenationDict() && loadHyphenationPatterns() != 0)
    showAppMessage(loadStringA(kStrProblemStartingEditing), nullptr, false, true);
  fpSetWordWrapSingleLineParas(getAppContext()->prefs.wordWrapSingleLineParas);
}

void VantaTextObj::BeginEditAt(TLine* line) {
  // Editing starts at the first line of the line's galley, whichever line of it was given. An
  // empty line or one on another page is refused before the current story is left, so a refusal
  // changes nothing.
  TLine* first = line && line->galley ? fpTLGalleyFirstLine(line->galley) : line;
  if (!first || first->count == 0 || first->page != Host().CurrentPage()) return;
  // Leaving comes before the new caret is set, because it reads the old caret to find the story
  // whose control characters it hides.
  LeaveStory();
  caret_ = {first, 0};
  anchor_ = {};
  fpTLShowControlChars(first);
  BeginEdit();
  InvalidateStory();
}

// The caret is cleared last: repainting the story and hiding its control characters both start
// from caret_.line.
void VantaTextObj::LeaveStory() {
  if (!caret_.line) return;
  InvalidateStory();
  FreeGalleyRects();
  fpTLHideControlChars(caret_.line);
  caret_ = {};
  anchor_ = {};
}

bool VantaTextObj::Press(int flags, ViewPoint point) {
  userMoved_ = true;
  // A press on a frame handle ends here and leaves caret and selection as they were. The call also
  // records where a new box's band would start, so it has to run on each press.
  if (PressFrame(point)) return true;
  const FPPoint p = toolPagePoint(Host(), point);
  extend_ = (flags & kToolShiftFlag) != 0;
  const int64_t now = Host().NowMs();
  // A double click at 1000 ms followed by a press at 1400 selects the line, since 400 is within
  // 500, and the stamp moves to 1400. Another double click up to 1900 then selects the paragraph.
  // A stamp of 0 means no double click is pending.
  if (!extend_ && anchor_.line && lastDoubleClick_ != 0 && now - lastDoubleClick_ <= kMultiClickMs) {
    SelectHold line(fpTLSelectLine(caret_.line));
    if (line) SetSelection(line.get());
    lastDoubleClick_ = now;
    return true;
  }
  InvalidateCaret();
  TLine* line = StoryLineAt(p);
  if (!line) {
    LeaveStory();
    line = StartTextEditAt(p);
    if (!line) {
      caret_ = {};
      setAccelerators(kAccelNormal);
      DisableFormatBar();
      return false;
    }
    BeginEdit();
  }
  if (line->count == 0) {
    caret_ = {};
    return false;
  }
  // With Shift, the caret's old place becomes the anchor before the caret moves, so the selection
  // runs from there to the click. An anchor already set stays, which lets repeated Shift clicks
  // move the same end.
  if (extend_ && !anchor_.line) anchor_ = caret_;
  if (!extend_) DropSelection();
  caret_ = {line, CharIndexAt(line, p)};
  // Without Shift the anchor is put at the caret, and a drag then moves the caret away from it. A
  // Shift click starts no drag.
  if (!extend_) {
    anchor_ = caret_;
    dragging_ = true;
    Host().BeginDragCapture();
  }
  InvalidateCaret();
  ShowFormatBar();
  return true;
}

bool VantaTextObj::Drag(int, ViewPoint point, bool) {
  if (DragFrameOrBand(point)) return true;
  if (!dragging_ || !caret_.line) return false;
  const FPPoint p = toolPagePoint(Host(), point);
  TLine* line = StoryLineAt(p);
  // A point off the story leaves the selection as the last good point made it.
  if (!line) return false;
  const TextPos at = {line, CharIndexAt(line, p)};
  if (!anchor_.line) anchor_ = caret_;
  if (at == caret_) return false;
  caret_ = at;
  return true;
}

bool VantaTextObj::Release(int, ViewPoint point, bool) {
  if (ReleaseFrameOrBand(point)) return true;
  if (!dragging_) return false;
  dragging_ = false;
  Host().EndDragCapture();
  return true;
}

bool VantaTextObj::DoubleClick(int flags, ViewPoint point) {
  userMoved_ = true;
  const FPPoint p = toolPagePoint(Host(), point);
  TLine* line = StoryLineAt(p);
  // A double click outside the caret's story first acts as a press, which opens the text under it
  // and sets the caret that the rest works from.
  if (!line) {
    if (!Press(flags, point)) return false;
    line = caret_.line;
  }
  extend_ = (flags & kToolShiftFlag) != 0;
  const int64_t now = Host().NowMs();
  if (!extend_ && anchor_.line && lastDoubleClick_ != 0 && now - lastDoubleClick_ <= kMultiClickMs) {
    caret_ = {line, CharIndexAt(line, p)};
    SelectHold para(fpTLSelectParagraph(caret_.line));
    if (para) SetSelection(para.get());
    // Clearing the stamp ends the chain: the next click places the caret afresh instead of
    // selecting a line.
    lastDoubleClick_ = 0;
    return true;
  }
  // The index -1 does not outlast this method: SetSelection replaces the caret, or, when no word
  // is found, the line below gives it the character at the point.
  caret_ = {line, -1};
  SelectHold word(fpTLSelectWordAt(line, CharIndexAt(line, p)));
  if (!word || !SetSelection(word.get())) caret_ = {line, CharIndexAt(line, p)};
  lastDoubleClick_ = now;
  return true;
}

// When just one end is found it serves as both anchor and caret. With neither, false is returned
// and the old selection is left untouched.
bool VantaTextObj::SetSelection(TLSelect* selection) {
  TextPos start, end;
  const bool hasStart = fpTLSelectGetStart(selection, &start.line, &start.index) != 0 && start.line;
  const bool hasEnd = fpTLSelectGetEnd(selection, &end.line, &end.index) != 0 && end.line;
  if (!hasStart && !hasEnd) return false;
  anchor_ = hasStart ? start : end;
  caret_ = hasEnd ? end : start;
  Host().InvalidateAll();
  return true;
}

// The table is static, so the returned pointer stays valid; an id that is not in it gives null.
const TextCaretCommand* textCaretCommand(int id) {
  static constexpr TextCaretCommand kCommands[] = {
      {cmd::kWordLeft, ToolKey::WordLeft, false},          {cmd::kWordRight, ToolKey::WordRight, false},
      {cmd::kStoryStart, ToolKey::StoryStart, false},      {cmd::kStoryEnd, ToolKey::StoryEnd, false},
      {cmd::kSelectWordLeft, ToolKey::WordLeft, true},     {cmd::kSelectWordRight, ToolKey::WordRight, true},
      {cmd::kSelectStoryStart, ToolKey::StoryStart, true}, {cmd::kSelectStoryEnd, ToolKey::StoryEnd, true},
  };
  for (const TextCaretCommand& command : kCommands)
    if (command.id == id) return &command;
  return nullptr;
}

// Works out the new position without changing the caret; a key that moves nothing gives back the
// present one. The caret must be on a line, which MoveCaret checks first.
TextPos VantaTextObj::CaretMovedBy(ToolKey key) const {
  TextPos to = caret_;
  switch (key) {
    case ToolKey::Left: fpTLPrevPos(&to.line, &to.index, caret_.line, caret_.index); break;
    case ToolKey::Right: fpTLNextPos(&to.line, &to.index, caret_.line, caret_.index); break;
    case ToolKey::WordLeft: to = previousWordStart(caret_); break;
    case ToolKey::WordRight: fpTLNextWordPos(&to.line, &to.index, caret_.line, caret_.index); break;
    case ToolKey::Home: to.index = 0; break;
    case ToolKey::End: to.index = caret_.line->count - 1; break;
    case ToolKey::Up: case ToolKey::Down: {
      TLine* line = key == ToolKey::Up ? filledLineBefore(caret_.line) : filledLineAfter(caret_.line);
      // The character index is kept, not the horizontal place: from index 30 to a line of 12
      // characters the caret lands at 11.
      if (line) to = {line, std::min(caret_.index, line->count - 1)};
      break;
    }
    case ToolKey::StoryStart: to = {fpTLFirstLine(caret_.line), 0}; break;
    case ToolKey::StoryEnd: {
      TLine* last = lastFilledLine(fpTLFirstLine(caret_.line));
      to = {last, last->count - 1};
      break;
    }
    default: break;
  }
  if (key == ToolKey::End || key == ToolKey::StoryEnd) fpTLNormaliseCaret(&to.line, &to.index);
  return to;
}

// The extend flag follows the command's Shift, whichever of Shift and
// Control went down first.
void VantaTextObj::MoveCaret(ToolKey key, bool extend) {
  if (!caret_.line) return;
  userMoved_ = true;
  extend_ = extend;
  // The anchor has to be set while caret_ still holds the old place, else the selection would
  // start where the move ends.
  if (extend_ && !anchor_.line) anchor_ = caret_;
  // An anchor lying on the caret, as a plain click leaves it, spans nothing and is dropped.
  if (!extend_ && anchor_ == caret_) DropSelection();
  TextPos to = CaretMovedBy(key);
  if (!extend_ && HasTextSelection() && (key == ToolKey::Left || key == ToolKey::Right)) {
    // A selection collapses to its end in the key's direction.
    SelectHold selection(MakeSelection());
    TextPos start, end;
    if (selection && fpTLSelectGetStart(selection.get(), &start.line, &start.index) &&
        fpTLSelectGetEnd(selection.get(), &end.line, &end.index))
      to = key == ToolKey::Left ? start : end;
  }
  // Noted before DropSelection below can clear it: a highlight that goes away needs the whole view
  // repainted, while a bare caret needs just its two places.
  const bool hadSelection = HasTextSelection();
  InvalidateCaret();
  caret_ = to;
  if (!extend_) DropSelection();
  if (hadSelection || extend_) Host().InvalidateAll();
  InvalidateCaret();
}

bool VantaTextObj::KeyDown(ToolKey key) {
  if (!caret_.line) return false;
  if (key != ToolKey::Shift) userMoved_ = true;
  if (!extend_ && anchor_ == caret_) DropSelection();
  switch (key) {
    // Shift by itself moves nothing; it fixes the anchor so that the arrow keys after it extend
    // from here.
    case ToolKey::Shift:
      if (!anchor_.line) anchor_ = caret_;
      extend_ = true;
      return true;
    case ToolKey::Escape:
      // While a linked box is awaited, the first Escape gives up the link and keeps the tool; a
      // further one switches to the hand tool.
      if (WaitsForLinkedBox()) {
        linkGalley_ = nullptr;
        return true;
      }
      Host().SelectHandTool();
      return false;
    case ToolKey::Delete:
      if (!ModifyAllowed()) showMessage(loadStringA(kStrEditingNotAllowed));
      else DeleteForward();
      return true;
    case ToolKey::Left: case ToolKey::Right: case ToolKey::Up: case ToolKey::Down: case ToolKey::Home:
    case ToolKey::End: case ToolKey::WordLeft: case ToolKey::WordRight: case ToolKey::StoryStart:
    case ToolKey::StoryEnd:
      MoveCaret(key, extend_);
      return true;
    case ToolKey::DeleteWordBack: case ToolKey::DeleteWordForward:
      if (!ModifyAllowed()) showMessage(loadStringA(kStrEditingNotAllowed));
      else DeleteWord(key == ToolKey::DeleteWordForward);
      return true;
    default: return false;
  }
}

bool VantaTextObj::KeyUp(ToolKey key) {
  if (key != ToolKey::Shift) return false;
  // The anchor is left alone, so the selection outlives the release of Shift.
  extend_ = false;
  return caret_.line != nullptr;
}

bool VantaTextObj::OnChar(int code) {
  // Escape, code 27, belongs to KeyDown and must not be inserted as a character as well.
  if (code == 27 || !caret_.line) return false;
  if (!ModifyAllowed()) {
    showMessage(loadStringA(kStrEditingNotAllowed));
    return false;
  }
  if (code == 8) {
    DeleteBackward();
    return true;
  }
  // Enter arrives as 13 and is inserted as 10, but stays 13 while Shift is down. The other control
  // codes, such as 9, are turned away below.
  if (code == 13 && !extend_) code = 10;
  if (code < 32 && code != 10 && code != 13) return false;
  if (code == 127) return false;
  Host().SetTextCursor();
  InsertChar(code);
  return true;
}

// The caret stands before a character, while the selection call takes the last character itself:
// with the anchor at 2 and the caret at 5 it gets 2 and 4, covering characters 2, 3 and 4. The
// caller owns the result, and null means nothing is selected.
TLSelect* VantaTextObj::MakeSelection() const {
  if (!HasTextSelection() || caret_.index < 0) return nullptr;
  trvClearError();
  return fpTLSelectFromPositions(anchor_.line, anchor_.index, caret_.line, caret_.index - 1);
}

std::string VantaTextObj::SelectedText() const {
  SelectHold selection(MakeSelection());
  if (!selection) return {};
  std::unique_ptr<TLNodeList, void (*)(TLNodeList*)> copied(fpTLCopy(selection.get()), fpTLNodeListFree);
  if (!copied) return {};
  std::unique_ptr<char16_t, HeapFree> text(fpTLNodeListToText(copied.get()));
  return utf8Of(text.get());
}

bool VantaTextObj::CaretClientRect(ViewRect* out) const {
  FPPage* page = Host().CurrentPage();
  if (!caret_.line || caret_.index < 0 || !page || CaretPage() != page) return false;
  FPRect box{};
  if (!fpTLGetCharRect(caret_.line, caret_.index, &box)) return false;
  const ViewRect r = toolClientRect(Host(), box);
  // The stroke reaches a quarter of the character's height beyond it at both ends: a box from 100
  // to 116 gives a caret from 96 to 120. It is one pixel wide, at the character's left edge.
  const int quarter = (r.bottom - r.top) / 4;
  *out = {r.left, r.top - quarter, r.left + 1, r.bottom + quarter};
  return true;
}

void VantaTextObj::Draw(GuideCanvas& canvas) const {
  const GuidePen invert = {false, {0, 0, 0}, GuideMix::Invert};
  SelectHold selection(drawEnabled_ ? MakeSelection() : nullptr);
  FPPage* page = Host().CurrentPage();
  if (selection && page) {
    int32_t count = 0;
    std::unique_ptr<FPRect, HeapFree> boxes(fpTLSelectionBoxes(selection.get(), page->index, &count));
    for (int32_t b = 0; boxes && b < count; ++b) {
      const ViewRect r = toolClientRect(Host(), boxes.get()[b]);
      // The highlight is made of inverted one-pixel rows, so a row drawn twice would turn back to
      // its old look; the bottom row is left out for that reason where boxes adjoin.
      for (int y = r.top; y < r.bottom; ++y) {
        const GuidePoint row[2] = {{r.left, y}, {r.right, y}};
        canvas.Polyline(row, 2, invert);
      }
    }
  }
  ViewRect caret{};
  if (caretShown_ && !isFindReplaceBusy() && CaretClientRect(&caret)) {
    const GuidePoint stroke[2] = {{caret.left, caret.top}, {caret.left, caret.bottom}};
    canvas.Polyline(stroke, 2, invert);
  }
  if (drawEnabled_) DrawFrames(canvas);
  // Painting asks the engine for boxes and galleys; an error from that must not be reported later
  // as the failure of some command.
  trvClearError();
}

void VantaTextObj::InvalidateCaret() {
  ViewRect r{};
  // Nothing happens when the caret has no place on the page shown. The margin of 2 pixels also
  // covers rounding at the edges.
  if (CaretClientRect(&r)) Host().InvalidateClient({r.left - 2, r.top - 2, r.right + 2, r.bottom + 2});
}

void VantaTextObj::InvalidateStory() {
  FPPage* page = Host().CurrentPage();
  if (!caret_.line || !page) return;
  for (TLine* line = fpTLFirstLine(caret_.line); line; line = line->next) {
    if (line->page == page && line->count > 0) InvalidateBand(line->box);
  }
}

// Each changed line's band, where it stood and where it stands now, and
// the outline of a frame the lines moved.
void VantaTextObj::InvalidateChangedLines() {
  FPPage* page = Host().CurrentPage();
  if (!caret_.line) return;
  for (TLine* line = fpTLFirstLine(caret_.line); line; line = line->next) {
    // The change mark is asked for before the page test, so lines on other pages are asked too,
    // though just those on the shown page are repainted.
    if (!fpTLLineTakeChanged(line) || line->page != page) continue;
    FPRect dirty{};
    fpTLLineTakeRedrawRect(line, &dirty);
    // The redraw rectangle starts out as zeros, so a line without one adds no band.
    for (const FPRect& box : {line->box, dirty}) {
      if (box.right > box.left || box.top > box.bottom) InvalidateBand(box);
    }
  }
  InvalidateMovedFrames();
}

// Resets the state without repainting and without touching editing_; a caller that needs the old
// places redrawn must invalidate them first.
void VantaTextObj::ClearCaret() {
  FreeGalleyRects();
  linkGalley_ = nullptr;
  banding_ = false;
  caret_ = {};
  anchor_ = {};
  extend_ = false;
  dragging_ = false;
}

// Nothing is asked of the document unless editing began on it since the
// last finish: a document reopened after a save is another one.
void VantaTextObj::FinishEditing() {
  // The capture is released first, while the flags that tell whether a drag holds it are still
  // set.
  if (dragging_ || banding_ || dragFrame_ >= 0) Host().EndDragCapture();
  dragging_ = false;
  extend_ = false;
  banding_ = false;
  linkGalley_ = nullptr;
  fragment_.clear();
  fragmentText_.clear();
  if (!editing_) return ClearCaret();
  editing_ = false;
  EndEdit();
  FPSelect* select = Host().GetDocumentSelect();
  // A begin-edit step still on top means no later step was recorded, so opening the text is undone
  // as if it had not happened.
  if (select && fpSelectUndoTopIsBeginEdit(select)) {
    // Taken back unseen, it is no step to redo, unless the steps undone
    // before it are redone after it.
    const bool nothingToRedo = !fpSelectCanRedo(select);
    // Undoing can itself leave a step to redo, which is why the question about redo is asked
    // before this line. If steps undone earlier were waiting there, the list is kept.
    fpUndoInfoFree(fpSelectUndoStep(select));
    if (nothingToRedo) fpSelectRedoClear(select);
    Host().InvalidateAll();
  }
  trvClearError();
}

void VantaTextObj::Cancel() { FinishEditing(); }

std::unique_ptr<PageTool> makeTextTool(ToolContext& context) { return std::make_unique<VantaTextObj>(&context); }
