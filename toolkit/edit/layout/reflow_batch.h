#pragma once
// A group undo re-flows each paragraph it changes once: while a batch
// stands, undoing a typed or deleted character marks its paragraph instead
// of re-flowing the story (once per record, as the single record is undone
// on its own); when the batch ends each marked paragraph is laid out once,
// but none that a snapshot of the same group put back as it stood.
#include <vector>

#include "edit/layout/tline.h"

class TLReflowBatch {
 public:
  TLReflowBatch();
  ~TLReflowBatch();
  TLReflowBatch(const TLReflowBatch&) = delete;
  TLReflowBatch& operator=(const TLReflowBatch&) = delete;

  // The re-flows owed, each paragraph once: 0 or the first error.
  int finish();

 private:
  bool finished_ = false;
};

// Whether a batch stands.
bool tlReflowBatched();
// The line's paragraph owes a re-flow to the standing batch.
void tlReflowOwed(TLine* line);
// The lines were put back as they stood: they owe nothing.
void tlReflowSettled(TLine* const* lines, std::size_t count);
