/*
 * Collects the codes a TrueType font's character map covers, from its segments or, lacking those,
 * from its code table, and returns them as a plain heap array. A vector gathers them first, so the
 * array is allocated once at its exact size.
 */
#include "fonts/list/font_mappable.h"

#include <cstring>
#include <vector>

#include "core/base/alloc.h"

namespace {

std::vector<uint16_t> mappedCodes(const TTTables& tt) {
  std::vector<uint16_t> codes;
  if (tt.segmentCount > 0 && tt.startCodes && tt.endCodes) {
    // The 32-bit counter lets a segment ending at 0xFFFF finish; a 16-bit one would wrap to 0.
    for (int32_t s = 0; s < tt.segmentCount && s < tt.segmentsRead; ++s)
      for (uint32_t code = tt.startCodes[s]; code <= tt.endCodes[s]; ++code)
        codes.push_back(static_cast<uint16_t>(code));
    return codes;
  }
  for (int32_t code = 0; tt.codeTable && code < tt.codeTableSize && code <= 0xFFFF; ++code)
    if (tt.codeTable[code] != 0 && tt.codeTable[code] != 0xFFFF) codes.push_back(static_cast<uint16_t>(code));
  return codes;
}

}  // namespace

uint16_t* fpFontEditGetTrueTypeMappableChars(const RawFont* raw, int32_t* count) {
  *count = 0;
  const std::vector<uint16_t> codes = mappedCodes(raw->tt);
  if (codes.empty()) return nullptr;
  auto* out = static_cast<uint16_t*>(trvMalloc(codes.size() * sizeof(uint16_t), "fpFontEditGetTrueTypeMappableChars"));
  if (!out) return nullptr;
  std::memcpy(out, codes.data(), codes.size() * sizeof(uint16_t));
  *count = static_cast<int32_t>(codes.size());
  return out;
}
