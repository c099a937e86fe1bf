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

}  // namespace

void findAfterReplace(TRVFind* find, TLine* story, int32_t oldStart, int32_t oldEnd, int32_t after) {
  const Shift shift{oldStart, oldEnd, after};
  if (find->startStory == story) find->startPosition = shift.place(find->startPosition);
  for (FindSegment& segment : find->pending)
    if (segment.story == story) segment.from = shift.place(segment.from), segment.to = shift.limit(segment.to);
  if (!find->searching || find->segment.story != story) return;
  FindSegment rest = find->segment;
  rest.from = find->cursor < find->units.size() ? shift.place(find->units[find->cursor].position) : after;
  rest.to = shift.limit(rest.to);
  findLoadSegment(find, rest);
}
