#pragma once
// The document's selection object, the entry to editing: the selected nodes,
// the undo stack and a chain that holds the undo records. The editing
// engine builds selecting, grouping and undoing on it; the document model
// needs the record, its undo entries and its change counter.
#include <cstddef>
#include <cstdint>

#include "core/objects/document_record.h"

struct VisObj;

constexpr std::size_t kSelectChainBlockSize = 64 * 1024;

// Undo entry kinds recorded by the document model.
constexpr int32_t kUndoNodeDelete = 0x800A;
constexpr int32_t kUndoNodeChange = 0x8021;

// One selected node and its page.
struct FPSelectItem {
  VisObj* node;
  FPPage* page;
};

// One undo entry: what was saved of a node before a change, newest first.
struct FPUndoRecord {
  int32_t kind;
  int32_t pageIndex;
  VisObj* node;
  void* data;         // a copy in the selection's chain, or null
  std::size_t size;
  FPUndoRecord* next;
};

struct FPSelect {
  FPDoc* doc;
  TRVBuffer* items;    // FPSelectItem records
  FPUndoRecord* undo;  // newest first
  int32_t undoCount;
  TRVChain* chain;     // undo records and their data
  uint32_t changeCount;  // changes made to the document; the autosave compares it
};

// The selection object of `doc`, empty, owned by the document (fpSelectFree).
// Null with error 4 when memory runs out.
FPSelect* fpSelectCreate(FPDoc* doc);

// Clears the selection and frees its buffers, undo records, chain and the
// record. Null is ignored.
void fpSelectFree(FPSelect* select);

// Empties the selection; null is ignored.
void fpSelectClear(FPSelect* select);

// Discards every undo entry; null is ignored.
void fpSelectUndoClear(FPSelect* select);

// Records an undo entry of `kind` for `node` on page `pageIndex`, keeping a
// copy of `size` bytes of `data` (none when data is null or size 0) in the
// selection's chain. 0 (also for a null selection, which records nothing),
// or 4 when the chain cannot grow.
int fpTLUndoSave(FPSelect* select, VisObj* node, const void* data, std::size_t size, int32_t kind,
                 int32_t pageIndex);
