/*
 * Turns a selection's start and end nodes into line and index positions, and builds counting,
 * membership and text extraction on one shared walk over the characters between them. Callbacks
 * return 0 to go on; a non-zero result ends the walk and becomes its result, which is how the
 * membership test answers.
 */
#include <cstdlib>
#include <string>

#include "core/base/alloc.h"
#include "edit/layout/lines.h"
#include "edit/layout/select_internal.h"

int fpTLSelectGetStart(TLSelect* selection, TLine** line, int32_t* index) {
  TLPos start;
  if (!selection || !tlFindPos(selection->line, selection->start, &start)) return 0;
  // The node may be found on another line than the stored one, so the selection is brought up to
  // date.
  selection->line = start.line;
  *line = start.line;
  *index = start.index;
  return 1;
}

int fpTLSelectGetEnd(TLSelect* selection, TLine** line, int32_t* index) {
  TLPos end;
  if (!selection || !tlFindPos(selection->line, selection->end, &end)) return 0;
  // The end given out is exclusive, the position after the end character. At the story's end the
  // index equals the line's count, where there is no node to read.
  if (!fpTLNextPos(line, index, end.line, end.index)) {
    *line = end.line;
    *index = end.line->count;
  }
  return 1;
}

int fpTLSelectForEachChar(TLSelect* selection, TLCharVisit visit, void* user) {
  return tlWalkChars(selection, [&](TLine* line, int32_t index) { return visit(line->nodes[index], line, user); });
}

int32_t fpTLSelectCountChars(TLSelect* selection) {
  TLPos end;
  if (!selection || !tlFindPos(selection->line, selection->end, &end)) return -1;
  int32_t n = 0;
  tlWalkChars(selection, [&](TLine* line, int32_t index) {
    VisObj* node = line->nodes[index];
    const bool lineEndHyphen = index == line->count - 1 && fpTLIsSoftHyphen(node);
    // A soft hyphen closing a line counts only as the selection's own end: "co", hyphen, "op" over
    // two lines gives 4, but 3 when the selection stops at the hyphen.
    if (!lineEndHyphen || node == selection->end) ++n;
    return 0;
  });
  return n;
}

int fpTLSelectHasNode(TLSelect* selection, const VisObj* node) {
  return tlWalkChars(selection, [&](TLine* line, int32_t index) { return line->nodes[index] == node ? 1 : 0; });
}

char16_t* fpTLSelectGetText(TLSelect* selection) {
  std::u16string text;
  tlWalkChars(selection, [&](TLine* line, int32_t index) {
    // Soft hyphens are dropped wherever they stand, so the text can be shorter than the character
    // count.
    if (!fpTLIsSoftHyphen(line->nodes[index])) text.push_back(static_cast<char16_t>(fpTLGetCharCodeAtPos(line, index)));
    return 0;
  });
  // A walk that visits nothing still gives an empty string; null means the allocation failed.
  auto* out = static_cast<char16_t*>(trvMalloc(sizeof(char16_t) * (text.size() + 1), "fpTLSelectGetText"));
  if (!out) return nullptr;
  text.copy(out, text.size());
  out[text.size()] = 0;
  return out;
}
