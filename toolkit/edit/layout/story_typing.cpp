#include "edit/layout/story_typing.h"

#include "core/base/error_status.h"
#include "core/text/utf8_codec.h"
#include "edit/layout/char_fonts.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/line_locate.h"
#include "edit/layout/lines.h"
#include "edit/layout/story_reflow.h"
#include "edit/undo/undo.h"

namespace {

FPSelect* selectOf(const TLine* line) { return line->page->doc->select; }

// Where the caret goes once the story is re-flowed, kept as a character
// (re-flow moves characters between lines, never changes them): right
// after `node`, or at it.
struct CaretAnchor {
  VisObj* node = nullptr;
  bool after = true;
};

bool isBreak(const VisObj* node) {
  const int code = fpTLControlCode(node);
  return code == kTLParaEnd || code == kTLParaMark || code == kTLForcedBreak;
}

// The caret by its anchor, looked for from `near`; left as it is when the
// anchor is gone. After a line's break the caret starts the next line.
void placeCaret(const CaretAnchor& anchor, TLine* near, TLine** line, int32_t* index) {
  int32_t i = 0;
  TLine* at = anchor.node ? fpTLFindCharPos(near, anchor.node, &i) : nullptr;
  if (!at) return;
  if (anchor.after && isBreak(anchor.node) && i + 1 == at->count && at->next) {
    *line = at->next;
    *index = 0;
    return;
  }
  *line = at;
  *index = anchor.after ? i + 1 : i;
}

int unavailable(int ch) {
  const char16_t unit[2] = {static_cast<char16_t>(ch), 0};
  const char16_t* from = unit;
  char text[8] = {};
  utf8EncodeNext(from, text);
  return trvSetError(kErrNotAvailable, "Unable to insert %s since it is unavailable\nin the current font\n", text);
}

// The character fpTLInsertChar made at (line, index): a break typed at a
// line's start ends the line before it instead.
VisObj* insertedAt(TLine* line, int32_t index, bool toPrevious) {
  if (toPrevious) return line->prev->nodes[line->prev->count - 1];
  return line->nodes[index < line->count ? index : line->count - 1];
}

// The document's caret kept on the character before the position while
// the story changes (the application reads it there).
void keepDocCaret(TLine* line, int32_t index) {
  TLine* at = nullptr;
  int32_t i = 0;
  if (fpTLPrevPos(&at, &i, line, index)) fpTLSetDocCaret(at, i);
  trvClearError();
}

int insertInGroup(TLine* line, int32_t index, int ch, CaretAnchor* anchor) {
  float size = 0;
  FPFont* font = fpTLGetTypingFontAtPos(line, index, &size);
  const char16_t text[2] = {static_cast<char16_t>(ch), 0};
  if (!fpTLFontCanShowText(line, index, text, font)) return unavailable(ch);
  keepDocCaret(line, index);
  if (int rc = fpTLRecordSnapShot(line, 0)) return rc;
  if (index > line->count) index = line->count;
  const bool toPrevious = index == 0 && (ch == kTLParaEnd || ch == kTLForcedBreak) && line->prev &&
                          !fpTLLineEndsWithBreak(line->prev);
  if (int rc = fpTLInsertChar(line, index, ch, font, size)) return rc;
  anchor->node = insertedAt(line, index, toPrevious);
  fpTLMarkCharChanged(line, index);
  return fpTLReflow(line, nullptr, nullptr);
}

// The position after the caret's, when the caret stands at a line's end.
bool charAfter(TLine** line, int32_t* index) {
  if (*index < (*line)->count) return true;
  return fpTLNextPos(line, index, *line, (*line)->count - 1) != 0;
}

// For a deletion at (line, index): after the character before it, else at
// the one after it (the deleted one cannot keep the caret).
CaretAnchor anchorOver(TLine* line, int32_t index) {
  TLine* at = nullptr;
  int32_t i = 0;
  if (fpTLPrevPos(&at, &i, line, index)) return {fpTLGetTextAtPos(at, i), true};
  if (fpTLNextPos(&at, &i, line, index)) return {fpTLGetTextAtPos(at, i), false};
  return {};
}

// The paragraphs a deletion at (line, index) changes, kept for undo: its
// own, and the next one when a paragraph end goes.
int snapshotForDeletion(TLine* line, int32_t index) {
  if (int rc = fpTLRecordSnapShot(line, 0)) return rc;
  if (!fpTLIsParaEndAt(line, index)) return 0;
  TLine* next = fpTLNextParaFirstLine(line);
  return next ? fpTLRecordSnapShot(next, 0) : 0;
}

}  // namespace

int fpTLTypeChar(TLine** line, int32_t* index, int ch) {
  if (!line || !*line) return 0;
  FPSelect* select = selectOf(*line);
  if (int rc = fpSelectUndoBeginLevel(select, "insert", kTLTypingUndoValue)) return rc;
  CaretAnchor anchor;
  const int rc = insertInGroup(*line, *index, ch, &anchor);
  if (rc == 0) placeCaret(anchor, *line, line, index);
  const int closed = fpSelectUndoEnd(select);
  return rc ? rc : closed;
}

int fpTLTypeDelete(TLine** line, int32_t* index, int forward) {
  if (!line || !*line) return 0;
  TLine* at = *line;
  int32_t i = *index;
  if (forward ? !charAfter(&at, &i) : !fpTLPrevPos(&at, &i, at, i)) return 0;
  // The story's last paragraph end stays: the key changes nothing.
  if (fpTLIsStoryEndAt(at, i)) return 0;
  FPSelect* select = selectOf(at);
  if (int rc = fpSelectUndoBegin(select, "delete")) return rc;
  const CaretAnchor anchor = anchorOver(at, i);
  int rc = snapshotForDeletion(at, i);
  if (rc == 0) rc = fpTLDeleteChar(at, i);
  if (rc == 0) rc = fpTLReflow(at, nullptr, nullptr);
  if (rc == 0) {
    *line = at;
    *index = i;
    placeCaret(anchor, at, line, index);
  }
  const int closed = fpSelectUndoEnd(select);
  return rc ? rc : closed;
}
