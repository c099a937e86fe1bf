/*
 * Rewrites 8-bit names and texts in a single forward scan that decides byte by byte what to emit.
 * The display name goes into a fixed static buffer and is cut when full, while the transfer form
 * is measured first and then written to a heap block of exactly that size.
 */
#include "core/text/text_format.h"

#include <cstring>

#include "core/base/alloc.h"
#include "core/text/char_class.h"

namespace {

bool isSafe(unsigned char c) { return c >= 32 && c <= 126; }

const char kHexDigits[] = "0123456789abcdef";

}  // namespace

const char* fontDisplayName(const char* fontName) {
  static char buffer[kFontDisplayNameSize];
  std::size_t length = 0;
  unsigned char previous = 0;
  for (const char* p = fontName; *p && *p != ','; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    // The comparison uses the source byte before this one, not the space just written, so a run of
    // capitals stays together: "PDFFont" is unchanged.
    const bool spaced = p != fontName && isUpperChar(c) && !isUpperChar(previous) && previous != '-';
    // A space and its capital are admitted together, so a cut never leaves a trailing space; one
    // byte stays reserved for the terminator.
    if (length + (spaced ? 2 : 1) > kFontDisplayNameSize - 1) break;
    if (spaced) buffer[length++] = ' ';
    buffer[length++] = *p;
    previous = c;
  }
  buffer[length] = '\0';
  return buffer;
}

char* httpSafe(const char* text) {
  if (!text) return nullptr;
  // Starts at 1 for the terminator. This count and the writing loop must share the same test, or
  // the block would not fit.
  std::size_t size = 1;
  for (const char* p = text; *p; ++p) size += isSafe(static_cast<unsigned char>(*p)) ? 1 : 2;
  char* copy = static_cast<char*>(trvMalloc(size, "httpSafe"));
  if (!copy) return nullptr;
  char* out = copy;
  for (const char* p = text; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (isSafe(c)) {
      *out++ = *p;
    } else {
      *out++ = kHexDigits[c >> 4];
      *out++ = kHexDigits[c & 15];
    }
  }
  *out = '\0';
  return copy;
}
