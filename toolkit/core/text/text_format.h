#pragma once
// 8-bit texts rewritten for display or for transfer.
#include <cstddef>

// Size of the static buffer of fontDisplayName; longer names are cut.
constexpr std::size_t kFontDisplayNameSize = 256;

// The font name up to its first comma with a space before each capital that
// follows neither a capital nor '-' ("TimesNewRoman,Bold" gives "Times New
// Roman"). Returns one static buffer, overwritten by the next call.
const char* fontDisplayName(const char* fontName);

// A new copy of `text` for the caller to free, in which each byte below 32 or
// above 126 becomes its two lower-case hex digits. Null for null text, or null
// with error 4 "httpSafe".
char* httpSafe(const char* text);
