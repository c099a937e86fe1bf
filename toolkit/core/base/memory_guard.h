#pragma once
// The boundary between the toolkit's plain functions and the standard
// library's containers inside them: a container that cannot grow throws
// std::bad_alloc, which must never leave the toolkit and end the process.
#include <new>

#include "core/base/error_status.h"

// Runs `body` (returning 0 or an error code); a std::bad_alloc thrown inside
// becomes error 4 with `tag` as its message.
template <typename Body>
int trvGuardMemory(const char* tag, Body body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return trvSetError(kErrOutOfMemory, "%s", tag);
  }
}
