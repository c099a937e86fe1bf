/*
 * Lends out the context's per-slot scratch buffers, creating each on first use and keeping it for
 * later requests until all are freed together.
 */
#include "render/raster/raster_scratch.h"

#include <cstdint>

#include "core/base/error_status.h"
#include "render/context/rend_struct.h"

void* renderScratch(RendStruct* context, RasterScratchSlot slot, std::size_t count, std::size_t size,
                    const char* tag) {
  // A reference, so that a buffer created here is stored in the context.
  TRVBuffer*& buffer = context->scratch[slot];
  if (!buffer && !(buffer = trvBufferCreate())) {
    trvSetError(kErrOutOfMemory, "%s", tag);
    return nullptr;
  }
  trvBufferReset(buffer);
  // A count that would overflow the size is more memory than there is.
  if (size != 0 && count > SIZE_MAX / 2 / size) {
    trvSetError(kErrOutOfMemory, "%s", tag);
    return nullptr;
  }
  void* room = trvBufferReserve(buffer, count * size);
  if (!room) trvSetError(kErrOutOfMemory, "%s", tag);
  return room;
}

void renderScratchFree(RendStruct* context) {
  for (TRVBuffer*& buffer : context->scratch) {
    trvBufferFree(buffer);
    // Cleared so that a later request creates a new buffer instead of using a freed one.
    buffer = nullptr;
  }
}
