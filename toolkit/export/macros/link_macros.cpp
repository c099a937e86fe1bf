// The link family's targets: NESTING is a named-value target over the
// bookmark nesting counter; the others are not built yet.
#include "export/macro/basic_srep.h"
#include "export/macros/macro_registrars.h"
#include "export/macros/pending_macro.h"

namespace {

int32_t gNesting = 0;

}  // namespace

int32_t* trvNestingCounter() { return &gNesting; }
void bookmarkNestingEnter() { ++gNesting; }
void bookmarkNestingLeave() { --gNesting; }
void bookmarkNestingReset() { gNesting = 0; }

void registerLinkMacros(Srep* srep) {
  addPendingTargets(srep, {"TARGET", "HYPERDEST|IFHYPERDEST", "BOOKMARK_TITLE", "PAGEREF"});
  if (SrepTarget* nesting = basicSrepTargetCreate("NESTING", &gNesting)) srepAddTarget(srep, nesting);
  addPendingTargets(srep, {"RTF_URL|URL"});
}
