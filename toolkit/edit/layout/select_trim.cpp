/*
 * Finds the word under a horizontal position on a line, and narrows a one-word selection to its
 * letters while telling where the text after it goes on. The trim turns the selection's end nodes
 * into line and index positions, moves those, and writes the selection back only at the end.
 */
#include "core/text/char_class.h"
#include "edit/layout/lines.h"
#include "edit/layout/select_internal.h"
#include "edit/layout/select_lines.h"

TLSelect* fpTLSelectWordAtPoint(TLine* line, float x, float) {
  if (!line || x < line->box.left || x > line->box.right) return nullptr;
  return fpTLSelectWordAt(line, fpTLLineIndexAtX(line, x));
}

namespace {

bool leadingMark(TLine* line, int32_t index) {
  const int u = fpTLGetCharCodeAtPos(line, index);
  return u == '-' || u == 0xAD || u == '\'';
}

bool alnumAt(TLine* line, int32_t index) { return isAlnumChar(fpTLGetCharCodeAtPos(line, index)) != 0; }

}  // namespace

int32_t fpTLSelectTrimWord(TLSelect* selection) {
  TLPos start, end;
  if (!selection || !tlFindPos(selection->line, selection->start, &start) ||
      !tlFindPos(selection->line, selection->end, &end))
    return -1;
  int32_t i = start.index;
  while (i < start.line->count && leadingMark(start.line, i)) ++i;
  TLine* startLine = start.line;
  if (i == start.line->count) {
    startLine = end.line;
    i = 0;
  }
  TLine* endLine = end.line;
  int32_t e = end.index;
  if (!alnumAt(endLine, e)) fpTLPrevPos(&endLine, &e, endLine, e);
  if (startLine->count == 0 || endLine->count == 0) return -1;
  *selection = {startLine, startLine->nodes[i], endLine->nodes[e]};
  // With the end on the comma of "word, next", e has gone from 4 to 3, and next passes 4 and 5 and
  // returns 6.
  int32_t next = e + 1;
  while (next < endLine->count && !alnumAt(endLine, next)) ++next;
  return next;
}
