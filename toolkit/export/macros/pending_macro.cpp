#include "export/macros/pending_macro.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/ravlin/ravlin_layers.h"

namespace {

struct PendingMacro {
  const char* names;    // "NAME|OTHER"
  const char* matched;  // the name last matched, within `names`
  int matchedLength;
};

// `name` equals the `size` bytes at `candidate`, exactly.
bool sameName(const char16_t* name, const char* candidate, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i)
    if (name[i] != static_cast<unsigned char>(candidate[i])) return false;
  return name[size] == 0;
}

int pendingMatch(const char16_t* name, void* data) {
  auto* pending = static_cast<PendingMacro*>(data);
  for (const char* at = pending->names;;) {
    const std::size_t size = std::strcspn(at, "|");
    if (sameName(name, at, size)) {
      pending->matched = at;
      pending->matchedLength = static_cast<int>(size);
      return 1;
    }
    if (!at[size]) return 0;
    at += size + 1;
  }
}

int notBuilt(void* data) {
  const auto* pending = static_cast<PendingMacro*>(data);
  char what[kSrepTargetNameSize + 16];
  std::snprintf(what, sizeof what, "The macro %.*s", pending->matchedLength, pending->matched);
  return trvServiceMissing(what);
}

int pendingExpand0(char16_t**, char16_t*, void* data) { return notBuilt(data); }

int pendingExpandN(char16_t**, char16_t*, int, char16_t**, void* data) { return notBuilt(data); }

}  // namespace

SrepTarget* pendingTargetCreate(const char* names, int outputMapFlag) {
  auto* pending = static_cast<PendingMacro*>(trvMalloc(sizeof(PendingMacro), "CreatTarget"));
  if (!pending) return nullptr;
  *pending = PendingMacro{names, names, static_cast<int>(std::strcspn(names, "|"))};
  SrepTarget* target = srepTargetCreate(pendingMatch, pendingExpand0, pendingExpandN, pending);
  if (!target) {
    std::free(pending);
    return nullptr;
  }
  target->outputMapFlag = outputMapFlag;
  return target;
}

void addPendingTargets(Srep* srep, std::initializer_list<const char*> targets, int outputMapFlag) {
  for (const char* names : targets)
    if (SrepTarget* target = pendingTargetCreate(names, outputMapFlag)) srepAddTarget(srep, target);
}
