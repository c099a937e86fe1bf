// The text of written content: numbers in fixed notation in any locale,
// names escaped, values through the object writer.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/objects/object.h"
#include "core/base/error_status.h"
#include "doc/write/content_write.h"
#include "doc/write/writer.h"

namespace {

constexpr std::size_t kWriteBlock = 64 * 1024;

}  // namespace

void cwFlush(ContentWriter* w) {
  if (!w->writeFailed && !w->pending.empty() &&
      std::fwrite(w->pending.data(), 1, w->pending.size(), w->file) != w->pending.size())
    w->writeFailed = true;
  w->pending.clear();
}

void cwBytes(ContentWriter* w, const void* bytes, std::size_t length) {
  if (w->writeFailed || length == 0) return;
  w->pending.append(static_cast<const char*>(bytes), length);
  if (w->pending.size() >= kWriteBlock) cwFlush(w);
}

void cwText(ContentWriter* w, std::string_view text) { cwBytes(w, text.data(), text.size()); }

namespace {

// A whole number at or beyond the 32-bit limits keeps a point: a reader
// takes digits alone for an integer, which would wrap. `digits` has room
// for one more byte.
std::size_t keepReal(char* digits, std::size_t length, double value) {
  if (std::fabs(value) < INT32_MAX || std::memchr(digits, '.', length)) return length;
  digits[length] = '.';
  return length + 1;
}

// The shortest fixed text of `value` rounded to `decimals` places, in
// `digits` (400 bytes hold any double); its length.
std::size_t fixedText(char* digits, double value, int decimals) {
  if (!std::isfinite(value)) value = 0;
  auto result = std::to_chars(digits, digits + 399, value, std::chars_format::fixed, decimals);
  std::size_t length = static_cast<std::size_t>(result.ptr - digits);
  // No trailing zeros, no point without decimals, and no sign on a value
  // that rounds to zero.
  if (std::memchr(digits, '.', length)) {
    while (digits[length - 1] == '0') --length;
    if (digits[length - 1] == '.') --length;
  }
  if (length == 2 && digits[0] == '-' && digits[1] == '0') {
    digits[0] = '0';
    length = 1;
  }
  return keepReal(digits, length, value);
}

// The shortest fixed text that reads back as `value`, in `digits` (60
// bytes hold any float); its length.
std::size_t exactText(char* digits, float value) {
  if (!std::isfinite(value) || value == 0) value = 0;  // no "-0" either
  auto result = std::to_chars(digits, digits + 59, value, std::chars_format::fixed);
  return keepReal(digits, static_cast<std::size_t>(result.ptr - digits), value);
}

constexpr int kMatrixDecimals = 4;
// A matrix that scales by less than 1 keeps five significant digits of its
// scale, down to this many places: a glyph's advance is its width times
// that scale, and along a string of glyphs with no number between them a
// scale of 0.00987 written as 0.0099 moved the last glyphs of a long line
// by its 0.3%.
constexpr int kMostScaleDecimals = 9;

// The places of `m`'s scale and turn (a to d); its offsets keep four.
int scaleDecimals(const FPMatrix& m) {
  const double largest = std::max({std::fabs(m.a), std::fabs(m.b), std::fabs(m.c), std::fabs(m.d)});
  if (!(largest > 0) || largest >= 1 || !std::isfinite(largest)) return kMatrixDecimals;
  const int extra = -static_cast<int>(std::floor(std::log10(largest)));
  return std::min(kMatrixDecimals + extra, kMostScaleDecimals);
}

void matrix(ContentWriter* w, const FPMatrix* m, const char* op, bool exact) {
  cwText(w, "\n");
  const float values[6] = {m->a, m->b, m->c, m->d, m->e, m->f};
  const int decimals = scaleDecimals(*m);
  for (int i = 0; i < 6; ++i) {
    if (i) cwText(w, " ");
    char digits[60];
    if (exact) {
      cwBytes(w, digits, exactText(digits, values[i]));
    } else {
      cwNumber(w, values[i], i < 4 ? decimals : kMatrixDecimals);
    }
  }
  cwText(w, " ");
  cwText(w, op);
}

}  // namespace

std::string cwFixed(double value, int decimals) {
  char digits[400];
  return std::string(digits, fixedText(digits, value, decimals));
}

int cwPlacesUnder(int places, double scale) {
  return scale > 1 ? places + static_cast<int>(std::ceil(std::log10(scale))) : places;
}

double cwAsWritten(double value, int decimals) {
  char digits[400];
  const std::size_t length = fixedText(digits, value, decimals);
  double read = 0;
  std::from_chars(digits, digits + length, read);
  return read;
}

FPMatrix cwMatrixAsWritten(const FPMatrix& m) {
  const int decimals = scaleDecimals(m);
  auto scale = [decimals](float v) { return static_cast<float>(cwAsWritten(v, decimals)); };
  auto offset = [](float v) { return static_cast<float>(cwAsWritten(v, kMatrixDecimals)); };
  return {scale(m.a), scale(m.b), scale(m.c), scale(m.d), offset(m.e), offset(m.f)};
}

void cwNumber(ContentWriter* w, double value, int decimals) {
  char digits[400];
  cwBytes(w, digits, fixedText(digits, value, decimals));
}

void cwInteger(ContentWriter* w, long value) {
  char digits[24];
  auto result = std::to_chars(digits, digits + sizeof digits, value);
  cwBytes(w, digits, static_cast<std::size_t>(result.ptr - digits));
}

void cwString(ContentWriter* w, const FPSTRING* string) {
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  if (string->isHex) {
    text += '<';
    for (uint32_t i = 0; i < string->length; ++i) {
      text += kHex[string->bytes[i] >> 4];
      text += kHex[string->bytes[i] & 15];
    }
    text += '>';
  } else {
    text += '(';
    for (uint32_t i = 0; i < string->length; ++i) {
      const unsigned char c = string->bytes[i];
      if (c == '(' || c == ')' || c == '\\') {
        text += '\\';
        text += static_cast<char>(c);
      } else if (c < 32 || c >= 127) {
        const char octal[4] = {'\\', static_cast<char>('0' + (c >> 6)), static_cast<char>('0' + ((c >> 3) & 7)),
                               static_cast<char>('0' + (c & 7))};
        text.append(octal, 4);
      } else {
        text += static_cast<char>(c);
      }
    }
    text += ')';
  }
  cwText(w, text);
}

void cwName(ContentWriter* w, const char* name) { cwText(w, fpNameEscape(name)); }

int cwValue(ContentWriter* w, const FPObj* value) {
  std::size_t length = 0;
  char* text = fpObjSerialise(w->doc, value, 0, &length);
  if (!text) return trvGetError() ? trvGetError() : trvSetError(kErrOutOfMemory, "content value");
  cwBytes(w, text, length);
  std::free(text);
  return 0;
}

void cwMatrix(ContentWriter* w, const FPMatrix* m, const char* op) { matrix(w, m, op, false); }

void cwMatrixExact(ContentWriter* w, const FPMatrix* m, const char* op) { matrix(w, m, op, true); }
