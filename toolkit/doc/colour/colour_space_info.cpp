// Space records shared by the colours set in one space.
#include <cstddef>
#include <cstring>
#include <string>

#include "core/base/error_status.h"
#include "doc/colour/colour_cache_internal.h"
#include "doc/colour/colour_space.h"

namespace {

// The record's fields end at resKind with nothing between them, so its bytes
// up to there say all it holds.
constexpr std::size_t kInfoBytes = offsetof(FPColourSpaceInfo, resKind) + 1;
// Padding before resKind would hold undefined bytes, and the byte comparison and the cache key
// below would then tell equal records apart.
static_assert(offsetof(FPColourSpaceInfo, resKind) ==
                  offsetof(FPColourSpaceInfo, whitePoint) + sizeof(FPColourSpaceInfo::whitePoint),
              "space record fields must lie without gaps");

bool isEmpty(const FPColourSpaceInfo& info) {
  static const FPColourSpaceInfo kEmpty = {};
  return std::memcmp(&info, &kEmpty, kInfoBytes) == 0;
}

// Copies the bytes up to resKind and leaves the padding behind it zero from the memset. Null, with
// the error set, when the chain gives no memory.
FPColourSpaceInfo* copyInto(TRVChain* chain, const FPColourSpaceInfo& info) {
  auto* record = static_cast<FPColourSpaceInfo*>(trvChainAllocr(chain, sizeof(FPColourSpaceInfo)));
  if (!record) {
    trvSetError(kErrOutOfMemory, "colour space record");
    return nullptr;
  }
  std::memset(record, 0, sizeof(FPColourSpaceInfo));
  std::memcpy(record, &info, kInfoBytes);
  return record;
}

}  // namespace

// An empty `info` takes no memory: the colour gets a null pointer, which fpColourInfo reads back
// as an all-zero record.
int fpColourSetInfoIn(TRVChain* chain, FPColour* colour, const FPColourSpaceInfo& info) {
  if (isEmpty(info)) {
    colour->spaceInfo = nullptr;
    return 0;
  }
  const FPColourSpaceInfo* record = copyInto(chain, info);
  if (!record) return trvGetError();
  colour->spaceInfo = record;
  return 0;
}

int fpColourSetInfo(FPPage* page, FPColour* colour, const FPColourSpaceInfo& info) {
  ColourCache* cache = fpColourCacheOf(page);
  if (!cache || isEmpty(info)) return fpColourSetInfoIn(page->chain, colour, info);
  // The key is the raw bytes, so pointers count by address and floats by bit pattern: two spaces
  // share a record only when they point to the same base, tint and names, not merely to equal
  // ones.
  std::string key(reinterpret_cast<const char*>(&info), kInfoBytes);
  if (auto found = cache->infos.find(key); found != cache->infos.end()) {
    colour->spaceInfo = found->second;
    return 0;
  }
  const FPColourSpaceInfo* record = copyInto(page->chain, info);
  if (!record) return trvGetError();
  // The cache keeps only the pointer; the record itself belongs to the page's chain.
  cache->infos.emplace(std::move(key), record);
  colour->spaceInfo = record;
  return 0;
}
