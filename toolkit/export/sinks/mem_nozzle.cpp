/*
 * Collects written text in a growable buffer and hands out copies of it. CollectedOutput wraps
 * such a sink for a scope: its constructor makes and pushes the sink, take() copies the text, and
 * the destructor pops it. take() therefore has to be called while the object lives.
 */
#include "export/sinks/mem_nozzle.h"

#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/buffer.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "core/text/istr.h"

namespace {

MemNozzle* memoryOf(Nozzle* sink) { return reinterpret_cast<MemNozzle*>(sink); }

int memWriteText(Nozzle* sink, const char16_t* text) {
  if (trvBufferAddIstr(memoryOf(sink)->buffer, text) != 0) return -1;
  const auto length = static_cast<int>(istrlen(text));
  sink->count += length;
  return length;
}

int memWriteChar(Nozzle* sink, int c) {
  if (trvBufferAddChar(memoryOf(sink)->buffer, static_cast<char16_t>(c)) != 0) return -1;
  ++sink->count;
  return 1;
}

void memClose(Nozzle* sink) {
  trvBufferFree(memoryOf(sink)->buffer);
  std::free(sink);
}

}  // namespace

Nozzle* trvMemNozzleCreate(uint32_t exclusive) {
  auto* memory = static_cast<MemNozzle*>(trvMalloc(sizeof(MemNozzle), "Mem Nozzle"));
  if (!memory) return nullptr;
  *memory = MemNozzle{{kNozzleMemory, exclusive, 0, memWriteText, memWriteChar, memClose}, trvBufferCreate()};
  if (!memory->buffer) {
    std::free(memory);
    trvSetError(kErrOutOfMemory, "Mem Nozzle");
    return nullptr;
  }
  return &memory->common;
}

char16_t* trvMemNozzleGetText(Nozzle* sink, int* length) {
  *length = 0;
  if (!sink || sink->kind != kNozzleMemory) {
    trvSetError(kErrBadNozzle, "Not a memory nozzle");
    return nullptr;
  }
  const TRVBuffer* buffer = memoryOf(sink)->buffer;
  // The buffer counts bytes: 10 bytes are 5 units, and 12 bytes are allocated to hold the
  // terminator.
  const std::size_t units = buffer->length / sizeof(char16_t);
  auto* text = static_cast<char16_t*>(trvMalloc((units + 1) * sizeof(char16_t), "trvMemNozzleGetText"));
  if (!text) return nullptr;
  // With nothing collected the copy is skipped, so the buffer's data pointer is not used.
  if (units) std::memcpy(text, buffer->data, units * sizeof(char16_t));
  text[units] = 0;
  *length = static_cast<int>(units);
  return text;
}

CollectedOutput::CollectedOutput() {
  sink_ = trvMemNozzleCreate(1);
  if (!sink_) {
    // The fallback keeps code_ nonzero, because 0 tells the caller that the sink was pushed.
    code_ = trvGetError() ? trvGetError() : kErrOutOfMemory;
    return;
  }
  if ((code_ = trvNozzlePush(sink_)) != 0) {
    // A sink that was not pushed still belongs to this object; clearing the pointer stops the
    // destructor from popping another one.
    sink_->close(sink_);
    sink_ = nullptr;
  }
}

CollectedOutput::~CollectedOutput() {
  // The pop names no sink, so anything pushed during this object's life must be popped before it
  // ends.
  if (sink_) trvNozzlePop();
}

char16_t* CollectedOutput::take(int* length) {
  *length = 0;
  return sink_ ? trvMemNozzleGetText(sink_, length) : nullptr;
}
