#pragma once
// Writing to one output sink, whatever its kind.
#include "core/base/nozzle.h"

// The sink's write-text callback: the count written, or -1.
int trvNozzleWrite(Nozzle* sink, const char16_t* text);

// The 8-bit text widened and written: the count written, or -1 (error 4 when
// the wide copy cannot be made).
int trvNozzleWriteC(Nozzle* sink, const char* text);

// The sink's close callback (which frees it); null is ignored.
void trvNozzleClose(Nozzle* sink);
