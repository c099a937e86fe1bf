// Font programs into memory: a whole font file, or a font stream decoded once.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/filters/stream.h"
#include "fonts/sfnt/tt_reader.h"

namespace {

constexpr long kReadPiece = 65536;

int tooLarge() { return trvSetError(kErrLimitCheck, "Font program over %u bytes", kFontProgramMaxSize); }

uint8_t* toChain(const std::vector<uint8_t>& bytes, TRVChain* chain, uint32_t* size) {
  auto* block = static_cast<uint8_t*>(trvChainAllocCopy(chain, bytes.data(), bytes.size()));
  if (block) *size = static_cast<uint32_t>(bytes.size());
  return block;
}

}  // namespace

uint8_t* fpFontFileLoad(const char* path, TRVChain* chain, uint32_t* size) {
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
  std::vector<uint8_t> bytes;
  uint8_t piece[kReadPiece];
  bool over = false;
  for (std::size_t n; !over && (n = std::fread(piece, 1, sizeof piece, file)) > 0;) {
    over = bytes.size() + n > kFontProgramMaxSize;
    if (!over) bytes.insert(bytes.end(), piece, piece + n);
  }
  std::fclose(file);
  if (over) {
    tooLarge();
    return nullptr;
  }
  if (bytes.empty()) {
    trvSetError(kErrParsing, "Empty font file '%s'", path);
    return nullptr;
  }
  return toChain(bytes, chain, size);
}

uint8_t* fpFontStreamLoad(FPStream* stream, TRVChain* chain, uint32_t* size) {
  *size = 0;
  if (fpStreamReset(stream) != 0) return nullptr;
  std::vector<uint8_t> bytes;
  uint8_t piece[kReadPiece];
  bool over = false;
  for (long n; !over && (n = fpStreamRead(stream, piece, kReadPiece)) > 0;) {
    over = bytes.size() + static_cast<std::size_t>(n) > kFontProgramMaxSize;
    if (!over) bytes.insert(bytes.end(), piece, piece + n);
  }
  fpStreamClose(stream);
  if (over) {
    tooLarge();
    return nullptr;
  }
  if (bytes.empty()) {
    trvSetError(kErrParsing, "Empty font program");
    return nullptr;
  }
  return toChain(bytes, chain, size);
}
