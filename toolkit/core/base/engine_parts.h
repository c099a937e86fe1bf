#pragma once
// How the libraries above core join the engine: each adds its parts before
// the engine's first start. A part is a static const record of the library
// that owns it: operator rows for the interpreter's table and hooks for the
// engine's start and stop, the freeing of a document record and the tags of
// marked content; a slot left empty is passed over. Core never names what is
// above it; it walks the parts.
#include "core/objects/object.h"
#include "core/parser/operator_table.h"

struct FPEnginePart {
  // Rows added to the operator table at every first start.
  const FPOperator* operators = nullptr;
  int operatorCount = 0;
  // At the engine's first start, after the operator table and the name arena,
  // in the order the parts were added: 0, or an error code with nothing kept.
  int (*start)() = nullptr;
  // At the last stop, and when a later part's start failed; in the reverse
  // order. Runs only after this part's start succeeded.
  void (*stop)() = nullptr;
  // Frees the part's own fields of a document record, in the reverse order of
  // the parts, before core frees the record (fpDocFreeRecord).
  void (*freeDocument)(FPDoc* doc) = nullptr;
  // A tag pushed on the document's tag stack (fpTagStackPush): 0 or an error code.
  int (*noteTag)(FPDoc* doc, const FPObj* tag) = nullptr;
  // Core changed the document (its security settings to save): the part
  // that keeps the modified state marks it.
  void (*markModified)(FPDoc* doc) = nullptr;
};

constexpr int kEnginePartCapacity = 16;

// Adds `part` (a record that lives as long as the process) to the engine.
// Adding one already added does nothing. 0; error 27 "Engine parts change
// only while the engine is stopped"; error 28 "Too many engine parts" when
// kEnginePartCapacity parts are there.
int fpEngineAddPart(const FPEnginePart* part);

// Takes `part` out of the engine while it is stopped (a part not added is
// ignored): 0, or error 27 while the engine runs.
int fpEngineRemovePart(const FPEnginePart* part);

// The parts in the order they were added; null past the last.
const FPEnginePart* fpEnginePartAt(int index);

// Runs every part's start: 0, or the first error after the parts already
// started were stopped again.
int fpEnginePartsStart();
// Runs every part's stop, last part first.
void fpEnginePartsStop();
// Runs every part's document hook, last part first.
void fpEnginePartsFreeDocument(FPDoc* doc);
// Runs every part's tag hook: 0, or the first error.
int fpEnginePartsNoteTag(FPDoc* doc, const FPObj* tag);
// Runs every part's modified hook.
void fpEnginePartsMarkModified(FPDoc* doc);
