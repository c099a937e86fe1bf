/*
 * A byte buffer that grows by doubling. The appending functions first have makeRoom secure the
 * space, then write at data + length and move the length on, so length never exceeds capacity.
 * Terminating zeros lie past the length and are overwritten by the next append. Growth moves the
 * contents to a new block, which makes earlier pointers into the data invalid.
 */
#include "core/base/buffer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/alloc.h"
#include "core/base/error_status.h"

namespace {

// The base is doubled before use, so the first block holds at least 800 bytes.
constexpr std::size_t kFirstGrowthBase = 400;
constexpr const char* kGrowTag = "TRVBuff memory";

bool sizeOverflows() {
  trvSetError(kErrOutOfMemory, "%s", kGrowTag);
  return false;
}

// Makes `count` + `extra` bytes free after the length, doubling the capacity
// as often as needed. On failure error 4 "TRVBuff memory" and the buffer is
// left as it was.
bool makeRoom(TRVBuffer* buffer, std::size_t count, std::size_t extra) {
  if (count > SIZE_MAX - extra) return sizeOverflows();
  std::size_t needed = count + extra;
  std::size_t capacity = buffer->capacity;
  // For example, capacity 800 with length 790 leaves 10 bytes free; a need of 22 doubles it once,
  // to 1600.
  while (capacity - buffer->length < needed) {
    std::size_t base = std::max(capacity, kFirstGrowthBase);
    // Checked before doubling, because a wrapped capacity would come out too small.
    if (base > SIZE_MAX / 2) return sizeOverflows();
    capacity = base * 2;
  }
  if (capacity == buffer->capacity) return true;
  char* data = static_cast<char*>(trvMalloc(capacity, kGrowTag));
  if (!data) return false;
  if (buffer->length) std::memcpy(data, buffer->data, buffer->length);
  // In range, because a new block is made only when at least one more byte was needed than was
  // free.
  data[buffer->length] = '\0';
  std::free(buffer->data);
  buffer->data = data;
  buffer->capacity = capacity;
  return true;
}

}  // namespace

TRVBuffer* trvBufferCreate() {
  auto* buffer = static_cast<TRVBuffer*>(trvMalloc(sizeof(TRVBuffer), "TRVBuffer"));
  if (buffer) *buffer = TRVBuffer{nullptr, 0, 0};
  return buffer;
}

int trvBufferAdd(TRVBuffer* buffer, const void* bytes, std::size_t count) {
  // The two extra bytes hold a zero that ends the contents as 8-bit or 16-bit text; they are not
  // counted in the length.
  if (!makeRoom(buffer, count, 2)) return kErrOutOfMemory;
  if (count) std::memcpy(buffer->data + buffer->length, bytes, count);
  buffer->length += count;
  buffer->data[buffer->length] = '\0';
  buffer->data[buffer->length + 1] = '\0';
  return 0;
}

int trvBufferAddStr(TRVBuffer* buffer, const char* text) {
  return trvBufferAdd(buffer, text, std::strlen(text));
}

int trvBufferAddIstr(TRVBuffer* buffer, const char16_t* text) {
  return trvBufferAdd(buffer, text, std::char_traits<char16_t>::length(text) * sizeof(char16_t));
}

// Unlike trvBufferAdd, writes no terminator after the unit.
int trvBufferAddChar(TRVBuffer* buffer, char16_t unit) {
  if (!makeRoom(buffer, sizeof unit, 0)) return kErrOutOfMemory;
  std::memcpy(buffer->data + buffer->length, &unit, sizeof unit);
  buffer->length += sizeof unit;
  return 0;
}

int trvBufferAddPtr(TRVBuffer* buffer, void* pointer) {
  std::size_t length = buffer->length;
  // Rounds the length down to a whole number of pointers, so the buffer can be read as a pointer
  // array. With 8-byte pointers a length of 13 becomes 8, and the 5 odd bytes are overwritten.
  buffer->length = length / sizeof pointer * sizeof pointer;
  if (!makeRoom(buffer, sizeof pointer, 0)) {
    // Puts back the unrounded length, so a failed call changes nothing.
    buffer->length = length;
    return trvSetError(kErrOutOfMemory, "TRVBuffer expand");
  }
  std::memcpy(buffer->data + buffer->length, &pointer, sizeof pointer);
  buffer->length += sizeof pointer;
  return 0;
}

// The bytes count as contents at once, though unset; the caller must fill them before another
// append can move the block.
void* trvBufferReserve(TRVBuffer* buffer, std::size_t count) {
  if (!makeRoom(buffer, count, 1)) return nullptr;
  char* start = buffer->data + buffer->length;
  buffer->length += count;
  return start;
}

// Keeps the block and its capacity for the next contents.
void trvBufferReset(TRVBuffer* buffer) { buffer->length = 0; }

char* trvBufferDupStr(const TRVBuffer* buffer, std::size_t* length) {
  // Two zero bytes even for an empty buffer: the copy may be read as 16-bit text.
  char* copy = static_cast<char*>(trvMalloc(buffer->length + 2, "trvBufferDupStr"));
  if (!copy) return nullptr;
  if (buffer->length) std::memcpy(copy, buffer->data, buffer->length);
  copy[buffer->length] = '\0';
  copy[buffer->length + 1] = '\0';
  if (length) *length = buffer->length;
  return copy;
}

void trvBufferFree(TRVBuffer* buffer) {
  if (!buffer) return;
  std::free(buffer->data);
  std::free(buffer);
}
