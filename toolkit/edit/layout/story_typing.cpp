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

// The caret kept as a character: the one before the position when there is
// one (`before`), else the one at it.
struct KeptCaret {
  bool before = false;
  bool kept = false;
};

KeptCaret keepCaret(TLine* line, int32_t index) {
  KeptCaret caret;
  TLine* at = nullptr;
  int32_t i = 0;
  if (fpTLPrevPos(&at, &i, line, index)) {
    caret.before = true;
    caret.kept = fpTLSetDocCaret(at, i) == 0;
  } else {
    caret.kept = fpTLSetDocCaret(line, index) == 0;
  }
  trvClearError();
  return caret;
}

// The caret read back, `steps` positions past the kept character when it
// stood before the position.
void takeCaret(const KeptCaret& caret, int steps, TLine** line, int32_t* index) {
  if (!caret.kept) return;
  int32_t i = 0;
  TLine* at = fpTLGetDocCaret(*line, &i);
  if (!at) return;
  for (int s = 0; caret.before && s < steps; ++s)
    if (!fpTLNextPos(&at, &i, at, i)) i = at->count;
  *line = at;
  *index = i;
}

// For a deletion at (line, index): the character before it, else the one
// after it (the deleted one cannot keep the caret).
KeptCaret keepCaretOver(TLine* line, int32_t index) {
  TLine* at = nullptr;
  int32_t i = 0;
  if (fpTLPrevPos(&at, &i, line, index) || !fpTLNextPos(&at, &i, line, index)) return keepCaret(line, index);
  KeptCaret caret;
  caret.kept = fpTLSetDocCaret(at, i) == 0;
  trvClearError();
  return caret;
}

int unavailable(int ch) {
  const char16_t unit[2] = {static_cast<char16_t>(ch), 0};
  const char16_t* from = unit;
  char text[8] = {};
  utf8EncodeNext(from, text);
  return trvSetError(kErrNotAvailable, "Unable to insert %s since it is unavailable\nin the current font\n", text);
}

int insertInGroup(TLine* line, int32_t index, int ch) {
  float size = 0;
  FPFont* font = fpTLGetFontAtPos(line, index, nullptr, &size);
  const char16_t text[2] = {static_cast<char16_t>(ch), 0};
  if (!fpTLFontCanShowText(line, index, text, font)) return unavailable(ch);
  if (int rc = fpTLSnapShotStory(line)) return rc;
  if (int rc = fpTLInsertChar(line, index, ch, font, size)) return rc;
  fpTLMarkCharChanged(line, index);
  return fpTLReflow(line, nullptr, nullptr);
}

// The position after the caret's, when the caret stands at a line's end.
bool charAfter(TLine** line, int32_t* index) {
  if (*index < (*line)->count) return true;
  return fpTLNextPos(line, index, *line, (*line)->count - 1) != 0;
}

}  // namespace

int fpTLTypeChar(TLine** line, int32_t* index, int ch) {
  if (!line || !*line) return 0;
  FPSelect* select = selectOf(*line);
  if (int rc = fpSelectUndoBeginLevel(select, "insert", kTLTypingUndoValue)) return rc;
  const KeptCaret caret = keepCaret(*line, *index);
  const int rc = insertInGroup(*line, *index, ch);
  if (rc == 0) takeCaret(caret, 2, line, index);
  const int closed = fpSelectUndoEnd(select);
  return rc ? rc : closed;
}

int fpTLTypeDelete(TLine** line, int32_t* index, int forward) {
  if (!line || !*line) return 0;
  TLine* at = *line;
  int32_t i = *index;
  if (forward ? !charAfter(&at, &i) : !fpTLPrevPos(&at, &i, at, i)) return 0;
  FPSelect* select = selectOf(at);
  if (int rc = fpSelectUndoBegin(select, "delete")) return rc;
  const KeptCaret caret = keepCaretOver(at, i);
  int rc = fpTLSnapShotStory(at);
  if (rc == 0) rc = fpTLDeleteChar(at, i);
  if (rc == 0) rc = fpTLReflow(at, nullptr, nullptr);
  if (rc == 0) {
    *line = at;
    *index = i;
    takeCaret(caret, 1, line, index);
  }
  const int closed = fpSelectUndoEnd(select);
  return rc ? rc : closed;
}
