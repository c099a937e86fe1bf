/*
 * Keeps a stack of batches, each a list of lines whose paragraphs owe a re-flow, and lays each
 * such paragraph out once when its batch finishes. Owed and settled lines touch the innermost
 * batch; while no batch stands, both calls do nothing.
 */
#include "edit/layout/reflow_batch.h"

#include <algorithm>

#include "edit/layout/lines.h"
#include "edit/layout/story_reflow.h"

namespace {

struct BatchState {
  std::vector<TLine*> owed;
};

// The batches standing, innermost last (the engine runs on one thread).
std::vector<BatchState>& batches() {
  static std::vector<BatchState> stack;
  return stack;
}

}  // namespace

TLReflowBatch::TLReflowBatch() { batches().emplace_back(); }

TLReflowBatch::~TLReflowBatch() {
  if (!finished_) finish();
}

int TLReflowBatch::finish() {
  finished_ = true;
  // The batch leaves the stack before the first re-flow, so a line owed while these run goes to
  // the enclosing batch, if there is one.
  std::vector<TLine*> owed = std::move(batches().back().owed);
  batches().pop_back();
  // One re-flow per paragraph: a later line of a paragraph already laid
  // out owes nothing more.
  std::vector<TLine*> done;
  int rc = 0;
  for (TLine* line : owed) {
    TLine* first = fpTLParaFirstLine(line);
    if (std::find(done.begin(), done.end(), first) != done.end()) continue;
    done.push_back(first);
    line->changed = 1;
    // An error does not end the loop: the first one is kept and the remaining paragraphs are still
    // laid out.
    if (int r = fpTLReflowParagraphOf(line, nullptr, nullptr); r && !rc) rc = r;
  }
  return rc;
}

bool tlReflowBatched() { return !batches().empty(); }

void tlReflowOwed(TLine* line) {
  if (batches().empty() || !line) return;
  std::vector<TLine*>& owed = batches().back().owed;
  if (std::find(owed.begin(), owed.end(), line) == owed.end()) owed.push_back(line);
}

void tlReflowSettled(TLine* const* lines, std::size_t count) {
  if (batches().empty()) return;
  std::vector<TLine*>& owed = batches().back().owed;
  for (std::size_t i = 0; i < count; ++i) owed.erase(std::remove(owed.begin(), owed.end(), lines[i]), owed.end());
}
