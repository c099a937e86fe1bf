// Snapshots of paragraphs: one record with the paragraph's line arrays and
// one per line with its characters' matrices, so that one undo brings the
// whole paragraph back however re-flow moved its characters.
#include <cstring>
#include <vector>

#include "core/base/work_counter.h"
#include "core/base/error_status.h"
#include "core/objects/object_make.h"
#include "doc/content/vis_list.h"
#include "edit/layout/galleys.h"
#include "edit/layout/layout_space_internal.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/line_nodes_internal.h"
#include "edit/layout/line_rules_internal.h"
#include "edit/layout/reflow_batch.h"
#include "edit/layout/lines.h"
#include "edit/layout/paragraphs.h"
#include "edit/layout/text_select.h"
#include "edit/undo/text_layout_undo.h"
#include "edit/undo/undo.h"

namespace {

// The payload's head; the node pointers of all lines and then the
// per-line counts follow it.
struct SnapHead {
  uint8_t subtype;
  TLine* first;
  int32_t lines;
  int32_t nodes;
  int32_t noTextFollows;  // no line with characters follows in the galley
  TLine* after;           // the line after the paragraph
};

VisObj** snapNodes(SnapHead* head) { return reinterpret_cast<VisObj**>(head + 1); }
int32_t* snapCounts(SnapHead* head) { return reinterpret_cast<int32_t*>(snapNodes(head) + head->nodes); }

// The line that ends the paragraph from `first` (the story's last line
// when none does).
TLine* paraLastLine(TLine* first) {
  TLine* line = first;
  while (line->next && !fpTLLineEndsParaMark(line)) line = line->next;
  return line;
}

bool textFollows(TLine* last) {
  for (TLine* line = last->next; line && line->galley == last->galley; line = line->next)
    if (line->count > 0) return true;
  return false;
}

// The count as a number of either kind: justification raises it too.
int32_t editCount(TLine* line) {
  FPObj* value = fpTLGetParaProperty(line, "EditCount");
  if (!value) return 0;
  if (value->type == kObjInt) return value->v.integer;
  return value->type == kObjReal ? static_cast<int32_t>(value->v.real) : 0;
}

std::vector<unsigned char> buildPayload(TLine* first, TLine* last) {
  int32_t lines = 0, nodes = 0;
  for (TLine* line = first;; line = line->next) {
    ++lines;
    nodes += line->count;
    trvWorkAdd(static_cast<uint64_t>(line->count) + 1);
    if (line == last) break;
  }
  std::vector<unsigned char> bytes(sizeof(SnapHead) + sizeof(VisObj*) * nodes + sizeof(int32_t) * lines);
  auto* head = reinterpret_cast<SnapHead*>(bytes.data());
  *head = {kTLUndoSnapShot, first, lines, nodes, textFollows(last) ? 0 : 1, last->next};
  VisObj** out = snapNodes(head);
  int32_t* counts = snapCounts(head);
  for (TLine* line = first;; line = line->next) {
    std::memcpy(out, line->nodes, sizeof(VisObj*) * line->count);
    out += line->count;
    *counts++ = line->count;
    if (line == last) break;
  }
  return bytes;
}

}  // namespace

int fpTLRecordSnapShot(TLine* line, int force) {
  if (!line || line->count == 0 || !fpTLGetParaDict(line, nullptr)) return 0;
  const int32_t edits = editCount(line);
  if (edits > 0 && !force) return 0;
  FPSelect* select = line->page->doc->select;
  if (!select || fpSelectUndoIsSuspended(select)) return 0;
  TLine* first = fpTLParaFirstLine(line);
  TLine* last = paraLastLine(first);
  std::vector<unsigned char> payload = buildPayload(first, last);
  VisObj* on = first->count > 0 ? first->nodes[0] : line->nodes[0];
  if (int rc = fpTLUndoSave(select, on, payload.data(), payload.size(), kUndoTextLayout, first->page->index))
    return rc;
  for (TLine* l = first;; l = l->next) {
    if (l->count > 0) {
      if (int rc = fpTLUndoSave(select, l->nodes[0], l->nodes, static_cast<std::size_t>(l->count),
                                kUndoLineMatrices, l->page->index))
        return rc;
    }
    if (l == last) break;
  }
  const FPObj count = fpObjMakeInt(edits + 1);
  if (int rc = fpTLSetParaProperty(line, "EditCount", &count)) return rc;
  // The paragraph's first edit: its rules go with its text from now on.
  return edits == 0 ? tlLinesTakeRules(first, last) : 0;
}

namespace {

int snapStory(TLine* line, int force) {
  for (TLine* l = fpTLFirstLine(line); l; l = l->next) {
    if (l->count == 0) continue;
    if (int rc = fpTLRecordSnapShot(l, force)) return rc;
    l = paraLastLine(l);
  }
  return 0;
}

void unlinkSoftHyphens(TLine* line) {
  for (int32_t i = 0; i < line->count; ++i)
    if (fpTLIsSoftHyphen(line->nodes[i])) fpPageUnlinkVis(line->page, line->nodes[i]);
}

void relinkSoftHyphens(TLine* line) {
  for (int32_t i = 1; i < line->count; ++i)
    if (fpTLIsSoftHyphen(line->nodes[i])) fpPageInsertVisAfter(line->page, line->nodes[i - 1], line->nodes[i]);
}

void emptyLine(TLine* line) {
  unlinkSoftHyphens(line);
  line->count = 0;
  line->changed = 1;
}

// Lines between the restored paragraph and the line that followed it are
// no longer in the story: they wait on their galleys' spare lists.
void parkBetween(TLine* last, TLine* after) {
  TLine* line = last->next;
  // The saved next line no longer follows: keep the chain, which linking
  // back to a line before `last` would close into a ring.
  for (TLine* probe = line; probe != after; probe = probe->next)
    if (!probe) return;
  while (line && line != after) {
    TLine* next = line->next;
    tlReflowSettled(&line, 1);  // parked: it is no line of the story to lay out
    TextGalley* galley = line->galley;
    line->prev = nullptr;
    line->next = galley ? galley->spares : nullptr;
    if (galley) galley->spares = line;
    line = next;
  }
  fpTLLinkLines(last, after);
}

}  // namespace

int fpTLSnapShotStory(TLine* line) { return snapStory(line, 0); }
int fpTLSnapShotStoryForced(TLine* line) { return snapStory(line, 1); }

int fpTLSelectSnapShot(TLSelect* selection) { return selection ? fpTLSnapShotStory(selection->line) : 0; }

namespace {

// The story lines for the saved ones: the paragraph's present lines, with
// new lines after its last where it has fewer now. Null entries after error 4.
std::vector<TLine*> slotsFor(const SnapHead* head, TLine* presentLast) {
  std::vector<TLine*> slots;
  for (TLine* l = head->first;; l = l->next) {
    slots.push_back(l);
    if (l == presentLast || !l->next) break;
  }
  while (static_cast<int32_t>(slots.size()) < head->lines) {
    if (fpTLLineInsertAfter(slots.back()) != 0) return {};
    slots.push_back(slots.back()->next);
  }
  slots.resize(static_cast<std::size_t>(head->lines));
  return slots;
}

// A restored line starts where its first character stands again (the
// characters' matrices come back before the lines do).
void originFromFirstChar(TLine* line) {
  if (line->count == 0) return;
  const FPMatrix& m = fpVisText(line->nodes[0])->textMatrix;
  line->originX = m.e;
  line->originY = m.f;
  FPPoint origin = {m.e, m.f};
  tlPointToUpright(line->page, &origin);
  line->baseline = origin.y;
}

}  // namespace

int fpTLRestoreSnapShot(FPUndoRecord* record, FPUndoInfo* info) {
  auto* head = static_cast<SnapHead*>(record->payload);
  TLine* presentLast = paraLastLine(head->first);
  for (TLine* line = head->first;; line = line->next) {
    unlinkSoftHyphens(line);
    if (line == presentLast || !line->next) break;
  }
  const std::vector<TLine*> slots = slotsFor(head, presentLast);
  if (slots.empty()) return trvGetError();
  VisObj** nodes = snapNodes(head);
  const int32_t* counts = snapCounts(head);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    TLine* line = slots[i];
    if (int rc = tlLineReserve(line, counts[i])) return rc;
    std::memcpy(line->nodes, nodes, sizeof(VisObj*) * counts[i]);
    line->count = counts[i];
    nodes += counts[i];
    line->changed = 1;
    originFromFirstChar(line);
    fpTLLineUpdateBox(line);
  }
  tlReflowSettled(slots.data(), slots.size());
  TLine* last = slots.back();
  if (head->noTextFollows)
    for (TLine* l = last->next; l && l->galley == head->first->galley; l = l->next) emptyLine(l);
  if (last->next != head->after) parkBetween(last, head->after);
  for (TLine* line : slots) relinkSoftHyphens(line);
  info->galleyChanged = 0;
  fpTLStoryMarkOverset(head->first);
  return 0;
}
