/*
 * Steps a position (line and index) through the lines of a story by place, character or word.
 * Character steps repeat the plain ones until they are past breaks and soft hyphens; word steps
 * walk over alphanumerics and soft hyphens. Line and index arrive by value, so the outputs may be
 * the same variables, as the loops here rely on.
 */
#include "core/text/char_class.h"
#include "edit/layout/lines.h"

namespace {

bool breakOrSoftHyphen(TLine* line, int32_t index) {
  return fpTLIsBreakAt(line, index) || fpTLIsSoftHyphenAt(line, index);
}

bool wordChar(TLine* line, int32_t index) {
  return isAlnumChar(fpTLGetCharCodeAtPos(line, index)) || fpTLIsSoftHyphenAt(line, index);
}

void setPos(TLine** outLine, int32_t* outIndex, TLine* line, int32_t index) {
  *outLine = line;
  *outIndex = index;
}

}  // namespace

int fpTLPrevPos(TLine** outLine, int32_t* outIndex, TLine* line, int32_t index) {
  if (!line) return 0;
  if (index > line->count) {
    // An index past the end becomes the end: 9 on a line of 5 gives 5, or 4 when the last
    // character is a break or soft hyphen.
    const int32_t end = line->count > 0 && breakOrSoftHyphen(line, line->count - 1) ? line->count - 1 : line->count;
    setPos(outLine, outIndex, line, end);
    return 1;
  }
  if (index > 0) {
    setPos(outLine, outIndex, line, index - 1);
    return 1;
  }
  for (TLine* l = line->prev; l; l = l->prev)
    if (l->count > 0) {
      setPos(outLine, outIndex, l, l->count - 1);
      return 1;
    }
  return 0;
}

int fpTLNextPos(TLine** outLine, int32_t* outIndex, TLine* line, int32_t index) {
  if (!line) return 0;
  if (index < line->count - 1) {
    setPos(outLine, outIndex, line, index + 1);
    return line->count > 0;
  }
  // Both the last character and the place after it lead here; without a later line that has
  // characters the outputs stay untouched.
  TLine* l = line->next;
  while (l && l->count == 0 && l->next) l = l->next;
  if (!l || l->count == 0) return 0;
  setPos(outLine, outIndex, l, 0);
  return 1;
}

namespace {

using PosStep = int (*)(TLine**, int32_t*, TLine*, int32_t);

// Steps until the position holds neither a break nor a soft hyphen.
int stepToChar(PosStep step, TLine** outLine, int32_t* outIndex, TLine* line, int32_t index) {
  TLine* l = line;
  int32_t i = index;
  do {
    if (!step(&l, &i, l, i)) return 0;
  } while (breakOrSoftHyphen(l, i));
  // Written only on success, so a failed search leaves the caller's position alone.
  setPos(outLine, outIndex, l, i);
  return 1;
}

}  // namespace

int fpTLPrevCharPos(TLine** outLine, int32_t* outIndex, TLine* line, int32_t index) {
  return stepToChar(fpTLPrevPos, outLine, outIndex, line, index);
}

int fpTLNextCharPos(TLine** outLine, int32_t* outIndex, TLine* line, int32_t index) {
  return stepToChar(fpTLNextPos, outLine, outIndex, line, index);
}

int fpTLNextWordPos(TLine** outLine, int32_t* outIndex, TLine* line, int32_t index) {
  TLine* l = line;
  int32_t i = index;
  while (wordChar(l, i)) {
    if (!fpTLNextPos(&l, &i, l, i)) {
      setPos(outLine, outIndex, l, i);
      return 0;
    }
  }
  // A paragraph end is a stop of its own; any other character that ends the word is stepped over:
  // from 0 in "ab, cd" the result is 3.
  if (fpTLGetCharCodeAtPos(l, i) != kTLParaEnd && !fpTLNextPos(&l, &i, l, i)) {
    setPos(outLine, outIndex, l, i);
    return 0;
  }
  setPos(outLine, outIndex, l, i);
  return 1;
}

int fpTLPrevWordPos(TLine** outLine, int32_t* outIndex, TLine* line, int32_t index) {
  TLine* l = line;
  int32_t i = index;
  if (!fpTLPrevPos(&l, &i, l, i)) return 0;
  // From 5 in "ab cd" this goes to 4, then 3, and stops because 2 is a space.
  while (wordChar(l, i)) {
    TLine* pl = l;
    int32_t pi = i;
    if (!fpTLPrevPos(&pl, &pi, l, i)) {
      setPos(outLine, outIndex, l, i);
      return 1;
    }
    if (!wordChar(pl, pi)) break;
    l = pl;
    i = pi;
  }
  if (!wordChar(l, i)) fpTLNextPos(&l, &i, l, i);
  setPos(outLine, outIndex, l, i);
  return 1;
}
