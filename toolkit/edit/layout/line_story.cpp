/*
 * Walks a story along the prev and next links of its lines to find line, paragraph and galley
 * bounds, and reads or resets the modified and changed flags on the way. An empty line ends some
 * walks and is passed over by others, so the choice of walk matters where a story has empty lines.
 * Cutting out a galley's lines changes the links themselves, after which walks from those lines
 * stay inside the galley.
 */
#include "edit/layout/lines.h"

TLine* fpTLFirstLine(TLine* line) {
  while (line && line->prev) line = line->prev;
  return line;
}

// Stops before the first empty line, so lines may still follow the result, whereas fpTLFirstLine
// goes through empty lines to the chain's start.
TLine* fpTLLastLine(TLine* line) {
  while (line && line->next && line->next->count > 0) line = line->next;
  return line;
}

// An empty line is passed over unless its changed flag is set; once fpTLLineTakeChanged clears
// that, this walk no longer stops there.
TLine* fpTLNextLine(TLine* line) {
  for (TLine* l = line ? line->next : nullptr; l; l = l->next)
    if (l->count > 0 || l->changed) return l;
  return nullptr;
}

TLine* fpTLPrevLine(TLine* line) {
  for (TLine* l = line ? line->prev : nullptr; l; l = l->prev)
    if (l->count > 0 || l->changed) return l;
  return nullptr;
}

TLine* fpTLParaFirstLine(TLine* line) {
  while (line && line->prev && line->prev->count > 0 && !fpTLLineEndsPara(line->prev)) line = line->prev;
  return line;
}

TLine* fpTLBlockFirstLine(TLine* line) {
  while (line && line->prev && line->prev->count > 0 && !fpTLLineEndsWithBreak(line->prev)) line = line->prev;
  return line;
}

TLine* fpTLNextParaFirstLine(TLine* line) {
  for (TLine* l = line ? line->next : nullptr; l && l->count > 0; l = l->next)
    if (fpTLLineEndsPara(l)) return l->next;
  return nullptr;
}

TLine* fpTLNextGalleyLine(TLine* line) {
  for (TLine* l = line ? line->next : nullptr; l; l = l->next)
    if (l->galley != line->galley) return l;
  return nullptr;
}

TLine* fpTLDetachGalleyLines(TLine* line) {
  if (!line) return nullptr;
  TLine* first = line;
  while (first->prev && first->prev->galley == line->galley) first = first->prev;
  TLine* last = line;
  while (last->next && last->next->galley == line->galley) last = last->next;
  // Both ends must be found before any link is cut. The lines before and after the galley's run
  // are not joined to each other.
  if (first->prev) first->prev->next = nullptr;
  first->prev = nullptr;
  if (last->next) last->next->prev = nullptr;
  last->next = nullptr;
  return last;
}

int fpTLStoryIsModified(TLine* line) {
  for (TLine* l = fpTLFirstLine(line); l; l = l->next)
    if (l->modified) return 1;
  return 0;
}

void fpTLStoryClearModified(TLine* line) {
  for (TLine* l = fpTLFirstLine(line); l; l = l->next) l->modified = 0;
}

TLine* fpTLLineMarkChanged(TLine* line) {
  if (line) line->changed = 1;
  return line;
}

// Reading clears the flag, so a second call gives 0 until the line is marked again.
int fpTLLineTakeChanged(TLine* line) {
  if (!line) return 0;
  const int changed = line->changed;
  line->changed = 0;
  return changed;
}

// The lines stay linked in the story, as empty ones.
void fpTLStoryFreeBuffers(TLine* line) {
  for (TLine* l = fpTLFirstLine(line); l; l = l->next) {
    l->nodes = nullptr;
    l->count = l->capacity = 0;
  }
}

namespace {

bool holds(TLine* line, const VisObj* node, int32_t* index) {
  for (int32_t i = 0; i < line->count; ++i)
    if (line->nodes[i] == node) {
      *index = i;
      return true;
    }
  return false;
}

}  // namespace

// Looked for outward from the line, one line down and one up in turn: an
// edit finds its characters near where it started, whatever the story's length.
TLine* fpTLFindNode(TLine* line, const VisObj* node, int32_t* index) {
  TLine* up = line ? line->prev : nullptr;
  // From the fifth line the order is 5, 4, 6, 3, 7; when one side runs out the other goes on
  // alone.
  for (TLine* down = line; down || up;) {
    if (down && holds(down, node, index)) return down;
    if (up && holds(up, node, index)) return up;
    if (down) down = down->next;
    if (up) up = up->prev;
  }
  *index = 0;
  // Index 0 is also a valid find, so callers must test the returned line.
  return nullptr;
}
