#include "doc/content/parse_seams_internal.h"
#include "doc/content/text_run_hooks.h"

namespace {

DocTextRunHooks gTextRunHooks = {};

}  // namespace

void fpDocSetTextRunHooks(const DocTextRunHooks* hooks) { gTextRunHooks = hooks ? *hooks : DocTextRunHooks{}; }

int parseSeamSplitTextRuns(FPPage* page) {
  return gTextRunHooks.splitAtMarkers ? gTextRunHooks.splitAtMarkers(page) : 0;
}

int parseSeamJoinTextRuns(FPPage* page) { return gTextRunHooks.joinRuns ? gTextRunHooks.joinRuns(page) : 0; }
