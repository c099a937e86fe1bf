// Moving lines and their text: a line shifted in upright space, the text
// of one line moved into another line's slot, and slots opened in a story.
#include <cmath>
#include <cstring>
#include <vector>

#include "core/base/work_counter.h"
#include "core/base/error_status.h"
#include "doc/content/text_layout.h"
#include "edit/layout/layout_space_internal.h"
#include "edit/layout/line_nodes_internal.h"
#include "edit/layout/galleys.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/line_rules_internal.h"
#include "edit/layout/line_shift.h"
#include "edit/layout/lines.h"
#include "edit/layout/paragraphs.h"
#include "edit/undo/text_layout_undo.h"
#include "edit/undo/undo.h"

namespace {

// The upright vector (dx, dy) in page space.
FPPoint pageVector(const FPPage* page, float dx, float dy) {
  FPPoint origin = {0, 0}, tip = {dx, dy};
  tlPointToPage(page, &origin);
  tlPointToPage(page, &tip);
  return {tip.x - origin.x, tip.y - origin.y};
}

void placeAt(VisObj* node, float x, float y) {
  VisText* text = fpVisText(node);
  text->textMatrix.e = x;
  text->textMatrix.f = y;
  FPMatrix m = text->textMatrix;
  fpTextPlaceGlyphs(node, &m);
}

}  // namespace

namespace {

// Whether `line` moves with the text before it in `galley`: lines set
// apart stop the move, and the lines after them keep their places too.
bool movesWith(const TLine* line, const TextGalley* galley) { return line && line->galley == galley && !line->setApart; }

void moveFrame(TLine* line, float dx, float dy) {
  const FPPoint v = pageVector(line->page, dx, dy);
  line->baseline += dy;
  line->originX += v.x;
  line->originY += v.y;
}

// Puts the source's characters into the target from index `at` on (the
// target's later ones dropped) and empties the source.
int takeNodes(TLine* source, TLine* target, int32_t at) {
  if (int rc = tlLineReserve(target, at + source->count)) return rc;
  std::memcpy(target->nodes + at, source->nodes, sizeof(VisObj*) * source->count);
  target->count = at + source->count;
  source->count = 0;
  source->modified = source->changed = target->modified = target->changed = 1;
  return 0;
}

}  // namespace

void fpTLLineShift(TLine* line, float dx, float dy) {
  if (!line) return;
  const FPPoint v = pageVector(line->page, dx, dy);
  trvWorkAdd(static_cast<uint64_t>(line->count) + 1);
  for (int32_t i = 0; i < line->count; ++i) {
    const FPMatrix& m = fpVisText(line->nodes[i])->textMatrix;
    placeAt(line->nodes[i], m.e + v.x, m.f + v.y);
  }
  moveFrame(line, dx, dy);
  fpTLLineUpdateBox(line);
  fpTLLineMarkForms(line);
}

void fpTLLinesMoveBack(TLine* first, TLine* stop, float dy) {
  TextGalley* galley = first ? first->galley : nullptr;
  for (TLine* l = first; l != stop && movesWith(l, galley); l = l->next) {
    // A line kept before this move goes back by the distance (an earlier
    // record puts its places back exactly); one kept with it is back.
    if (l->placesKept) {
      fpTLLineShift(l, 0, -dy);
    } else {
      moveFrame(l, 0, -dy);
      fpTLLineUpdateBox(l);
    }
    l->modified = 1;
  }
}

void fpTLGalleyShiftLines(TLine* first, float dy) {
  TextGalley* galley = first ? first->galley : nullptr;
  for (TLine* line = first; line && line->galley == galley; line = line->next) {
    fpTLLineShift(line, 0, dy);
    line->modified = line->changed = 1;
  }
}

int fpTLLineMoveText(TLine* source, TLine* target) {
  if (source->count == 0) {
    if (target->count > 0) {
      target->count = 0;
      target->modified = target->changed = 1;
    }
    return 0;
  }
  // The slot's start: its left limit on its baseline; a line without
  // limits of its own keeps the source's left edge.
  FPPoint start = {target->rightLimit > target->leftLimit ? target->leftLimit : source->box.left, target->baseline};
  tlPointToPage(target->page, &start);
  if (int rc = takeNodes(source, target, 0)) return rc;
  placeAt(target->nodes[0], start.x, start.y);
  fpTLPlaceFrom(target, 0, fpVisText(target->nodes[0])->textMatrix);
  target->originX = start.x;
  target->originY = start.y;
  fpTLLineUpdateBox(source);
  fpTLLineUpdateBox(target);
  return 0;
}

int fpTLLineAppendText(TLine* source, TLine* target) {
  if (target->count == 0) return fpTLLineMoveText(source, target);
  if (source->count == 0) return 0;
  const int32_t from = target->count;
  if (int rc = takeNodes(source, target, from)) return rc;
  fpTLPlaceFrom(target, from, tlPenEnd(target->nodes[from - 1]));
  fpTLLineUpdateBox(source);
  fpTLLineUpdateBox(target);
  return 0;
}

int fpTLShiftLinesDown(TLine* line, int32_t n) {
  if (!line || n <= 0) return 0;
  int32_t empty = 0;
  for (TLine* l = fpTLLastLine(line); l && l->count == 0 && empty < n; l = l->prev) ++empty;
  for (; empty < n; ++empty)
    if (int rc = fpTLAppendLine(line)) return rc;
  std::vector<TLine*> slots;
  for (TLine* l = line; l; l = l->next) slots.push_back(l);
  for (std::size_t i = slots.size() - static_cast<std::size_t>(n); i-- > 0;)
    if (int rc = fpTLLineMoveText(slots[i], slots[i + static_cast<std::size_t>(n)])) return rc;
  return 0;
}

int fpTLPullLinesUp(TLine* source, TLine* target) {
  if (!source || !target || source == target) return 0;
  for (TLine *from = source, *to = target; from; from = from->next, to = to->next)
    if (int rc = fpTLLineMoveText(from, to)) return rc;
  return 0;
}

namespace {

void markForRelayout(TLine* line) {
  line->justifySnapshot = nullptr;
  line->changed = 1;
}

}  // namespace

int fpTLLineDropEmpty(TLine* line) {
  if (!line->next) {
    line->count = 0;
    line->modified = line->changed = 1;
    line->justifySnapshot = nullptr;
    fpTLLineUpdateBox(line);
    return 0;
  }
  markForRelayout(line);
  TLine* from = line->next;
  while (from->count == 0 && from->next) {
    markForRelayout(from);
    from = from->next;
  }
  return fpTLPullLinesUp(from, line);
}

void fpTLPlaceWithoutRise(TLine* line) {
  if (!line || line->count == 0) return;
  FPMatrix m = fpVisText(line->nodes[0])->textMatrix;
  for (int32_t i = 0; i < line->count; ++i) {
    VisText* t = fpVisText(line->nodes[i]);
    const float rise = t->baselineShift;
    t->baselineShift = 0;
    t->textMatrix.e = m.e;
    t->textMatrix.f = m.f;
    t->kernPlaced = 0;
    m = t->textMatrix;
    fpTextPlaceGlyphs(line->nodes[i], &m);
    t->baselineShift = rise;
  }
  fpTLLineUpdateBox(line);
}

TLFollower fpTLFollowerOf(TLine* paraLast) {
  if (!paraLast) return {nullptr, 0};
  for (TLine* l = paraLast->next; l && l->galley == paraLast->galley; l = l->next)
    if (l->count > 0) return {l, paraLast->baseline - l->baseline};
  return {nullptr, 0};
}

namespace {

// The characters of the lines from `first` up to `stop` whose places are
// not kept yet, kept for undo as they stand (one record for them all, once
// per line): an undo puts them back exactly, where moving them back would
// round their places. Those lines move for the first time: the page's
// rules under them go with them from now on.
void keepPlacesOf(TLine* first, TLine* stop, TextGalley* galley) {
  std::vector<TLine*> lines;
  std::vector<VisObj*> nodes;
  for (TLine* l = first; l != stop && movesWith(l, galley); l = l->next) {
    if (l->placesKept || l->count == 0) continue;
    lines.push_back(l);
    nodes.insert(nodes.end(), l->nodes, l->nodes + l->count);
  }
  FPSelect* select = first->page->doc->select;
  if (lines.empty() || !select) return;
  tlLinesTakeRules(lines.front(), lines.back());
  if (fpTLRecordLinesKept(lines.data(), static_cast<int32_t>(lines.size())) != 0) return;
  if (fpTLUndoSave(select, nodes.front(), nodes.data(), nodes.size(), kUndoLineMatrices, first->page->index) != 0)
    return;
  for (TLine* l : lines) l->placesKept = 1;
}

bool drawsText(const TLine* line) {
  for (int32_t i = 0; i < line->count; ++i)
    if (!fpTLIsControlChar(line->nodes[i])) return true;
  return false;
}

// Lines that move down together by dy (upright, below 0).
struct PushedRun {
  TLine* first;
  TLine* stop;  // the first line after the run
  float dy;
};

void addToRuns(std::vector<PushedRun>* runs, TLine* line, float dy) {
  if (!runs->empty() && runs->back().stop == line && runs->back().dy == dy) {
    runs->back().stop = line->next;
  } else if (dy < 0) {
    runs->push_back({line, line->next, dy});
  }
}

// A line that draws, as it stood before the push, and how far it moves.
struct Pushed {
  TLine* line;
  float baseline;
  float dy;
};

// How far `line` (not moved yet) must go down below `above`: to stand no
// nearer it than it stood or than its leading asks, whichever is less.
float pushBelow(const Pushed& above, TLine* line) {
  float expected = 0;
  fpTLLineGapExcess(above.line, line, &expected);
  const float stood = above.baseline - line->baseline;
  return std::fmin(0.0f, above.dy + std::fmax(0.0f, stood - expected));
}

// What the paragraph ending at `paraLast` must push, line by line from the
// follower to the end of its galley: a wider gap takes the push up, so the
// text after it keeps its place (a page number set far below the text).
// Lines that draw nothing (empty paragraphs) go as far as the next line
// that draws, so that they keep their place above it.
std::vector<PushedRun> pushedRuns(const TLFollower& follower, TLine* paraLast) {
  std::vector<PushedRun> runs;
  TextGalley* galley = follower.line->galley;
  const float stood = follower.line->baseline + follower.gap;
  Pushed above = {paraLast, stood, std::fmin(0.0f, paraLast->baseline - stood)};
  std::vector<TLine*> pending;
  for (TLine* line = follower.line; movesWith(line, galley) && above.dy < 0; line = line->next) {
    if (!drawsText(line)) {
      pending.push_back(line);
      continue;
    }
    const Pushed pushed = {line, line->baseline, pushBelow(above, line)};
    for (TLine* empty : pending) addToRuns(&runs, empty, pushed.dy);
    pending.clear();
    addToRuns(&runs, line, pushed.dy);
    above = pushed;
  }
  return runs;
}

void pushRun(const PushedRun& run, TextGalley* galley) {
  if (fpTLRecordLinesMoved(run.first, run.stop, run.dy) == 0) keepPlacesOf(run.first, run.stop, galley);
  trvClearError();
  for (TLine* l = run.first; l != run.stop; l = l->next) {
    fpTLLineShift(l, 0, run.dy);
    l->modified = 1;
  }
}

}  // namespace

void fpTLKeepFollower(const TLFollower& follower, TLine* paraLast) {
  if (!follower.line || !paraLast || follower.line->setApart) return;
  FPSelect* select = paraLast->page->doc->select;
  if (select && fpSelectUndoIsSuspended(select)) return;
  for (const PushedRun& run : pushedRuns(follower, paraLast)) pushRun(run, follower.line->galley);
}

void fpTLLinesKeptUndone(TLine* const* lines, int32_t count) {
  for (int32_t i = 0; i < count; ++i) lines[i]->placesKept = 0;
}
