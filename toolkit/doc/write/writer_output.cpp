// The writer record and its text output: the 80-column line, direct output,
// and the block that collects file output before it is written.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/base/alloc.h"
#include "core/base/atomic_file.h"
#include "core/base/buffer.h"
#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "doc/write/writer.h"
#include "doc/write/writer_internal.h"

namespace {

// Collects PDF text in a line of fewer than 80 characters and passes it on to a memory buffer or,
// through a 256 KB block, to a temporary file. All output goes through fpWriterWrite, which also
// advances the offset used for the cross-reference; text still in the line is not counted yet.
// Direct output skips the line, so fpWriterFlush must come first to keep the order. The first
// output failure stays in `writeError` and later output is dropped, which lets callers print
// without checking and learn of it at fpWriterCommit. fpWriterClose ends every writer, committed
// or not.
constexpr std::size_t kBlockSize = 256 * 1024;
constexpr std::size_t kChainBlockSize = 16 * 1024;
constexpr const char* kTag = "Serialisation info";

void recordWriteError(SerialisationInfo* writer, int failure) {
  if (!writer->writeError) writer->writeError = trvSetError(kErrWriteFailed, "Write failed: %s", std::strerror(failure));
}

void flushBlock(SerialisationInfo* writer) {
  if (writer->blockLength && !writer->writeError &&
      std::fwrite(writer->block, 1, writer->blockLength, writer->file->stream) != writer->blockLength)
    recordWriteError(writer, errno);
  // Emptied even after a failure: fpWriterWrite copies into the block without a further check and
  // relies on the room.
  writer->blockLength = 0;
}

// A path that names a folder is refused before a temporary file is made
// beside it; a missing folder is made.
int prepareTarget(const char* path) {
  // The overload with an error code doesn't throw, and a path that doesn't exist yet simply counts
  // as no folder.
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored))
    return trvSetError(kErrOpenFailed, "'%s', reason: %s", path, std::strerror(EISDIR));
  // "a/b/out.pdf" asks for "a/b"; a bare "out.pdf" has no parent, so nothing is made.
  std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? 0 : trvMakePath(folder.c_str(), 1);
}

// On failure, what was already made stays in the record, and fpWriterOpen releases it through
// fpWriterClose.
int openOutput(SerialisationInfo* writer, const char* path) {
  if (!path) return (writer->buffer = trvBufferCreate()) ? 0 : trvGetError();
  if (int rc = prepareTarget(path)) return rc;
  writer->block = static_cast<char*>(trvMalloc(kBlockSize, kTag));
  if (!writer->block) return trvGetError();
  int failure = 0;
  writer->file = trvAtomicFileCreate(path, &failure);
  if (failure) return trvSetError(kErrOpenFailed, "'%s', reason: %s", path, std::strerror(failure));
  return writer->file ? 0 : trvGetError();
}

}  // namespace

void fpWriterWrite(SerialisationInfo* writer, const void* bytes, std::size_t length) {
  if (length == 0) return;
  writer->offset += static_cast<long>(length);
  if (writer->buffer) {
    if (!writer->writeError && trvBufferAdd(writer->buffer, bytes, length) != 0) writer->writeError = trvGetError();
    return;
  }
  // What is in the block must go out before newer bytes. With 262000 bytes held, 500 more would
  // pass 262144, so the block is written first and the 500 start a new one. Data of a whole block
  // or more then goes straight to the file.
  if (writer->blockLength + length > kBlockSize) flushBlock(writer);
  if (length >= kBlockSize) {
    if (!writer->writeError && std::fwrite(bytes, 1, length, writer->file->stream) != length)
      recordWriteError(writer, errno);
    return;
  }
  std::memcpy(writer->block + writer->blockLength, bytes, length);
  writer->blockLength += length;
}

void fpWriterLineAdd(SerialisationInfo* writer, const char* text, std::size_t length) {
  // A text is not split to fit: with 75 characters in the line, 4 more make 79 and stay, while 5
  // would make 80 and start a new line. The added newline becomes part of the output, so callers
  // must pass pieces between which PDF allows white space.
  if (writer->lineLength + length >= kWriterLineWidth) {
    fpWriterWrite(writer, writer->line, static_cast<std::size_t>(writer->lineLength));
    fpWriterWrite(writer, "\n", 1);
    writer->lineLength = 0;
    // Too long for any line, it is written as it is, its own newlines included, and the line stays
    // empty.
    if (length >= kWriterLineWidth) {
      fpWriterWrite(writer, text, length);
      return;
    }
  }
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] != '\n') {
      writer->line[writer->lineLength++] = text[i];
      continue;
    }
    fpWriterWrite(writer, writer->line, static_cast<std::size_t>(writer->lineLength));
    fpWriterWrite(writer, "\n", 1);
    writer->lineLength = 0;
  }
}

SerialisationInfo* fpWriterOpen(const char* path, FPDoc* doc) {
  auto* writer = static_cast<SerialisationInfo*>(trvMalloc(sizeof(SerialisationInfo), kTag));
  if (!writer) return nullptr;
  // The zeros let fpWriterClose run on a half-opened writer.
  std::memset(writer, 0, sizeof *writer);
  writer->doc = doc;
  writer->chain = trvChainCreate(kChainBlockSize);
  writer->streamData = writer->chain ? trvBufferCreate() : nullptr;
  if (!writer->streamData || openOutput(writer, path) != 0) {
    fpWriterClose(writer);
    return nullptr;
  }
  return writer;
}

int fpWriterCommit(SerialisationInfo* writer) {
  fpWriterFlush(writer, 0);
  if (!writer->file) return writer->writeError;
  flushBlock(writer);
  if (writer->writeError) return writer->writeError;
  TRVAtomicFile* file = writer->file;
  // The atomic file is handed to the commit, so fpWriterClose must no longer see it, whatever the
  // commit returns.
  writer->file = nullptr;
  writer->committed = 1;
  return trvAtomicFileCommit(file);
}

void fpWriterClose(SerialisationInfo* writer) {
  if (!writer) return;
  trvAtomicFileAbort(writer->file);
  trvBufferFree(writer->buffer);
  trvBufferFree(writer->references);
  trvBufferFree(writer->streamData);
  trvChainFree(writer->chain);
  std::free(writer->block);
  std::free(writer->entries);
  std::free(writer);
}

void fpWriterPrint(SerialisationInfo* writer, const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  int length = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (length < 0) return;
  if (static_cast<std::size_t>(length) < sizeof text) {
    fpWriterLineAdd(writer, text, static_cast<std::size_t>(length));
    return;
  }
  // vsnprintf returned the full length without the terminator, so 256 characters or more are
  // formatted again on the heap; the first pass used up `args`, which must be started anew.
  std::string longText(static_cast<std::size_t>(length) + 1, '\0');
  va_start(args, format);
  std::vsnprintf(longText.data(), longText.size(), format, args);
  va_end(args);
  fpWriterLineAdd(writer, longText.data(), static_cast<std::size_t>(length));
}

void fpWriterPrintReal(SerialisationInfo* writer, double value) {
  char text[400];
  if (!std::isfinite(value)) value = 0;
  // A float widened to double would print its rounding noise: 0.1f would come out as
  // 0.10000000149011612. When the value is exactly a float, the shortest float form, 0.1, is used
  // instead.
  const auto single = static_cast<float>(value);
  // Two bytes are held back for the ".0" added below, as when 5 becomes "5.0".
  auto result = static_cast<double>(single) == value
                    ? std::to_chars(text, text + sizeof text - 2, single, std::chars_format::fixed)
                    : std::to_chars(text, text + sizeof text - 2, value, std::chars_format::fixed);
  char* end = result.ptr;
  // A real stays a real when it is read back.
  if (!std::memchr(text, '.', static_cast<std::size_t>(end - text))) {
    *end++ = '.';
    *end++ = '0';
  }
  fpWriterLineAdd(writer, text, static_cast<std::size_t>(end - text));
}

// Without `newline`, later text carries on in the same output line, though the column count starts
// again at 0.
void fpWriterFlush(SerialisationInfo* writer, int newline) {
  if (writer->lineLength > 0) fpWriterWrite(writer, writer->line, static_cast<std::size_t>(writer->lineLength));
  writer->lineLength = 0;
  if (newline) fpWriterWrite(writer, "\n", 1);
}

void fpWriterPutc(SerialisationInfo* writer, int c) {
  char byte = static_cast<char>(c);
  fpWriterWrite(writer, &byte, 1);
}

// Stops at the first zero byte, so binary data needs fpWriterWrite with its length.
void fpWriterPuts(SerialisationInfo* writer, const char* text) { fpWriterWrite(writer, text, std::strlen(text)); }
