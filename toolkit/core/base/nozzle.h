#pragma once
// Output sinks. Every text the export writes leaves through a Nozzle: a small
// record with three callbacks that the toolkit keeps on a stack. This is the
// part every kind shares; the kinds' own fields follow it in their records.
#include <cstdint>

enum NozzleKind : uint32_t {
  kNozzleFile = 0,
  kNozzleMemory = 1,
  kNozzleNull = 2,
};

struct Nozzle {
  uint32_t kind;
  // 1: output written to this sink stops here; 0: it also goes to the sink
  // below it on the stack.
  uint32_t exclusive;
  int32_t count;  // output counter kept by the kinds that count
  // Writes a zero-terminated UTF-16 text; the count written, or -1.
  int (*writeText)(Nozzle* sink, const char16_t* text);
  // Writes one character; 1, or -1.
  int (*writeChar)(Nozzle* sink, int c);
  // Flushes, closes and frees the sink.
  void (*close)(Nozzle* sink);
};

// A sink that discards everything (its texts count as written), owned by the
// caller until its close callback frees it. Null with error 4 "Null Nozzle".
Nozzle* trvNullNozzleCreate(uint32_t exclusive);
