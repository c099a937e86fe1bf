#pragma once
// Story positions of selection ends.
#include "edit/layout/text_select.h"

struct TLPos {
  TLine* line;
  int32_t index;
  int32_t ordinal;  // the line's place in the story
};

// Where the story of `line` holds `node`; false when it does not.
bool tlFindPos(TLine* line, const VisObj* node, TLPos* out);
// The node at a position that holds a character.
inline VisObj* tlNodeAt(const TLPos& p) { return p.line->nodes[p.index]; }
inline bool tlBefore(const TLPos& a, const TLPos& b) {
  return a.ordinal < b.ordinal || (a.ordinal == b.ordinal && a.index < b.index);
}
// A new selection record (tag "fpTLCreateSelection"); null with error 4.
TLSelect* tlNewSelection(TLine* line, VisObj* start, VisObj* end);

// Calls f(line, index) for each character from the selection's start to
// its end; a non-zero result stops the walk and is returned.
template <typename F>
int tlWalkChars(TLSelect* selection, F f);

#include "edit/layout/lines.h"

template <typename F>
int tlWalkChars(TLSelect* selection, F f) {
  TLPos start, end;
  if (!selection || !tlFindPos(selection->line, selection->start, &start) ||
      !tlFindPos(selection->line, selection->end, &end))
    return 0;
  TLine* line = start.line;
  int32_t index = start.index;
  while (true) {
    VisObj* node = line->nodes[index];
    if (int rc = f(line, index)) return rc;
    if (node == selection->end || !fpTLNextPos(&line, &index, line, index)) return 0;
  }
}
