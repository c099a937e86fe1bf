#pragma once
// The selection object, one per open document and the entry to every
// graphic edit: the selected items, the known groups and clip groups of the
// pages, the clipboard list and the undo stack. Plain records; the calls of
// select.h, select_query.h and undo.h keep them consistent.
#include <cstdint>

#include "core/base/buffer.h"
#include "core/base/chain.h"
#include "doc/colour/colour_record.h"
#include "doc/page/page_record.h"

constexpr std::size_t kSelectUndoChainBlockSize = 64 * 1024;

// SelectItem::kind.
constexpr int32_t kSelectItemPlain = 0;      // a plain item or a group
constexpr int32_t kSelectItemClipGroup = 1;  // a clipping mask's run

// One selected display node, or a group of items. Live items are heap
// blocks; the copies an undo record holds live in the undo chain.
struct SelectItem {
  VisObj* node;            // null for a group or clip group
  FPPage* page;
  SelectItem* next;        // next top-level item of its list, or next member
  SelectItem* firstChild;  // first member of a group or clip group
  FPRect bounds;           // a group's by the group-bounds rule; a copy's its node's box
  uint8_t selectedMark;    // taken into the selection by this operation already
  int32_t kind;            // kSelectItemPlain or kSelectItemClipGroup
  // What an undo copy or clipboard item saved of its node.
  VisObj* savedClipParent;
  int32_t savedSeqNo;
  VisObj* nodeBefore;      // where the node goes back; null on ordinary items
  int16_t savedPaintCode;  // a path's paint code, a text's render mode
  FPColour savedFill;
  FPColour savedStroke;
  float savedLineWidth;    // a path's or text's line width, page units
  float savedSetLineWidth; // a path's width as its graphics state set it
  FPMatrix transform;      // the last transform recorded for the item
  float lineScale;         // and the factor it scaled line widths by
  uint8_t holdsPage;       // the item keeps a reference to its page
};

struct SelectIndex;

struct FPSelect {
  FPDoc* doc;
  TRVBuffer* selected;     // SelectItem* slots; an empty slot is null
  int32_t count;           // slots in use
  SelectItem* clipboard;   // the copied objects, or null
  TRVChain* clipboardChain; // the clipboard's node copies, or null
  SelectItem* items;       // the item list: selected top-level items and every known group
  TRVBuffer* undo;         // FPUndoRecord* slots, undoCapacity of them
  TRVChain* undoChain;     // every undo record and its payload, in stack order
  int32_t undoTop;         // records on the stack
  int32_t undoCapacity;
  int32_t markLevel;       // open undo groups
  int32_t suspended;       // undo suspension count
  TRVBuffer* redo;         // the redo stack: the inverse groups of the steps undone, newest on top
  TRVChain* redoChain;     // every redo record and its payload, in stack order
  int32_t redoTop;
  int32_t redoCapacity;
  uint8_t replaying;       // an undo or redo step runs: its pushes are not new edits
  uint8_t inverseLost;     // a record of the running step has no inverse
  uint32_t changeCount;    // moved by every push and pop; the autosave compares it
  // Undo states: each record is numbered once, when first pushed; an empty
  // stack is in the state of its floor, renumbered when the stack is dropped
  // whole. A state is the number of the stack's top (undoStep).
  uint32_t stepCounter;
  uint32_t undoFloor;
  uint32_t redoFloor;
  uint32_t stepBase;       // the undo state the running edit or undo step began from
  int32_t sameDrawing;     // UndoSameDrawing scopes held
  int32_t snapshotLayout;  // UndoSnapshotLayout scopes held
  SelectIndex* index;      // lookups of the item list and array, made on first need
};
