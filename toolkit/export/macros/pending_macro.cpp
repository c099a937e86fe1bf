/*
 * Binds each given name to one shared expander, which puts the matched name in a message and
 * returns trvServiceMissing's result without touching the output buffer.
 */
#include "export/macros/pending_macro.h"

#include <cstdio>

#include "core/ravlin/ravlin_layers.h"
#include "export/macros/named_macro.h"

namespace {

int notBuilt(const NamedMacro* macro, char16_t**, char16_t*, int, char16_t**) {
  char what[kSrepTargetNameSize + 16];
  // The matched name is printed by its length; snprintf cuts it if it exceeds the buffer.
  std::snprintf(what, sizeof what, "The macro %.*s", macro->matchedLength, macro->matched);
  return trvServiceMissing(what);
}

}  // namespace

SrepTarget* pendingTargetCreate(const char* names, int outputMapFlag) {
  return namedTargetCreate(names, notBuilt, outputMapFlag);
}

void addPendingTargets(Srep* srep, std::initializer_list<const char*> targets, int outputMapFlag) {
  for (const char* names : targets) addNamedTarget(srep, names, notBuilt, outputMapFlag);
}
