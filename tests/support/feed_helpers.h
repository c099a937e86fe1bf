#pragma once
// Small helpers for tests that read through feeds.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/filters/feed.h"
#include "core/filters/feed_raii.h"
#include "core/objects/object.h"
#include "support/file_io.h"
#include "support/test_paths.h"

namespace folvo::test {

using Bytes = std::vector<uint8_t>;

inline Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

inline Bytes readBytes(const std::filesystem::path& path) { return bytesOf(readFile(path)); }

// The bytes of tests/fixtures/codecs/`name`.
inline Bytes codecFixtureBytes(const std::string& name) { return readBytes(fixture("codecs/" + name)); }

inline void writeBytes(const std::filesystem::path& path, const Bytes& bytes) {
  writeFile(path, std::string(bytes.begin(), bytes.end()));
}

// A heap FPSTRING holding `bytes`, freed with free().
inline FPSTRING* heapString(const Bytes& bytes) {
  auto* s = static_cast<FPSTRING*>(std::malloc(offsetof(FPSTRING, bytes) + bytes.size() + 1));
  s->isHex = 0;
  s->length = static_cast<uint32_t>(bytes.size());
  if (!bytes.empty()) std::memcpy(s->bytes, bytes.data(), bytes.size());
  return s;
}

// A memory feed that owns a copy of `bytes`.
inline FPFeed* memFeed(const Bytes& bytes) { return fpMemFeedCreate(heapString(bytes), 1); }

// Everything the feed delivers byte by byte, at most `cap` bytes (a feed that
// does not end shows as exactly `cap` bytes).
inline Bytes readByGetc(FPFeed* feed, size_t cap = 1 << 24) {
  Bytes out;
  for (int c; out.size() < cap && (c = fpFeedGetc(feed)) >= 0;) out.push_back(static_cast<uint8_t>(c));
  return out;
}

// Everything the feed delivers through reads of `block` bytes, at most `cap`.
inline Bytes readByBlocks(FPFeed* feed, long block, size_t cap = 1 << 24) {
  Bytes out;
  std::vector<uint8_t> buffer(block);
  while (out.size() < cap) {
    long n = fpFeedRead(feed, buffer.data(), block);
    if (n <= 0) break;
    out.insert(out.end(), buffer.begin(), buffer.begin() + n);
  }
  return out;
}

}  // namespace folvo::test
