#pragma once
// Named-value targets: a macro of one name that writes a fixed text or a
// counter as "%02d"; with one argument n it writes the counter plus n.
#include <cstdint>

#include "export/macro/srep.h"

struct BasicSrep {
  char* name;         // owned
  char16_t* value;    // owned; null: the counter is written
  int32_t* counter;   // not owned; lives as long as the target
};

// A named-value target (outputMapFlag 1) answering exactly `name`, writing
// `value` (copied; null: the counter). Null with error 4 "Basic Srep".
SrepTarget* basicSrepCreate(const char* name, int32_t* counter, const char16_t* value);

// The same without a value text: the target writes the counter.
SrepTarget* basicSrepTargetCreate(const char* name, int32_t* counter);
