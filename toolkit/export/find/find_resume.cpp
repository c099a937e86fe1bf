// A search going on after a replacement changed the story it searches.
#include "export/find/find.h"
#include "export/find/find_internal.h"

namespace {

struct Shift {
  int32_t oldStart, oldEnd, after;

  // A place after the replaced characters moves with them; one inside
  // them goes to the end of the new ones.
  int32_t place(int32_t position) const {
    if (position >= oldEnd) return position + after - oldEnd;
    return position >= oldStart ? after : position;
  }
  // The end of a segment (excluded) that stops before the replaced
  // characters stays.
  int32_t limit(int32_t to) const { return to < 0 || to <= oldStart ? to : place(to); }
};

// The lines as they stood, the units from the cursor on still stand for
// the characters after the new text when the next one is a character of
// the same line as the match (no line's end between them, no rest of the
// match's glyph) and the segment runs to the story's end: they move as
// far as that character moved, and the unit before them becomes the new
// text's last character (for a whole word's test). Reading the rest of
// the story again after every replacement would cost the matches times
// its length. False when they do not stand.
bool keepUnitsRead(TRVFind* find, const Shift& shift, TLine* lastLine, int32_t lastIndex) {
  constexpr int32_t kMostSkipped = 8;  // nodes the search passes over (soft hyphens) after the new text
  const std::size_t c = find->cursor;
  if (!lastLine || c == 0 || c >= find->end || find->segment.to >= 0) return false;
  const FindUnit &next = find->units[c], &before = find->units[c - 1];
  if (!next.node || next.node == before.node || next.line != before.line || next.line != lastLine) return false;
  int32_t index = lastIndex + 1;
  while (index < lastLine->count && index <= lastIndex + kMostSkipped && lastLine->nodes[index] != next.node) ++index;
  FindUnit last{};
  if (index >= lastLine->count || lastLine->nodes[index] != next.node ||
      !findUnitAt(find, lastLine, lastIndex, shift.after - 1, &last))
    return false;
  find->unitShift += shift.after + (index - lastIndex - 1) - (next.position + find->unitShift);
  last.position -= find->unitShift;
  find->units[c - 1] = last;
  return true;
}

}  // namespace

void findAfterReplace(TRVFind* find, TLine* story, const FindReplaced& replaced, TLine* lastLine, int32_t lastIndex) {
  const Shift shift{replaced.oldStart, replaced.oldEnd, replaced.after};
  if (find->startStory == story) find->startPosition = shift.place(find->startPosition);
  for (FindSegment& segment : find->pending)
    if (segment.story == story) segment.from = shift.place(segment.from), segment.to = shift.limit(segment.to);
  if (!find->searching || find->segment.story != story) return;
  if (keepUnitsRead(find, shift, lastLine, lastIndex)) return;
  FindSegment rest = find->segment;
  rest.from = find->cursor < find->units.size() ? shift.place(find->units[find->cursor].position + find->unitShift)
                                                : replaced.after;
  rest.to = shift.limit(rest.to);
  findLoadSegment(find, rest);
}
