#pragma once
// Published tables of the Compact Font Format, generated into
// cff_tables_data.cpp by scripts/gen-cff-tables.py.
#include <cstdint>

constexpr int32_t kCFFStandardStringCount = 391;
extern const char* const kCFFStandardStrings[kCFFStandardStringCount];

// The predefined charsets as string IDs by glyph (glyph 0 first).
extern const uint16_t kCFFISOAdobeCharset[];
extern const int32_t kCFFISOAdobeCharsetCount;
extern const uint16_t kCFFExpertCharset[];
extern const int32_t kCFFExpertCharsetCount;
extern const uint16_t kCFFExpertSubsetCharset[];
extern const int32_t kCFFExpertSubsetCharsetCount;
