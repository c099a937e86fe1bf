/*
 * Makes a heap-allocated sink that stores no output: texts are only measured, characters go to
 * trvTrace, and the close callback frees the record, which must not be used afterwards.
 */
#include <cstdlib>

#include "core/base/alloc.h"
#include "core/base/nozzle.h"
#include "core/base/trace.h"

namespace {

int nullWriteText(Nozzle*, const char16_t* text) {
  int length = 0;
  while (text && text[length]) ++length;
  // Units before the terminator, so "abc" gives 3; a null text gives 0.
  return length;
}

int nullWriteChar(Nozzle*, int c) { return trvTrace("%c", c); }

void nullClose(Nozzle* sink) { std::free(sink); }

}  // namespace

Nozzle* trvNullNozzleCreate(uint32_t exclusive) {
  auto* sink = static_cast<Nozzle*>(trvMalloc(sizeof(Nozzle), "Null Nozzle"));
  if (!sink) return nullptr;
  *sink = Nozzle{.kind = kNozzleNull,
                 .exclusive = exclusive,
                 .count = 0,
                 .writeText = nullWriteText,
                 .writeChar = nullWriteChar,
                 .close = nullClose};
  return sink;
}
