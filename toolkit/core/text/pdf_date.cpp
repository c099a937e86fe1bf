/*
 * Writes the local clock as a PDF date text and turns such texts into display text through
 * strftime. Formatting first requires fourteen digits, then cuts them at fixed offsets into a
 * broken-down time; a text that fails the test is passed on as it stands. Both outcomes end in the
 * same bounded copy, which needs a size of at least 1.
 */
#include "core/text/pdf_date.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <ctime>

#include "core/text/char_class.h"

namespace {

constexpr std::size_t kDateDigits = 14;
constexpr std::size_t kFormattedSize = 200;

bool startsWithDigits(const char* text, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (!text[i] || !isDigitChar(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

// The value of the leading ASCII digits of the `length` bytes at `text`.
int field(const char* text, std::size_t length) {
  int value = 0;
  // The end pointer alone stops the parse: in "20240315" the year call reads 2024 although more
  // digits follow directly.
  std::from_chars(text, text + length, value);
  return value;
}

void copyCut(char* dst, std::size_t size, const char* text) {
  std::size_t length = std::min(std::strlen(text), size - 1);
  std::memcpy(dst, text, length);
  dst[length] = '\0';
}

}  // namespace

const char* pdfDateNow() {
  static char buffer[24];
  std::time_t now = std::time(nullptr);
  std::tm local;
  localtime_r(&now, &local);
  std::strftime(buffer, sizeof buffer, "D:%Y%m%d%H%M%S", &local);
  return buffer;
}

void pdfDateFormat(char* dst, std::size_t size, const char* format, const char* date) {
  if (!dst || !format || size == 0) return;
  if (!date) date = "";
  if (std::strncmp(date, "D:", 2) == 0) date += 2;
  if (!startsWithDigits(date, kDateDigits)) {
    copyCut(dst, size, date);
    return;
  }
  std::tm time = {};
  time.tm_year = field(date, 4) - 1900;
  time.tm_mon = field(date + 4, 2) - 1;
  time.tm_mday = field(date + 6, 2);
  time.tm_hour = field(date + 8, 2);
  time.tm_min = field(date + 10, 2);
  time.tm_sec = field(date + 12, 2);
  time.tm_isdst = -1;
  // Fills in the weekday and day of the year, which formats such as %A and %j read, and carries
  // fields that are out of range: 30 February 2023 becomes 2 March.
  std::mktime(&time);
  char formatted[kFormattedSize];
  // A zero return leaves the buffer's contents unspecified, so it is emptied before the copy reads
  // it.
  if (std::strftime(formatted, sizeof formatted, format, &time) == 0) formatted[0] = '\0';
  copyCut(dst, size, formatted);
}
