// The word cursor's walk over lines and words.
#include "export/textout/word_cursor.h"

#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/layout_line.h"
#include "analysis/words/word_rec.h"
#include "export/textout/dehyphen_join_internal.h"

namespace {

constexpr uint32_t kCarriedFlags = kCursorNextGalley | kCursorOtherPage | kCursorJoinedPrev;

// Takes the chain's next galley when the current one is done: false when
// there is none to write.
bool moveToSuccessor(WordCursor* cursor) {
  DItem* next = cursor->galley->galley.chainNext;
  if (!next || next->written) return false;
  if (next->owner != cursor->galley->owner) {
    next->owner->doc->currentPage = next->owner->index;
    cursor->flags |= kCursorOtherPage;
  }
  cursor->flags |= kCursorNextGalley;
  cursor->galley = next;
  cursor->nextPara = 0;
  next->written = 1;
  return true;
}

// The first line of the next paragraph to write, or null.
LayoutLine* nextParagraphLine(WordCursor* cursor) {
  // A galley holds at most 99 paragraphs and a chain never returns to a
  // written galley, so the walk ends.
  for (;;) {
    if (cursor->nextPara >= cursor->galley->galley.paraCount && !moveToSuccessor(cursor)) return nullptr;
    if (cursor->nextPara >= cursor->galley->galley.paraCount) continue;
    LayoutLine* line = cursor->galley->galley.paras[cursor->nextPara++];
    if (!(line->flags & kLineAbsorbed)) return line;
  }
}

}  // namespace

WordCursor wordCursorStart(DItem* galley) {
  WordCursor cursor{};
  cursor.galley = galley;
  return cursor;
}

int nextLine(WordCursor* cursor) {
  LayoutLine* line = cursor->line ? cursor->line->next : nullptr;
  if (!line) line = nextParagraphLine(cursor);
  if (!line) {
    cursor->done = 1;
    return 0;
  }
  cursor->line = line;
  cursor->wordIndex = 0;
  cursor->readPos = line->text;
  cursor->flags = line->flags | kCursorLineStart | (cursor->flags & kCarriedFlags);
  return 1;
}

int nextWord(WordCursor* cursor) {
  cursor->flags = cursor->flags & kCursorJoinsNext ? kCursorJoinedPrev : 0;
  if (!cursor->line || cursor->wordIndex >= cursor->line->wordCount) {
    if (!nextLine(cursor)) return 0;
  }
  const char16_t* at = cursor->readPos;
  while (*at == kWordSeparator) ++at;
  const char16_t* end = at;
  while (*end && *end != kWordSeparator) ++end;
  cursor->text.assign(at, end);
  cursor->readPos = end;
  cursor->word = cursor->line->words[cursor->wordIndex];
  cursor->marker = cursor->line->marks[cursor->wordIndex];
  ++cursor->wordIndex;
  if (cursor->flags & kCursorJoinedPrev) cursor->flags &= ~(kLineParaBreak | kLineHeldBreak);
  if (cursor->galley->owner->doc->flags & kDocDehyphenation) joinAtLineEnd(cursor);
  return 1;
}
