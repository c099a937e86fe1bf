#include "export/sinks/nozzle_write.h"

#include "core/text/istr_convert.h"
#include "export/base/free_deleter_internal.h"

int trvNozzleWrite(Nozzle* sink, const char16_t* text) { return sink->writeText(sink, text); }

int trvNozzleWriteC(Nozzle* sink, const char* text) {
  UnitsPtr wide(istrdupc(text ? text : ""));
  return wide ? trvNozzleWrite(sink, wide.get()) : -1;
}

void trvNozzleClose(Nozzle* sink) {
  if (sink) sink->close(sink);
}
