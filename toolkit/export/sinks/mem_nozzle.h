#pragma once
// Memory sinks: output collected in a growable buffer, for a caller that
// takes the text afterwards.
#include <cstdint>

#include "core/base/nozzle.h"

struct TRVBuffer;

struct MemNozzle {
  Nozzle common;
  TRVBuffer* buffer;  // owned: the collected UTF-16 text, without terminator
};

// A sink with an empty buffer (freed by its close callback); null with error
// 4 "Mem Nozzle".
Nozzle* trvMemNozzleCreate(uint32_t exclusive);

// A new copy (the caller's) of the text the memory sink collected, with its
// terminator; its length in units goes to `*length`. Null with error 23 "Not
// a memory nozzle" for another kind of sink, or 4.
char16_t* trvMemNozzleGetText(Nozzle* sink, int* length);
