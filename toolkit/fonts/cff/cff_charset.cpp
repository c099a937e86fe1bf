// Charsets, Encodings and FDSelects of CFF programs.
#include "fonts/cff/cff_charset_internal.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/objects/array.h"
#include "core/objects/object_access.h"
#include "fonts/cff/cff_index_internal.h"
#include "fonts/cff/cff_tables_internal.h"
#include "fonts/encoding/encoding.h"
#include "fonts/sfnt/tt_bytes_internal.h"

namespace {

constexpr int32_t kISOAdobe = 0, kExpert = 1, kExpertSubset = 2;

// The codes of the predefined Expert encoding in ascending order: each takes
// the glyph of the Expert charset at its place, from glyph 1 on (the two
// published tables list the same string IDs in the same order).
constexpr uint8_t kExpertEncodingCodes[] = {
    32, 33, 34, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58,
    59, 60, 61, 62, 63, 65, 66, 67, 68, 69, 73, 76, 77, 78, 79, 82, 83, 84, 86, 87, 88, 89, 90, 91, 93, 94,
    95, 96, 97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116,
    117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 161, 162, 163, 166, 167, 168, 169, 170, 172, 175, 178,
    179, 182, 183, 184, 188, 189, 190, 191, 192, 193, 194, 195, 196, 197, 200, 201, 202, 203, 204, 205, 206,
    207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219, 220, 221, 222, 223, 224, 225, 226, 227,
    228, 229, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239, 240, 241, 242, 243, 244, 245, 246, 247, 248,
    249, 250, 251, 252, 253, 254, 255,
};
static_assert(std::size(kExpertEncodingCodes) == 165, "one code for each Expert glyph after .notdef");

int fail(void* block, const char* what) {
  std::free(block);
  return cffDamaged(what);
}

}  // namespace

int cffCharsetRead(const uint8_t* data, uint32_t size, int32_t offset, int32_t glyphs, uint16_t** out) {
  auto* charset = static_cast<uint16_t*>(trvMalloc(sizeof(uint16_t) * static_cast<std::size_t>(glyphs), "charsets array"));
  if (!charset) return trvGetError();
  std::memset(charset, 0, sizeof(uint16_t) * static_cast<std::size_t>(glyphs));
  *out = charset;
  if (offset <= kExpertSubset) {
    const uint16_t* table = offset == kExpert ? kCFFExpertCharset : offset == kExpertSubset ? kCFFExpertSubsetCharset : kCFFISOAdobeCharset;
    const int32_t count = offset == kExpert ? kCFFExpertCharsetCount : offset == kExpertSubset ? kCFFExpertSubsetCharsetCount
                                                                                               : kCFFISOAdobeCharsetCount;
    for (int32_t g = 0; g < glyphs && g < count; ++g) charset[g] = table[g];
    return 0;
  }
  TTBytes in = ttBytes(data, size);
  uint32_t format = 0;
  if (ttSeek(&in, static_cast<uint32_t>(offset)) != 0 || cffOffsetsRead(&in, 1, 1, &format) != 0) {
    *out = nullptr;
    return fail(charset, "charset outside the program");
  }
  int32_t glyph = 1;
  while (glyph < glyphs) {
    uint32_t first = 0, left = 0;
    if (format == 0) {
      if (cffOffsetsRead(&in, 1, 2, &first)) break;
    } else if (format == 1 || format == 2) {
      if (cffOffsetsRead(&in, 1, 2, &first) || cffOffsetsRead(&in, 1, format == 1 ? 1 : 2, &left)) break;
      if (int64_t{glyph} + left >= glyphs) break;  // a range past the last glyph
    } else {
      break;
    }
    if (first + left > 0xFFFF) break;
    for (uint32_t k = 0; k <= left && glyph < glyphs; ++k) charset[glyph++] = static_cast<uint16_t>(first + k);
  }
  if (glyph < glyphs) {
    *out = nullptr;
    return fail(charset, "charset");
  }
  return 0;
}

int cffFDSelectRead(const uint8_t* data, uint32_t size, int32_t offset, int32_t glyphs, int32_t fdCount,
                    uint8_t** out) {
  auto* select = static_cast<uint8_t*>(trvMalloc(static_cast<std::size_t>(glyphs), "fdselect array"));
  if (!select) return trvGetError();
  TTBytes in = ttBytes(data, size);
  uint32_t format = 0;
  if (offset < 0 || ttSeek(&in, static_cast<uint32_t>(offset)) != 0 || cffOffsetsRead(&in, 1, 1, &format) != 0)
    return fail(select, "FDSelect outside the program");
  if (format == 0) {
    if (ttRemaining(&in) < static_cast<uint32_t>(glyphs)) return fail(select, "FDSelect cut short");
    std::memcpy(select, in.data + in.pos, static_cast<std::size_t>(glyphs));
  } else if (format == 3) {
    // Glyphs no range covers (some programs start the first range at glyph
    // 1) take the first font dictionary.
    std::memset(select, 0, static_cast<std::size_t>(glyphs));
    uint32_t ranges = 0, first = 0;
    if (cffOffsetsRead(&in, 1, 2, &ranges) != 0 || cffOffsetsRead(&in, 1, 2, &first) != 0 ||
        first >= static_cast<uint32_t>(glyphs) || ranges == 0)
      return fail(select, "FDSelect ranges");
    for (uint32_t r = 0; r < ranges; ++r) {
      uint32_t fd = 0, next = 0;
      if (cffOffsetsRead(&in, 1, 1, &fd) != 0 || cffOffsetsRead(&in, 1, 2, &next) != 0 || next <= first ||
          next > static_cast<uint32_t>(glyphs))
        return fail(select, "FDSelect ranges");
      std::memset(select + first, static_cast<int>(fd), next - first);
      first = next;
    }
  } else {
    return fail(select, "FDSelect format");
  }
  for (int32_t g = 0; g < glyphs; ++g)
    if (select[g] >= fdCount) return fail(select, "FDSelect font dictionary");
  *out = select;
  return 0;
}

int cffEncodingRead(FPDoc* doc, const uint8_t* data, uint32_t size, int32_t offset, const char* const* names,
                    int32_t glyphs, FPArray** out, int32_t* rangeFormat) {
  const char* byCode[256];
  for (int code = 0; code < 256; ++code) {
    const char* standard = offset == 0 ? fpEncodingGlyphName(code, kEncodingStandard) : nullptr;
    byCode[code] = standard ? standard : ".notdef";
  }
  *rangeFormat = 0;
  if (offset == kExpert) {
    for (std::size_t k = 0; k < std::size(kExpertEncodingCodes); ++k)
      byCode[kExpertEncodingCodes[k]] = kCFFStandardStrings[kCFFExpertCharset[k + 1]];
  } else if (offset > kExpert) {
    TTBytes in = ttBytes(data, size);
    uint32_t format = 0, count = 0;
    if (ttSeek(&in, static_cast<uint32_t>(offset)) != 0 || cffOffsetsRead(&in, 1, 1, &format) != 0 ||
        cffOffsetsRead(&in, 1, 1, &count) != 0)
      return cffDamaged("Encoding outside the program");
    int32_t glyph = 1;
    if ((format & 0x7F) == 0) {
      for (uint32_t k = 0; k < count; ++k, ++glyph) {
        uint32_t code = 0;
        if (cffOffsetsRead(&in, 1, 1, &code) != 0) return cffDamaged("Encoding cut short");
        if (glyph < glyphs) byCode[code] = names[glyph];
      }
    } else if ((format & 0x7F) == 1) {
      *rangeFormat = 1;
      for (uint32_t r = 0; r < count; ++r) {
        uint32_t first = 0, left = 0;
        if (cffOffsetsRead(&in, 1, 1, &first) != 0 || cffOffsetsRead(&in, 1, 1, &left) != 0)
          return cffDamaged("Encoding cut short");
        if (first + left > 255) return cffDamaged("Encoding range past code 255");
        for (uint32_t k = 0; k <= left; ++k, ++glyph)
          if (glyph < glyphs) byCode[first + k] = names[glyph];
      }
    } else {
      return cffDamaged("Encoding format");
    }
  }
  FPArray* encoding = fpArrayCreate(doc, 0);
  if (!encoding) return trvGetError();
  for (const char* name : byCode)
    if (int rc = fpArrayAppend(encoding, fpObjName(name))) return rc;
  *out = encoding;
  return 0;
}
