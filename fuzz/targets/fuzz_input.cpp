#include "fuzz_input.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/base/engine.h"
#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/text/pdf_string.h"
#include "edit/engine/edit_engine.h"

namespace folvo::fuzz {

namespace {

constexpr int kMixedSteps = 1 << 16;

using Bytes = std::vector<uint8_t>;

Bytes readAllByGetc(FPFeed* feed) {
  Bytes out;
  for (int c; static_cast<long>(out.size()) < kReadCap && (c = fpFeedGetc(feed)) >= 0;)
    out.push_back(static_cast<uint8_t>(c));
  return out;
}

Bytes readAllByBlocks(FPFeed* feed, long block, long cap = kReadCap) {
  Bytes out;
  Bytes buffer(static_cast<size_t>(block));
  while (static_cast<long>(out.size()) < cap) {
    long n = fpFeedRead(feed, buffer.data(), block);
    if (n <= 0) break;
    if (n > block) checkFailed("a read gave more bytes than asked for");
    out.insert(out.end(), buffer.begin(), buffer.begin() + n);
  }
  if (static_cast<long>(out.size()) > cap) out.resize(static_cast<size_t>(cap));
  return out;
}

// A feed must deliver the same bytes however it is read, and again after a reset.
void expectPrefix(const Bytes& part, const Bytes& whole) {
  if (part.size() > whole.size() || !std::equal(part.begin(), part.end(), whole.begin()))
    checkFailed("a second pass after a reset began differently");
}

// Random calls of every generic operation, in an order fixed by the seed.
void readMixed(FPFeed* feed, uint32_t seed) {
  uint8_t buffer[97];
  long taken = 0;
  int ends = 0;
  int last = -1;
  for (int step = 0; step < kMixedSteps && taken < kReadCap && ends < 4; ++step) {
    seed = seed * 1103515245u + 12345u;
    uint32_t pick = seed >> 16;
    switch (pick % 9) {
      case 0: case 1: case 2: case 3:
        last = fpFeedGetc(feed);
        if (last < 0) ++ends;
        taken += last >= 0;
        break;
      case 4:
        fpFeedUngetc(feed, last);
        break;
      case 5: {
        long n = fpFeedRead(feed, buffer, static_cast<long>(1 + (pick >> 4) % sizeof buffer));
        if (n <= 0) ++ends;
        taken += n > 0 ? n : 0;
        break;
      }
      case 6: {
        static const int kOrigins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
        fpFeedSeek(feed, static_cast<long>((pick >> 4) % 129) - 64, kOrigins[(pick >> 11) % 3]);
        break;
      }
      case 7:
        fpFeedTell(feed);
        fpFeedEof(feed);
        break;
      default:
        if ((pick >> 4) % 16 == 0) fpFeedReset(feed);
        break;
    }
  }
}

}  // namespace

void checkFailed(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

bool engineReady() {
  // Every library the targets link adds its parts, as the probe does: a
  // library left out would keep what its documents hold past their close.
  static const int code = fpEditAddEngineParts() == 0 ? fpEngineStart() : trvGetError();
  return code == 0;
}

FPFeed* memFeedOver(const uint8_t* data, size_t size) {
  FPSTRING* string = fpStringCreate(nullptr, data, static_cast<uint32_t>(size));
  if (!string) return nullptr;
  FPFeed* feed = fpMemFeedCreate(string, 1);
  if (!feed) std::free(string);
  return feed;
}

void readFeed(FPFeed* feed, uint8_t style) {
  fpFeedReset(feed);
  switch (style % 3) {
    case 0: {
      Bytes byBytes = readAllByGetc(feed);
      fpFeedReset(feed);
      Bytes byBlocks = readAllByBlocks(feed, (style >> 2) * 37L + 1);
      if (byBytes != byBlocks) checkFailed("byte and block reads gave different bytes");
      break;
    }
    case 1: {
      // Part of the data, then a close and a reset: the second pass starts over.
      Bytes part = readAllByBlocks(feed, 64, (style >> 2) * 16L);
      fpFeedClose(feed);
      fpFeedReset(feed);
      expectPrefix(part, readAllByBlocks(feed, 4096));
      break;
    }
    default:
      readMixed(feed, style);
      break;
  }
}

}  // namespace folvo::fuzz
