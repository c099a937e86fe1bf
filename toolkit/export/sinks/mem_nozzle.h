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

// An exclusive memory sink pushed on the toolkit's sink stack for the
// life of the record, its text taken at the end: what is written meanwhile
// is collected instead of written.
class CollectedOutput {
 public:
  CollectedOutput();
  ~CollectedOutput();
  CollectedOutput(const CollectedOutput&) = delete;
  CollectedOutput& operator=(const CollectedOutput&) = delete;
  // 0 when the sink is pushed, else the error of making or pushing it.
  int code() const { return code_; }
  // A new copy of the text (the caller's) and its length; null with the error.
  char16_t* take(int* length);

 private:
  Nozzle* sink_ = nullptr;
  int code_ = 0;
};
