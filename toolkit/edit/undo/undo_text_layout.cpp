// The text-layout records the document model makes, and their undo.
#include <cstring>

#include "core/base/error_status.h"
#include "core/geometry/quad.h"
#include "doc/content/text_layout.h"
#include "doc/content/vis_clip.h"
#include "doc/content/vis_flags.h"
#include "doc/content/vis_list.h"
#include "doc/model/select_hooks.h"
#include "doc/page/page_state.h"
#include "edit/decor/decoration_undo_internal.h"
#include "edit/decor/decorations.h"
#include "edit/select/select_items_internal.h"
#include "edit/select/select_nodes_internal.h"
#include "edit/format/format_internal.h"
#include "edit/format/format_undo.h"
#include "edit/layout/layout_undo.h"
#include "edit/undo/para_property_undo_internal.h"
#include "edit/undo/text_layout_undo.h"
#include "edit/undo/undo.h"
#include "edit/undo/undo_handlers_internal.h"
#include "edit/undo/undo_info_internal.h"
#include "edit/undo/undo_page_internal.h"
#include "edit/undo/undo_stack_internal.h"

namespace {

constexpr uint8_t kTextEditedBit = 0x10;

uint32_t firstCode(const VisObj* node) {
  const FPCharString* glyphs = fpVisText(node)->glyphs;
  return glyphs && glyphs->count > 0 ? glyphs->entries[0].code : 0;
}

// A paragraph or line end of the control font: its place is the layout's.
bool isLineEnd(const VisObj* node) {
  // 10 and 13 are line feed and carriage return. fpTLUndoSave makes no delete or move record for
  // such a node.
  return node->kind == kVisText && fpVisIsControlText(node) && (firstCode(node) == 10 || firstCode(node) == 13);
}

// The node a text node taken out goes back after: the nearest before it
// that is no text, or text of an ordinary font not marked deleted.
VisObj* anchorBefore(VisObj* node) {
  VisObj* before = node->prev;
  while (before && before->kind == kVisText && (fpVisIsControlText(before) || firstCode(before) == kDeletedCharCode))
    before = before->prev;
  return before;
}

// Undoes a delete by linking the same node back in after the anchor found when it was saved. The
// record holds only a pointer, so a deleted node must stay allocated for as long as its record can
// be undone.
int putBack(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info) {
  FPPage* page = undoPageOf(select, record);
  if (!page) return trvGetError();
  SelectItem* item = record->items;
  VisObj* node = record->node;
  fpPageInsertVisAfter(page, item->nodeBefore, node);
  if (node->kind == kVisText) {
    VisText* text = fpVisText(node);
    text->textMatrix = item->transform;
    // The placing call takes a writable matrix, so it gets a copy and the recorded transform stays
    // as saved.
    FPMatrix start = item->transform;
    fpTextPlaceGlyphs(node, &start);
    text->renderMode &= static_cast<uint8_t>(~kTextEditedBit);
  }
  // A clip path back in the list changes which clip applies to the nodes around it, so the clip
  // parents are worked out again from the first node of the page.
  if (selectIsClipPath(node)) fpVisSetClipParents(page->listHead.next, nullptr);
  undoInfoTakePage(info, record->page);
  undoInfoJoin(info, item->bounds);
  fpPageSetModified(page);
  return 0;
}

// A line's nodes with their matrices (kind 0xC001): `count` entries.
int keepMatrices(FPSelect* select, FPUndoRecord* record, VisObj* const* nodes, int32_t count) {
  auto* entries = static_cast<TLNodeMatrix*>(undoAlloc(select, sizeof(TLNodeMatrix) * static_cast<std::size_t>(count)));
  if (!entries) return trvGetError();
  for (int32_t i = 0; i < count; ++i) {
    const VisText* text = fpVisText(nodes[i]);
    const FPCharString* glyphs = text->glyphs;
    // Only the first glyph's place is kept, which is enough for the single-glyph nodes that
    // putMatricesBack restores exactly.
    entries[i] = {nodes[i], text->textMatrix, text->charSpacing, text->wordSpacing,
                  glyphs && glyphs->count > 0 ? glyphs->entries[0] : FPCharEntry{}, nodes[i]->quad, text->runQuad,
                  text->kernPlaced};
  }
  record->payload = entries;
  record->count = count;
  return 0;
}

int putMatricesBack(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info) {
  FPPage* page = undoPageOf(select, record);
  const auto* entries = static_cast<const TLNodeMatrix*>(record->payload);
  for (int32_t i = 0; i < record->count; ++i) {
    const TLNodeMatrix& e = entries[i];
    VisObj* node = e.node;
    VisText* text = fpVisText(node);
    // Matrix and spacing go back before the glyphs are placed, so that the placing works from the
    // restored values.
    text->textMatrix = e.matrix;
    text->charSpacing = e.charSpacing;
    text->wordSpacing = e.wordSpacing;
    text->kernPlaced = e.kernPlaced;
    FPMatrix start = e.matrix;
    fpTextPlaceGlyphs(node, &start);
    // A glyph placed again lands within rounding of its old place: the
    // old place itself comes back.
    if (text->glyphs && text->glyphs->count == 1) {
      text->glyphs->entries[0] = e.place;
      node->quad = e.quad;
      text->runQuad = e.runQuad;
      // The bounding box is not among the saved values; it is derived again from the restored
      // quad, so the two agree.
      fpQuadBBox(&node->bbox, &node->quad);
    }
    undoInfoJoin(info, node->bbox);
  }
  undoInfoTakePage(info, record->page);
  if (page) fpPageSetModified(page);
  return 0;
}

// Records that put back what characters are drawn with rather than where.
// Nothing re-flows after some of them (a colour), so the page is marked
// here: a save before the undo or redo must not leave the next save
// writing the page as it was then.
bool putsBackAttributes(uint16_t kind) {
  // Deletes and line matrices are not listed because putBack and putMatricesBack mark the page
  // themselves.
  switch (kind) {
    case kUndoParaProperty:
    case kUndoSpacing:
    case kUndoCharDict:
    case kUndoWordSpacing:
    case kUndoFontSize:
    case kUndoFontCode:
    case kUndoRise:
    case kUndoTextColour: return true;
    default: return false;
  }
}

}  // namespace

// `length` is the payload's size in bytes, except for kUndoLineMatrices, where `payload` is an
// array of node pointers and `length` their number. A result of 0 does not prove that a record was
// made: a null selection, suspended recording and a skipped line end give 0 as well.
int fpTLUndoSave(FPSelect* select, VisObj* node, const void* payload, std::size_t length, int32_t kind,
                 int32_t pageIndex) {
  if (!select || fpSelectUndoIsSuspended(select)) return 0;
  if (!node) return trvSetError(kErrNoSuchObject, "No Vis object array for fpTLUndoSave");
  if ((kind == kUndoNodeDelete || kind == kUndoNodeMove) && isLineEnd(node)) return 0;
  FPUndoRecord* record = undoNewRecord(select, static_cast<uint16_t>(kind), nullptr);
  if (!record) return trvGetError();
  record->node = node;
  record->page = pageIndex;
  auto* item = static_cast<SelectItem*>(undoAlloc(select, sizeof(SelectItem)));
  // Passing the error to undoFinish gives back the record and everything allocated after it, so a
  // failed save leaves nothing on the chain.
  if (!item) return undoFinish(select, record, trvGetError());
  item->node = node;
  item->page = selectPage(select, pageIndex);
  // The bounds are those before the edit; undoing a delete or a move reports them as the changed
  // area.
  item->bounds = selectNodeBox(node);
  if (node->kind == kVisText) item->transform = fpVisText(node)->textMatrix;
  record->items = item;
  // The anchor is found through the node's own `prev` link, so a delete has to be saved while the
  // node is still in the page's list.
  if (kind == kUndoNodeDelete) item->nodeBefore = anchorBefore(node);
  if (kind == kUndoNodeChange) record->savedValue = node->changeId;
  if (kind == kUndoLineMatrices) {
    if (int rc = keepMatrices(select, record, static_cast<VisObj* const*>(payload), static_cast<int32_t>(length)))
      return undoFinish(select, record, rc);
  } else if (payload && length > 0 && kind != kUndoNodeDelete && kind != kUndoNodeChange) {
    record->payload = undoAlloc(select, length);
    if (!record->payload) return undoFinish(select, record, trvGetError());
    std::memcpy(record->payload, payload, length);
  }
  // Drops any error still set by the calls above, so that one found after undoFinish is the push's
  // own.
  trvClearError();
  return undoFinish(select, record, 0);
}

// Sends a record to the undo of its kind. Attribute kinds have their page marked first, and kinds
// without a case of their own go to undoFormatRecord.
int undoTextLayoutRecord(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info) {
  if (putsBackAttributes(record->kind)) fpPageSetModified(undoPageOf(select, record));
  switch (record->kind) {
    case kUndoNodeDelete: return putBack(select, record, info);
    case kUndoNodeChange:
      record->node->changeId = record->savedValue;
      return 0;
    case kUndoParaProperty: return undoParaProperty(select, record, info);
    case kUndoSpacing: return undoSpacing(record, info);
    case kUndoFontUnEmbed: return undoFontUnEmbed(select, record, info);
    case kUndoNodeMove:
      // This only takes the node out of the list and reports its saved bounds; linking a node in
      // at an earlier place is what putBack does for a delete record.
      fpPageUnlinkVis(undoPageOf(select, record), record->node);
      undoInfoJoin(info, record->items->bounds);
      return 0;
    case kUndoCharDict:
      // The payload is read as one whole FPObj, so the saver must have passed exactly that.
      record->node->tag = *static_cast<const FPObj*>(record->payload);
      return 0;
    case kUndoLineMatrices: return putMatricesBack(select, record, info);
    case kUndoTextLayout: return fpTLUndoLayoutRecord(select, record, info);
    case kUndoDecoration: return undoDecoration(select, record, info);
    default: return undoFormatRecord(select, record, info);
  }
}
