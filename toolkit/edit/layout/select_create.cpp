/*
 * Finds where characters stand in a story and builds selections from two characters, from two
 * positions, or of a whole word, line, paragraph, galley or story. The ends become positions
 * through tlFindPos, are put in story order, step off soft hyphens and go into a heap record. That
 * record names a line and two characters, not indexes, so its users look the positions up again
 * each time.
 */
#include <cstdlib>
#include <memory>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/text/char_class.h"
#include "edit/layout/lines.h"
#include "edit/layout/select_internal.h"

bool tlFindPos(TLine* line, const VisObj* node, TLPos* out) {
  // A selection mostly names the line its node stands in: that line is
  // looked through first, the story only when the node is not there.
  for (int32_t i = 0; line && i < line->count; ++i)
    if (line->nodes[i] == node) {
      // The ordinal counts from the story's first line here as in the slower search below, so
      // positions found by either way compare correctly in tlBefore.
      int32_t ordinal = 0;
      for (TLine* l = line->prev; l; l = l->prev) ++ordinal;
      *out = {line, i, ordinal};
      return true;
    }
  int32_t ordinal = 0;
  for (TLine* l = fpTLFirstLine(line); l; l = l->next, ++ordinal)
    for (int32_t i = 0; i < l->count; ++i)
      if (l->nodes[i] == node) {
        *out = {l, i, ordinal};
        return true;
      }
  return false;
}

TLSelect* tlNewSelection(TLine* line, VisObj* start, VisObj* end) {
  auto* selection = static_cast<TLSelect*>(trvMalloc(sizeof(TLSelect), "fpTLCreateSelection"));
  if (selection) *selection = {line, start, end};
  return selection;
}

namespace {

// A soft hyphen at an end steps outwards: back at the start, on at the end.
VisObj* stepOffSoftHyphen(TLPos p, bool atStart) {
  if (!fpTLIsSoftHyphen(tlNodeAt(p))) return tlNodeAt(p);
  TLine* line = p.line;
  int32_t index = p.index;
  const int moved = atStart ? fpTLPrevPos(&line, &index, line, index) : fpTLNextPos(&line, &index, line, index);
  // One step is taken at most; at the story's edge, where there is none to take, the soft hyphen
  // itself stays the end.
  return moved && index < line->count ? line->nodes[index] : tlNodeAt(p);
}

// The record keeps the line of the earlier position as it was before the step. If the step crossed
// a line end, the start stands in another line and tlFindPos finds it by searching the story.
TLSelect* selectOrdered(TLPos a, TLPos b) {
  return tlNewSelection(a.line, stepOffSoftHyphen(a, true), stepOffSoftHyphen(b, false));
}

bool reach(TLine* line, VisObj* a, VisObj* b, TLPos* pa, TLPos* pb) {
  if (tlFindPos(line, a, pa) && tlFindPos(line, b, pb)) return true;
  trvSetError(kErrOutOfRange, "Cannot reach start/end of selection");
  return false;
}

}  // namespace

TLSelect* fpTLCreateSelection(TLine* line, VisObj* a, VisObj* b) {
  TLPos pa, pb;
  if (!line || !reach(line, a, b, &pa, &pb)) return nullptr;
  // The two characters may come in either order; the earlier one becomes the start.
  return tlBefore(pb, pa) ? selectOrdered(pb, pa) : selectOrdered(pa, pb);
}

// Copies the line and the two character pointers, not the characters, so both records name the
// same text.
TLSelect* fpTLSelectDup(const TLSelect* selection) {
  if (!selection) return nullptr;
  auto* copy = static_cast<TLSelect*>(trvMalloc(sizeof(TLSelect), "fpTLSelectDup"));
  if (copy) *copy = *selection;
  return copy;
}

namespace {

// A position made to hold a character: below 0 the previous line's last,
// at or past the count the next line's first (the last character when
// there is none). False when the story has no character there.
bool settle(TLine** line, int32_t* index) {
  // How far below 0 the index lies does not matter: -1 and -3 both mean the character before this
  // line.
  if (*index < 0) return fpTLPrevPos(line, index, *line, 0) != 0;
  if (*index < (*line)->count) return true;
  TLine* l = *line;
  int32_t i = *index;
  // On a line of 5 characters, indexes 5 and 9 both step on from index 4, to the next line's first
  // character. Where no other line follows, the index falls back to 4 below.
  if (fpTLNextPos(&l, &i, l, (*line)->count - 1) && l != *line) {
    *line = l;
    *index = i;
    return true;
  }
  if ((*line)->count == 0) return false;
  *index = (*line)->count - 1;
  return true;
}

// Moves the start one character on and the end one back. When the second step fails the start has
// already moved, so the caller passes a copy of its start and takes it over only on success.
bool stepInward(TLPos* start, TLPos* end) {
  TLine* l = start->line;
  int32_t i = start->index;
  if (!fpTLNextPos(&l, &i, l, i)) return false;
  start->line = l;
  start->index = i;
  l = end->line;
  i = end->index;
  if (!fpTLPrevPos(&l, &i, l, i)) return false;
  end->line = l;
  end->index = i;
  return true;
}

}  // namespace

// Dragging forwards selects the characters at both positions. Dragging backwards leaves both out:
// from index 7 back to 2 on one line selects 3 to 6. Positions that hold no character are settled
// on a neighbouring one first.
TLSelect* fpTLSelectFromPositions(TLine* startLine, int32_t startIndex, TLine* endLine, int32_t endIndex) {
  if (!startLine || !endLine || !settle(&startLine, &startIndex)) return nullptr;
  TLPos a, b;
  if (!settle(&endLine, &endIndex)) {
    // The end lies before the story's first character: up to the character
    // before the start.
    TLine* l = startLine;
    int32_t i = startIndex;
    if (!fpTLPrevPos(&l, &i, l, i)) return nullptr;
    return fpTLCreateSelection(startLine, fpTLFirstLine(startLine)->nodes[0], l->nodes[i]);
  }
  if (!reach(startLine, startLine->nodes[startIndex], endLine->nodes[endIndex], &a, &b)) return nullptr;
  if (!tlBefore(b, a)) return selectOrdered(a, b);
  TLPos start = b, end = a;
  TLPos afterStart = start;
  TLine* l = start.line;
  int32_t i = start.index;
  // Neighbours have nothing between them, and stepping inwards would make the ends cross, so both
  // characters are kept: from 3 back to 2 selects 2 and 3.
  const bool neighbours = fpTLNextPos(&l, &i, l, i) && l == end.line && i == end.index;
  if (!neighbours && stepInward(&afterStart, &end)) start = afterStart;
  // stepInward changes line and index but leaves the ordinal as it was, so both positions are
  // looked up again.
  if (!tlFindPos(startLine, tlNodeAt(start), &start) || !tlFindPos(startLine, tlNodeAt(end), &end)) return nullptr;
  return selectOrdered(start, end);
}

TLSelect* fpTLSelectParagraph(TLine* line) {
  TLine* first = fpTLParaFirstLine(line);
  while (first && first->count == 0 && first->next) first = first->next;
  // The walk stops at a paragraph mark, before an empty line or at the story's end, so from a
  // first line with characters it ends on a line that has them too.
  TLine* last = first;
  while (last && !fpTLLineEndsParaMark(last) && last->next && last->next->count > 0) last = last->next;
  if (!first || first->count == 0) return nullptr;
  return fpTLCreateSelection(first, first->nodes[0], last->nodes[last->count - 1]);
}

namespace {

// Selects from the first to the last line that has characters, leaving out stop itself; a null
// stop runs to the story's end. Null when all these lines are empty.
TLSelect* selectLines(TLine* first, TLine* stop) {
  TLine* from = nullptr;
  TLine* to = nullptr;
  for (TLine* l = first; l && l != stop; l = l->next)
    if (l->count > 0) {
      if (!from) from = l;
      to = l;
    }
  return from ? fpTLCreateSelection(from, from->nodes[0], to->nodes[to->count - 1]) : nullptr;
}

}  // namespace

TLSelect* fpTLSelectGalley(TLine* line) {
  if (!line || !line->galley) return nullptr;
  return selectLines(line->galley->firstLine, fpTLNextGalleyLine(line->galley->firstLine));
}

TLSelect* fpTLSelectStory(TLine* line) { return line ? selectLines(fpTLFirstLine(line), nullptr) : nullptr; }

namespace {

bool apostrophe(int u) { return u == 39 || u == 180 || u == 8217 || u == 8242; }
bool apostropheAt(TLine* line, int32_t i) { return apostrophe(fpTLGetCharCodeAtPos(line, i)); }
bool inWord(TLine* line, int32_t i) {
  const int u = fpTLGetCharCodeAtPos(line, i);
  return isAlnumChar(u) || apostrophe(u) || fpTLIsSoftHyphenAt(line, i);
}

}  // namespace

// The index is clamped to the line, and on a blank it steps back to the character before it, so a
// position just after a word finds that word. The selection then grows both ways, across line ends
// where a word is divided.
TLSelect* fpTLSelectWordAt(TLine* line, int32_t index) {
  if (!line || line->count == 0) return nullptr;
  int32_t i = index >= line->count ? line->count - 1 : (index < 0 ? 0 : index);
  while (i > 0 && fpTLGetCharCodeAtPos(line, i) <= 32) --i;
  TLine* sl = line;
  int32_t si = i;
  while (true) {
    TLine* pl = sl;
    int32_t pi = si;
    if (!fpTLPrevPos(&pl, &pi, sl, si) || !inWord(pl, pi)) break;
    // Going back over a line start joins two pieces only when the earlier line ends with a hyphen.
    if (pl != sl && !fpTLLineEndsWithHyphen(pl)) break;
    if (apostropheAt(pl, pi) && apostropheAt(sl, si)) break;  // never two in a row
    sl = pl;
    si = pi;
  }
  // A word does not start with an apostrophe: it is the opening quote.
  if ((sl != line || si != i) && apostropheAt(sl, si)) fpTLNextPos(&sl, &si, sl, si);
  TLine* el = line;
  int32_t ei = i;
  while (true) {
    TLine* nl = el;
    int32_t ni = ei;
    if (!fpTLNextPos(&nl, &ni, el, ei) || !inWord(nl, ni)) break;
    // Going on past a line end needs a soft hyphen at that end; otherwise the next line begins
    // another word.
    if (nl != el && !fpTLIsSoftHyphenAt(el, ei)) break;
    el = nl;
    ei = ni;
  }
  // A character outside words with no word beside it is selected alone. With a word just before
  // it, as the comma in "no, yes", it is selected together with that word.
  if (!inWord(sl, si) && !inWord(el, ei)) return fpTLCreateSelection(line, line->nodes[i], line->nodes[i]);
  return fpTLCreateSelection(line, sl->nodes[si], el->nodes[ei]);
}

// Widens the line's two ends to whole words, so a word divided at either end is taken in full,
// with its piece on the neighbouring line.
TLSelect* fpTLSelectLine(TLine* line) {
  if (!line || line->count == 0) return nullptr;
  if (line->count == 1) return fpTLCreateSelection(line, line->nodes[0], line->nodes[0]);
  // The two word selections only lend their ends to the result, and the smart pointers free them
  // on each way out.
  std::unique_ptr<TLSelect, decltype(&std::free)> first(fpTLSelectWordAt(line, 0), &std::free);
  std::unique_ptr<TLSelect, decltype(&std::free)> last(fpTLSelectWordAt(line, line->count - 1), &std::free);
  if (!first || !last) return nullptr;
  VisObj* end = last->end;
  TLPos p;
  // The last word may stop short of the paragraph mark. When that word ends on this line, the end
  // moves to the mark so that the selection includes it.
  if (tlFindPos(line, end, &p) && p.line == line && fpTLLineEndsParaMark(line)) end = line->nodes[line->count - 1];
  return fpTLCreateSelection(line, first->start, end);
}
