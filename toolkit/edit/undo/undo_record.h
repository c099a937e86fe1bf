#pragma once
// Undo records, group marks and the result of one undo step. Records and
// their payloads live in the selection's undo chain, in stack order; the
// page lists of page rotations and resizes are heap arrays the record owns
// until an undo hands them to its FPUndoInfo.
#include <cstdint>

#include "core/geometry/geometry_types.h"
#include "doc/colour/colour_record.h"
#include "edit/select/select_record.h"

// Graphic record kinds; text-layout kinds have the top bit set.
enum UndoKind : uint16_t {
  kUndoMove = 1,  // also "align"
  kUndoRotate = 2,
  kUndoScale = 3,
  kUndoHide = 4,
  kUndoShowAll = 5,
  kUndoGroup = 6,
  kUndoUngroup = 7,
  kUndoBringToFront = 8,
  kUndoSendToBack = 9,
  kUndoDelete = 10,
  kUndoPaste = 11,
  kUndoInsertImage = 12,
  kUndoFromClipMask = 13,
  kUndoToClipMask = 14,
  kUndoDeleteClipMask = 16,
  kUndoFillColour = 17,
  kUndoStrokeColour = 18,
  kUndoRemoveFill = 19,
  kUndoRemoveStroke = 20,
  kUndoBegin = 21,
  kUndoEnd = 22,
  kUndoLock = 23,
  kUndoUnlock = 24,
  kUndoClipMemberMove = 36,
  kUndoAddToClip = 37,
  kUndoRemoveFromClip = 38,
  kUndoClipParent = 39,
  kUndoRotatePage = 40,
  kUndoResizeContent = 41,
  kUndoAddObject = 44,
  kUndoLineWidth = 45,
  kUndoPlacePdf = 46,
  kUndoResizePage = 47,
  kUndoAppState = 48,  // a state the application keeps (app_state_undo.h)
  kUndoPageContent = 49,  // a page's content as its dictionary named it (fpSelectUndoSavePageContent)
};

constexpr uint16_t kUndoTextLayoutBit = 0x8000;

inline bool undoIsTextLayout(uint16_t kind) { return (kind & kUndoTextLayoutBit) != 0; }

struct FPUndoRecord {
  uint16_t kind;           // UndoKind, or a text-layout kind
  int32_t count;           // used by text-layout kinds
  const char* label;       // static text naming the edit
  int16_t savedValue;      // used by text-layout kinds
  SelectItem* items;       // copies of items, chained through next
  VisObj* node;            // the node the record is about
  VisObj* nodeBefore;      // what preceded it when it was saved
  void* payload;           // by kind: a mark, a page list, a clip parent, text-layout data
  int32_t page;            // page index; a begin mark's caller value
  uint32_t step;           // the undo state it makes, numbered when first pushed
  FPColour fill;           // used by text-layout kinds
  FPColour stroke;
};

// The payload of the group marks (kinds 21 and 22).
struct FPUndoMark {
  int32_t level;
  const char* label;
};

// A text selection to restore after an undo.
struct TLine;
struct UndoTextSelection {
  TLine* startLine;
  VisObj* startChar;
  VisObj* endChar;
};

// The result of one undo step (tag "fpSelectUndo:FPUndoInfo"), freed with
// fpUndoInfoFree.
struct FPUndoInfo {
  FPRect changedRect;     // page space, upright view space after fpSelectUndoStep
  FPRect secondRect;      // another area to redraw; all zero when none
  int32_t page;           // index of the page changed; -1 when none
  int32_t value;          // the caller value of the undone group's outermost begin mark
  uint8_t textSelectionCleared;
  uint8_t wholePage;      // redraw the whole page
  uint8_t galleyChanged;
  uint8_t pagesChanged;   // the page list holds pages whose size or rotation changed
  uint8_t textEdit;
  UndoTextSelection textSelection;
  int32_t* pageList;      // heap, owned by the info
  int32_t pageCount;
};
