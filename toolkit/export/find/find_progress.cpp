// The search's progress report and its spinner.
#include <chrono>
#include <cstdio>

#include "export/find/find.h"
#include "export/find/find_internal.h"

namespace {

// Tells the caller which page is about to be searched and passes on its wish to cancel, turning a
// spinner by elapsed time.
constexpr long long kSpinMillis = 333;
constexpr char kSpinner[] = {'|', '/', '-', '\\'};

long long nowMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void trvFindSetCallback(TRVFind* find, TRVFindProgress progress, void* userData) {
  find->progress = progress;
  find->progressData = userData;
}

bool findReportProgress(TRVFind* find, int32_t page) {
  if (!find->progress) return true;
  const long long now = nowMillis();
  // Quick pages share a spinner character; it moves on only after more than 333 ms.
  if (now - find->spunAt > kSpinMillis) {
    find->spinner = (find->spinner + 1) % 4;
    find->spunAt = now;
  }
  char text[48];
  std::snprintf(text, sizeof text, "Searching page %d...%c", page + 1, kSpinner[find->spinner]);
  // The flag stays set until trvFindReset clears it, so one non-zero answer ends the whole search.
  if (find->progress(text, find->progressData) != 0) find->cancelled = true;
  return !find->cancelled;
}
