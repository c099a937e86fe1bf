// Font programs into memory: a whole font file, or a font stream decoded once
// into one block that grows as the bytes arrive and stops where the reader
// can use no more.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/base/work_counter.h"
#include "core/filters/stream.h"
#include "fonts/sfnt/tt_reader.h"

namespace {

constexpr uint32_t kFirstBlock = 65536;

int tooLarge() { return trvSetError(kErrLimitCheck, "Font program over %u bytes", kFontProgramMaxSize); }

// The bytes of a program as they arrive, in one heap block of the toolkit's
// allocator that at least doubles when it grows.
class ProgramBytes {
 public:
  ~ProgramBytes() { std::free(data_); }
  ProgramBytes() = default;
  ProgramBytes(const ProgramBytes&) = delete;
  ProgramBytes& operator=(const ProgramBytes&) = delete;

  // Makes room for `more` bytes after those held. 0 or error 4.
  int reserve(uint32_t more) {
    if (more <= capacity_ - size_) return 0;
    uint64_t wanted = std::max<uint64_t>({uint64_t{size_} + more, uint64_t{capacity_} * 2, kFirstBlock});
    auto capacity = static_cast<uint32_t>(std::min<uint64_t>(wanted, kFontProgramMaxSize));
    auto* grown = static_cast<uint8_t*>(trvMalloc(capacity, "Font program"));
    if (!grown) return kErrOutOfMemory;
    if (size_) std::memcpy(grown, data_, size_);
    std::free(data_);
    data_ = grown;
    capacity_ = capacity;
    return 0;
  }

  // Reads from `read` (a function of (buffer, count) giving the bytes read,
  // 0 or less at the end) until `total` bytes are held or the data ends.
  template <typename Read>
  int fill(uint32_t total, Read read) {
    while (size_ < total && !ended_) {
      uint32_t piece = std::min<uint32_t>(total - size_, kFirstBlock);
      if (int rc = reserve(piece)) return rc;
      long got = read(data_ + size_, piece);
      if (got <= 0) {
        ended_ = true;
        break;
      }
      size_ += static_cast<uint32_t>(got);
      trvWorkAdd(static_cast<uint64_t>(got));
    }
    return 0;
  }

  const uint8_t* data() const { return data_; }
  uint32_t size() const { return size_; }
  bool ended() const { return ended_; }

  // The bytes in a block of `chain` (the heap block itself, handed over,
  // for a null chain), their count in `*size`.
  uint8_t* take(TRVChain* chain, uint32_t* size) {
    *size = size_;
    if (chain) return static_cast<uint8_t*>(trvChainAllocCopy(chain, data_, size_));
    uint8_t* block = data_;
    data_ = nullptr;
    return block;
  }

 private:
  uint8_t* data_ = nullptr;
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;
  bool ended_ = false;
};

// A reader over the stream's data.
auto streamReader(FPStream* stream) {
  return [stream](uint8_t* to, uint32_t count) { return fpStreamRead(stream, to, static_cast<long>(count)); };
}

// Reads into `bytes` through `read` up to `limit` bytes: with `past` the
// data may go on beyond it (error 28 when it does, else it is left unread).
template <typename Read>
int readUpTo(ProgramBytes* bytes, Read read, uint32_t limit, bool past) {
  if (int rc = bytes->fill(limit, read)) return rc;
  if (past && bytes->size() == limit && limit == kFontProgramMaxSize) {
    uint8_t probe = 0;
    if (read(&probe, 1) > 0) return tooLarge();
  }
  return 0;
}

uint8_t* finish(ProgramBytes* bytes, TRVChain* chain, uint32_t* size) {
  if (bytes->size() == 0) {
    trvSetError(kErrParsing, "Empty font program");
    return nullptr;
  }
  return bytes->take(chain, size);
}

uint32_t bigEndian(const uint8_t* p, int count) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | p[i];
  return value;
}

// The bytes a TrueType program can use, from its table directory (which
// `bytes` holds): the end of its last table. 0 when the directory says
// nothing of its extent (a collection): then all of it is read.
uint64_t directoryExtent(const uint8_t* bytes, uint32_t numTables) {
  uint64_t extent = 12 + 16ull * numTables;
  for (uint32_t k = 0; k < numTables; ++k) {
    const uint8_t* entry = bytes + 12 + 16 * k;
    extent = std::max<uint64_t>(extent, uint64_t{bigEndian(entry + 8, 4)} + bigEndian(entry + 12, 4));
  }
  return extent;
}

// Reads a TrueType program through `read`: the offset table and the
// directory come first; they tell how far the tables reach, and nothing
// past the last table is read. A program that ends inside its directory is
// left to the directory's reader; a collection is read whole.
template <typename Read>
int readTrueType(ProgramBytes* bytes, Read read) {
  int rc = readUpTo(bytes, read, 12, false);
  uint64_t extent = kFontProgramMaxSize;
  if (rc == 0 && bytes->size() == 12 && bigEndian(bytes->data(), 4) != 0x74746366) {  // "ttcf": read whole
    const uint32_t directoryEnd = 12 + 16 * bigEndian(bytes->data() + 4, 2);
    rc = readUpTo(bytes, read, directoryEnd, false);
    if (rc == 0 && bytes->size() == directoryEnd) {
      extent = std::min<uint64_t>(directoryExtent(bytes->data(), (directoryEnd - 12) / 16), kFontProgramMaxSize);
      // The size is known: the block is taken at once at that size.
      if (extent < kFontProgramMaxSize) rc = bytes->reserve(static_cast<uint32_t>(extent) - bytes->size());
    }
  }
  if (rc == 0 && !bytes->ended())
    rc = readUpTo(bytes, read, static_cast<uint32_t>(extent), extent == kFontProgramMaxSize);
  return rc;
}

// The file at `path` read through `load` (a function of the bytes and a
// reader), in a block from `chain`.
template <typename Load>
uint8_t* loadFile(const char* path, TRVChain* chain, uint32_t* size, Load load) {
  *size = 0;
  if (!path) {
    trvSetError(kErrBadFilename, "No font file name");
    return nullptr;
  }
  FILE* file = std::fopen(path, "rb");
  if (!file) {
    trvSetError(kErrOpenFailed, "'%s': %s", path, std::strerror(errno));
    return nullptr;
  }
  ProgramBytes bytes;
  const int rc =
      load(&bytes, [&](uint8_t* to, uint32_t count) { return static_cast<long>(std::fread(to, 1, count, file)); });
  std::fclose(file);
  if (rc != 0) return nullptr;
  if (bytes.size() == 0) {
    trvSetError(kErrParsing, "Empty font file '%s'", path);
    return nullptr;
  }
  return bytes.take(chain, size);
}

}  // namespace

uint8_t* fpFontFileLoad(const char* path, TRVChain* chain, uint32_t* size) {
  return loadFile(path, chain, size, [](ProgramBytes* bytes, auto read) {
    return readUpTo(bytes, read, kFontProgramMaxSize, true);
  });
}

uint8_t* fpTTFileLoad(const char* path, TRVChain* chain, uint32_t* size) {
  return loadFile(path, chain, size, [](ProgramBytes* bytes, auto read) { return readTrueType(bytes, read); });
}

uint8_t* fpFontStreamLoad(FPStream* stream, TRVChain* chain, uint32_t* size) {
  return fpFontStreamLoadUpTo(stream, chain, kFontProgramMaxSize, size);
}

uint8_t* fpFontStreamLoadUpTo(FPStream* stream, TRVChain* chain, uint32_t limit, uint32_t* size) {
  *size = 0;
  limit = std::min(limit, kFontProgramMaxSize);
  if (fpStreamReset(stream) != 0) return nullptr;
  ProgramBytes bytes;
  int rc = readUpTo(&bytes, streamReader(stream), limit, true);
  fpStreamClose(stream);
  return rc == 0 ? finish(&bytes, chain, size) : nullptr;
}

uint8_t* fpTTStreamLoad(FPStream* stream, TRVChain* chain, uint32_t* size) {
  *size = 0;
  if (fpStreamReset(stream) != 0) return nullptr;
  ProgramBytes bytes;
  int rc = readTrueType(&bytes, streamReader(stream));
  fpStreamClose(stream);
  return rc == 0 ? finish(&bytes, chain, size) : nullptr;
}
