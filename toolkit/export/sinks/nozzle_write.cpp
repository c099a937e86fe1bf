/*
 * Dispatches through the callbacks stored in the sink; 8-bit text is first widened into a
 * temporary copy, freed on return.
 */
#include "export/sinks/nozzle_write.h"

#include "core/base/scoped_free.h"
#include "core/text/istr_convert.h"

int trvNozzleWrite(Nozzle* sink, const char16_t* text) { return sink->writeText(sink, text); }

int trvNozzleWriteC(Nozzle* sink, const char* text) {
  ScopedFree<char16_t> wide(istrdupc(text ? text : ""));
  return wide ? trvNozzleWrite(sink, wide.get()) : -1;
}

void trvNozzleClose(Nozzle* sink) {
  if (sink) sink->close(sink);
}
