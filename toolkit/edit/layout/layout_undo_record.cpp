// Recorders of the text layer's structure records.
#include <cstring>
#include <vector>

#include "core/base/error_status.h"
#include "edit/layout/galleys.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/lines.h"
#include "edit/layout/text_select.h"
#include "edit/undo/text_layout_undo.h"

namespace {

// Null for a line without a page too; the recorders take a null selection as nothing to record and
// return 0.
FPSelect* selectOf(const TLine* line) { return line && line->page ? line->page->doc->select : nullptr; }

// A line's first node, else the page's last node: a record needs a node.
VisObj* nodeOf(const TLine* line) { return line->count > 0 ? line->nodes[0] : line->page->tail; }

// Returning 0 without a selection lets an edit go on unrecorded instead of failing.
int save(FPSelect* select, const TLine* line, VisObj* node, const TLUndoLayout& payload) {
  if (!select) return 0;
  return fpTLUndoSave(select, node, &payload, sizeof payload, kUndoTextLayout, line->page->index);
}

// The node at the position one step from (line, index), a soft hyphen
// stepped over; null at the story's end.
VisObj* stepNode(int (*step)(TLine**, int32_t*, TLine*, int32_t), TLine* line, int32_t index) {
  // `step` is fpTLNextPos or fpTLPrevPos. If it lands on a soft hyphen, one more step is taken
  // from there; a single hyphen is skipped, not a run of them.
  TLine* at = nullptr;
  int32_t i = 0;
  if (!step(&at, &i, line, index)) return nullptr;
  if (fpTLIsSoftHyphenAt(at, i) && !step(&at, &i, at, i)) return nullptr;
  return fpTLGetTextAtPos(at, i);
}

}  // namespace

// Has to be called while the neighbours of (line, index) still stand as undo will look for them.
// The previous node is saved only when there is no next one. Deleting b from "abc" saves c, found
// again at index 1, where b goes back; deleting c at the story's end saves b, found at index 1,
// and c goes in at 2.
int fpTLRecordCharPos(int subtype, TLine* line, int32_t index, VisObj* node) {
  if (!line || !node) return trvSetError(kErrNoSuchObject, "No Vis object array for fpTLUndoSave");
  TLUndoLayout payload = {};
  payload.subtype = static_cast<uint8_t>(subtype);
  payload.line = line;
  payload.node = node;
  payload.nextNode = stepNode(fpTLNextPos, line, index);
  if (!payload.nextNode) payload.prevNode = stepNode(fpTLPrevPos, line, index);
  return save(selectOf(line), line, node, payload);
}

// An empty line has no node to hang the record on and is passed over with 0.
int fpTLRecordReflow(TLine* line) {
  if (!line || line->count == 0) return 0;
  TLUndoLayout payload = {};
  payload.subtype = kTLUndoReflow;
  payload.line = line;
  payload.node = payload.nextNode = line->nodes[0];
  return save(selectOf(line), line, line->nodes[0], payload);
}

// Unlike fpTLRecordReflow, the record sits on the selection's start and keeps its end as the next
// node.
int fpTLRecordSelectionReflow(TLSelect* selection) {
  if (!selection || !selection->line || !selection->start) return 0;
  TLine* line = selection->line;
  TLUndoLayout payload = {};
  payload.subtype = kTLUndoReflow;
  payload.line = line;
  payload.node = selection->start;
  payload.nextNode = selection->end;
  return save(selectOf(line), line, selection->start, payload);
}

// The search for a line with characters only decides where the record is kept; the payload holds a
// and b as passed. If b is used and is empty too, nodeOf falls back to the page's last node.
int fpTLRecordLink(TLine* a, TLine* b) {
  TLine* holder = a;
  while (holder && holder->count == 0) holder = holder->prev;
  TLine* on = holder ? holder : b;
  if (!on) return 0;
  TLUndoLayout payload = {};
  payload.subtype = kTLUndoLink;
  payload.line = a;
  payload.other = b;
  payload.runsOn = a && a->galley ? a->galley->runsOn : 0;
  return save(selectOf(on), on, nodeOf(on), payload);
}

// Must run before the lines are unlinked: the line before them and their galley are read here, and
// undoSpares needs both to find their place again.
int fpTLRecordSpares(TLine* first, TLine* last) {
  TLUndoLayout payload = {};
  payload.subtype = kTLUndoSpares;
  payload.line = first;
  payload.other = last;
  payload.before = first->prev;
  payload.galley = first->galley;
  return save(selectOf(first), first, nodeOf(first), payload);
}

// The distance is stored as it was applied; undo hands it on to fpTLLinesMoveBack unchanged.
int fpTLRecordLinesMoved(TLine* first, TLine* stop, float dy) {
  TLUndoLayout payload = {};
  payload.subtype = kTLUndoLinesMoved;
  payload.line = first;
  payload.other = stop;
  payload.galley = first->galley;
  payload.dy = dy;
  return save(selectOf(first), first, nodeOf(first), payload);
}

// The payload is a head followed by `count` line pointers: with 8-byte pointers and an 8-byte
// head, three lines take 8 + 24 = 32 bytes. The count is checked first because lines[0] supplies
// the selection, node and page for the whole record.
int fpTLRecordLinesKept(TLine* const* lines, int32_t count) {
  if (count <= 0) return 0;
  std::vector<unsigned char> payload(sizeof(TLUndoLinesKept) + sizeof(TLine*) * static_cast<std::size_t>(count));
  auto* head = reinterpret_cast<TLUndoLinesKept*>(payload.data());
  head->subtype = kTLUndoLinesKept;
  head->count = count;
  std::memcpy(head + 1, lines, sizeof(TLine*) * static_cast<std::size_t>(count));
  FPSelect* select = selectOf(lines[0]);
  if (!select) return 0;
  return fpTLUndoSave(select, nodeOf(lines[0]), payload.data(), payload.size(), kUndoTextLayout, lines[0]->page->index);
}

// Uses its own payload type, filled in field order, so the order here must follow
// TLUndoLineLimits.
int fpTLRecordLineLimits(TLine* line) {
  FPSelect* select = line ? selectOf(line) : nullptr;
  if (!select) return 0;
  const TLUndoLineLimits payload = {kTLUndoLineLimits, line->ownLimits, line, line->leftLimit, line->rightLimit};
  return fpTLUndoSave(select, nodeOf(line), &payload, sizeof payload, kUndoTextLayout, line->page->index);
}

// To be called before the join, while line->next still belongs to the second galley and the first
// has its own box; undoJoin splits at exactly these values.
int fpTLRecordJoin(TLine* line) {
  TLUndoLayout payload = {};
  payload.subtype = kTLUndoJoinGalleys;
  payload.line = line;
  payload.other = line->next;
  payload.galley = line->next ? line->next->galley : nullptr;
  fpGalleyGetBox(line->galley, &payload.box);
  return save(selectOf(line), line, nodeOf(line), payload);
}

namespace {

// Both kinds store the same values and differ only in how undo applies them. A galley without
// lines leaves no record, as there is no line to take the page from.
int recordBox(FPSelect* select, TextGalley* galley, uint8_t subtype) {
  TLine* first = galley ? galley->firstLine : nullptr;
  if (!first) return 0;
  TLUndoLayout payload = {};
  payload.subtype = subtype;
  payload.line = first;
  payload.galley = galley;
  fpGalleyGetBox(galley, &payload.box);
  return save(select, first, nodeOf(first), payload);
}

}  // namespace

int fpTLRecordGalleyBox(FPSelect* select, TextGalley* galley) { return recordBox(select, galley, kTLUndoGalleyBox); }
int fpTLRecordGalleyRect(FPSelect* select, TextGalley* galley) { return recordBox(select, galley, kTLUndoGalleyRect); }

// The table is indexed by the subtype's value, so its order must follow TLUndoSubtype: 11 gives
// "make spares", and 18, one past the last entry, gives "<unknown>". A new subtype needs its name
// at the matching place.
const char* fpTLUndoRecordName(const FPUndoRecord* record) {
  static const char* const kNames[] = {"<unknown>", "reflow", "delete", "insert", "snap-shot", "selection",
                                       "galley-bbox", "<unknown>", "galley-snapshot", "galley-link",
                                       "new-galley", "make spares", "split-galleys", "join-galleys", "lines-moved",
                                       "lines-kept", "text-state", "line-limits"};
  if (!record || !record->payload) return "<NULL>";
  const uint8_t subtype = *static_cast<const uint8_t*>(record->payload);
  return subtype < sizeof kNames / sizeof kNames[0] ? kNames[subtype] : "<unknown>";
}
