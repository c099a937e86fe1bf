/*
 * Runs qpdf through the shell and picks single values out of PDF syntax held as text. The readers
 * that take a key share one path: findKey gives the position just past the key, white space is
 * skipped, and the value found there is read as a string, integer or name. This is a text search,
 * not a parser, so the first whole match of the key wins at whatever nesting depth it stands.
 */
#include "support/pdf_oracle.h"

#include "support/shell.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace folvo::test {
namespace {

// The position of `key` as a whole name (not a prefix of a longer one).
std::size_t findKey(const std::string& text, const std::string& key) {
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
    const std::size_t end = at + key.size();
    // "/O" passes over "/OE", since a letter follows it there, and matches in "/O (".
    if (end >= text.size() || !std::isalnum(static_cast<unsigned char>(text[end]))) return end;
  }
  return std::string::npos;
}

std::size_t skipSpace(const std::string& text, std::size_t at) {
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  return at;
}

std::optional<std::string> literalAt(const std::string& text, std::size_t at) {
  std::string bytes;
  // The caller's position is on the opening parenthesis, which counts as depth 1. Balanced inner
  // pairs are kept as content, so "(a(b)c)" gives a(b)c; text that ends before depth 0 gives
  // nullopt.
  int depth = 1;
  for (++at; at < text.size(); ++at) {
    char c = text[at];
    if (c == '(') ++depth;
    if (c == ')' && --depth == 0) return bytes;
    if (c != '\\') {
      bytes += c;
      continue;
    }
    if (++at >= text.size()) break;
    c = text[at];
    static const std::string kFrom = "nrtbf", kTo = "\n\r\t\b\f";
    if (kFrom.find(c) != std::string::npos) {
      bytes += kTo[kFrom.find(c)];
    } else if (c >= '0' && c <= '7') {
      // One to three octal digits make a byte: "\101" is 1 * 64 + 0 * 8 + 1 = 65, the letter A.
      int value = 0;
      for (int n = 0; n < 3 && at < text.size() && text[at] >= '0' && text[at] <= '7'; ++n, ++at)
        value = value * 8 + (text[at] - '0');
      // The digit loop stops one past the last digit; without this step back the outer loop would
      // skip a character.
      --at;
      bytes += static_cast<char>(value);
    } else if (c != '\n' && c != '\r') {
      // An escaped character outside the cases above stands for itself. The depth was tested
      // before the escape was read, so "\)" adds a parenthesis without closing the string.
      bytes += c;
    }
  }
  return std::nullopt;
}

std::optional<std::string> stringAt(const std::string& text, std::size_t at) {
  at = skipSpace(text, at);
  if (at >= text.size()) return std::nullopt;
  if (text[at] == '(') return literalAt(text, at);
  if (text[at] != '<') return std::nullopt;
  const std::size_t end = text.find('>', at);
  if (end == std::string::npos) return std::nullopt;
  return bytesFromHex(text.substr(at + 1, end - at - 1));
}

}  // namespace

bool qpdfAvailable() { return std::system("qpdf --version >/dev/null 2>&1") == 0; }

std::optional<std::string> runQpdf(const std::vector<std::string>& arguments, const std::filesystem::path& pdf) {
  std::string command = "qpdf";
  for (const std::string& argument : arguments) command += " " + shellQuote(argument);
  CommandResult result = runCommand(command + " " + shellQuote(pdf.string()));
  // qpdf exits with 3 when it only warned.
  if (result.status != 0 && result.status != 3) return std::nullopt;
  return result.output;
}

std::string qpdfEncryptionMethods(const std::filesystem::path& pdf, const std::string& password) {
  // A failed run becomes empty text, which has no lines to keep.
  std::istringstream lines(runQpdf({"--password=" + password, "--show-encryption"}, pdf).value_or(""));
  std::string kept;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("R = ", 0) == 0 || line.find("encryption method") != std::string::npos) kept += line + "\n";
  return kept;
}

std::optional<std::string> pdfStringAfter(const std::string& text, const std::string& key) {
  const std::size_t at = findKey(text, key);
  if (at == std::string::npos) return std::nullopt;
  return stringAt(text, at);
}

std::optional<std::string> pdfFirstArrayString(const std::string& text, const std::string& key) {
  std::size_t at = findKey(text, key);
  if (at == std::string::npos) return std::nullopt;
  at = skipSpace(text, at);
  if (at >= text.size() || text[at] != '[') return std::nullopt;
  return stringAt(text, at + 1);
}

std::optional<long> pdfIntAfter(const std::string& text, const std::string& key) {
  std::size_t at = findKey(text, key);
  if (at == std::string::npos) return std::nullopt;
  at = skipSpace(text, at);
  long value = 0;
  // Parsing stops at the first character that is no digit, so "7 0 R" gives 7. No digits at all,
  // or a number too large for long, gives nullopt.
  const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
  if (error != std::errc()) return std::nullopt;
  return value;
}

std::optional<std::string> pdfNameAfter(const std::string& text, const std::string& key) {
  std::size_t at = findKey(text, key);
  if (at == std::string::npos) return std::nullopt;
  at = skipSpace(text, at);
  if (at >= text.size() || text[at] != '/') return std::nullopt;
  // The name ends at the first character that is neither letter nor digit: "/AESV2 /Length" gives
  // AESV2.
  std::size_t end = at + 1;
  while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end]))) ++end;
  return text.substr(at + 1, end - at - 1);
}

std::string bytesFromHex(const std::string& hex) {
  std::string bytes;
  // The first digit of a pair waits here, -1 when none does. Characters that are not hexadecimal
  // are skipped without breaking a pair, so "4 1" still gives the byte 0x41.
  int high = -1;
  for (char c : hex) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) continue;
    const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
    if (high < 0) {
      high = digit;
    } else {
      bytes += static_cast<char>(high * 16 + digit);
      high = -1;
    }
  }
  // An odd last digit is read as if a 0 followed: "7" gives 0x70.
  if (high >= 0) bytes += static_cast<char>(high * 16);
  return bytes;
}

}  // namespace folvo::test
