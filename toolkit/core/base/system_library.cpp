#include "core/base/system_library.h"

#include <dlfcn.h>

#include <cstdio>

#include "core/base/error_status.h"

SystemLibrary::SystemLibrary(const char* soname, const char* purpose) : soname_(soname), purpose_(purpose) {
  // Every function is bound now: a library that turns out to lack one fails
  // here, with its name, rather than at a later call.
  handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* reason = dlerror();
    std::snprintf(failure_, sizeof failure_, "%s", reason && *reason ? reason : "not found");
  }
}

void* SystemLibrary::symbol(const char* name) {
  if (!handle_) return nullptr;
  void* found = dlsym(handle_, name);
  if (!found && complete()) std::snprintf(failure_, sizeof failure_, "it has no function %s", name);
  return found;
}

int SystemLibrary::reportFailure() const {
  return trvSetError(kErrNotAvailable, "%s need %s, which could not be loaded: %s", purpose_, soname_, failure_);
}
