/*
 * Turns a PDF into plain QDF text, puts its text into render mode 3 by editing raw bytes, and
 * rebuilds the file. The edits change the length of streams, so fix-qdf must run last to make
 * lengths and offsets true again.
 */
#include "textless_copy.h"

#include <string>

#include "support/file_io.h"
#include "support/shell.h"

namespace folvo::test {

namespace {

bool isWordByte(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The operator `name` at `at`, standing alone.
bool operatorAt(const std::string& bytes, std::size_t at, const std::string& name) {
  if (bytes.compare(at, name.size(), name) != 0) return false;
  std::size_t end = at + name.size();
  // A letter on either side makes it part of a longer word: the BT in "ABT" is refused, while a
  // digit, space or line end may touch it.
  return (at == 0 || !isWordByte(bytes[at - 1])) && (end == bytes.size() || !isWordByte(bytes[end]));
}

// Every text object of a QDF file's uncompressed content in render mode 3.
std::string hideText(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 50);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (operatorAt(bytes, i, "BT")) {
      out += "BT 3 Tr";
      // The loop's own step passes the B, this one the T.
      ++i;
    } else if (i + 4 <= bytes.size() && bytes[i] >= '0' && bytes[i] <= '7' && operatorAt(bytes, i + 2, "Tr") &&
               bytes[i + 1] == ' ' && (i == 0 || !isWordByte(bytes[i - 1]))) {
      out += "3 Tr";
      // With the loop's step this passes the four bytes of "0 Tr", so a mode set inside a text
      // object cannot bring the text back.
      i += 3;
    } else {
      out += bytes[i];
    }
  }
  return out;
}

}  // namespace

std::filesystem::path textlessCopy(const std::filesystem::path& pdf, const std::filesystem::path& folder) {
  const std::filesystem::path qdf = folder / "qdf.pdf", edited = folder / "edited.pdf", out = folder / "textless.pdf";
  runCommand("qpdf --qdf --object-streams=disable " + shellQuote(pdf.string()) + " " + shellQuote(qdf.string()));
  writeFile(edited, hideText(readFile(qdf)));
  runCommand("fix-qdf " + shellQuote(edited.string()) + " > " + shellQuote(out.string()));
  return out;
}

}  // namespace folvo::test
