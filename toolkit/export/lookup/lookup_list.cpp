// Reading lookup-list files.
#include "export/lookup/lookup_list.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/buffer.h"
#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "core/base/sort.h"
#include "core/text/char_class.h"

namespace {

bool isKeyEnd(char16_t c) { return c == 0 || c == ':'; }

// Keys compared case-insensitively; the shorter of two equal starts first.
int compareKeys(const void* a, const void* b) {
  const char16_t* left = *static_cast<char16_t* const*>(a);
  const char16_t* right = *static_cast<char16_t* const*>(b);
  for (;; ++left, ++right) {
    // The end of a key counts as 0, below any character: "cat:x" sorts before "cattle" and equals
    // "Cat". The binary search of the list depends on this order.
    const int l = isKeyEnd(*left) ? 0 : toLowerChar(*left);
    const int r = isKeyEnd(*right) ? 0 : toLowerChar(*right);
    if (l != r || l == 0) return l - r;
  }
}

bool keyHoldsSlash(const char16_t* line) {
  for (; !isKeyEnd(*line); ++line)
    if (*line == '/') return true;
  return false;
}

int noMemory(const char* path) { return trvSetError(kErrOutOfMemory, "Not enough memory for lookup list %s", path); }

// The whole file, or null with the error set.
TRVBuffer* readWhole(const char* path) {
  FILE* file = trvFopen(path, "rb");
  if (!file) {
    trvSetError(kErrOpenFailed, "Failed to open %s - %s", path, std::strerror(errno));
    return nullptr;
  }
  TRVBuffer* bytes = trvBufferCreate();
  char piece[8192];
  std::size_t got = 0;
  // A failed append frees the buffer and sets it to null, which ends the loop and is reported as
  // lack of memory after the file is closed.
  while (bytes && (got = std::fread(piece, 1, sizeof piece, file)) > 0)
    if (trvBufferAdd(bytes, piece, got) != 0) {
      trvBufferFree(bytes);
      bytes = nullptr;
    }
  // The stream's error flag must be read before the file is closed. It tells a failed read from
  // the plain end of the file, since both end the loop.
  const bool failed = bytes && std::ferror(file);
  trvFclose(file);
  if (!bytes) noMemory(path);
  if (failed) {
    trvSetError(kErrReadFailed, "Failed to read %s - %s", path, std::strerror(errno));
    trvBufferFree(bytes);
    return nullptr;
  }
  return bytes;
}

// The lines of `bytes` widened into `text`, each one terminated; the
// count of lines, which go into `lines` when it is not null.
int32_t splitLines(const TRVBuffer* bytes, char16_t* text, char16_t** lines) {
  int32_t count = 0;
  bool lineStart = true;
  char16_t* at = text;
  for (std::size_t i = 0; i < bytes->length; ++i) {
    // Without the unsigned type, bytes from 0x80 up could turn negative and be skipped as control
    // characters at a line start.
    const auto byte = static_cast<unsigned char>(bytes->data[i]);
    // This also swallows the LF of a CR LF pair: "a", CR, LF, CR, LF, "b" gives two lines, as
    // everything between the first CR and "b" is skipped.
    if (lineStart && byte < 0x20) continue;
    if (byte == '\r' || byte == '\n') {
      *at++ = 0;
      lineStart = true;
      continue;
    }
    if (lineStart && lines) lines[count] = at;
    if (lineStart) ++count;
    lineStart = false;
    *at++ = byte;
  }
  *at = 0;
  return count;
}

}  // namespace

LookupList* lookupListRead(const char* path) {
  TRVBuffer* bytes = readWhole(path);
  if (!bytes) return nullptr;
  auto* list = static_cast<LookupList*>(trvMalloc(sizeof(LookupList), "Lookup struct"));
  if (list) *list = LookupList{};
  // Each byte gives at most one unit, a line end becoming a terminator, so the file's length plus
  // one for the final terminator is enough.
  if (list) list->text = static_cast<char16_t*>(trvMalloc((bytes->length + 1) * sizeof(char16_t), "lookup list"));
  if (list && list->text) {
    // The first pass counts the lines so that the pointer array can be sized; the second writes
    // the same text again and stores where each line starts.
    list->count = splitLines(bytes, list->text, nullptr);
    list->lines = static_cast<char16_t**>(trvMalloc((list->count + 1) * sizeof(char16_t*), "lookup list"));
  }
  // The list starts out zeroed, so a null `lines` also covers a failed text allocation, and
  // freeing a half-built list works.
  if (!list || !list->lines) {
    trvBufferFree(bytes);
    lookupListFree(list);
    noMemory(path);
    return nullptr;
  }
  splitLines(bytes, list->text, list->lines);
  trvBufferFree(bytes);
  // Only the key part is looked at, so a '/' in a replacement does not count; the first key with
  // one settles it.
  for (int32_t i = 0; i < list->count && !list->slashKeys; ++i) list->slashKeys = keyHoldsSlash(list->lines[i]);
  return list;
}

LookupList* lookupListLoad(const char* path) {
  LookupList* list = lookupListRead(path);
  // Only the pointers move; the lines stay where they are in `text`.
  if (list) shellSort(list->lines, list->count, sizeof(char16_t*), compareKeys);
  return list;
}

void lookupListFree(LookupList* list) {
  if (!list) return;
  std::free(list->lines);
  std::free(list->text);
  std::free(list);
}
