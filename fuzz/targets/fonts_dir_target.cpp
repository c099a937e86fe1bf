// The index of the built-in fonts folder (its text after a flags byte and
// a font name): whatever it holds, the entries
// read name plain files inside the folder and have a family, and both
// matchers choose an entry of the index (or none) for any font name, whose
// standard name fits its buffer.
#include <cstring>
#include <string>

#include "fonts/font/font_record.h"
#include "fonts/font/raw_font.h"
#include "fonts/match/font_dir.h"
#include "fonts/match/font_match.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"

namespace {

void checkEntry(const BuiltInFont& entry) {
  if (!entry.file || !*entry.file || entry.file[0] == '.' || std::strchr(entry.file, '/') ||
      std::strchr(entry.file, '\\') || std::strstr(entry.file, ".."))
    folvo::fuzz::checkFailed("an index entry names a file outside the folder");
  if (!entry.family || !*entry.family || !entry.weight || !entry.setwidth)
    folvo::fuzz::checkFailed("an index entry lacks a field");
}

void checkChoice(const BuiltInFonts& fonts, int index, int byDescriptor, int32_t flags) {
  if (index < -1 || index >= fonts.count) folvo::fuzz::checkFailed("a matcher chose no entry of the index");
  if (index < 0) return;
  char name[kRawFontSubstituteNameSize];
  std::memset(name, 'x', sizeof name);
  fontSubstituteName(&fonts.entries[index], byDescriptor, flags, name);
  if (!std::memchr(name, '\0', sizeof name)) folvo::fuzz::checkFailed("a standard name overran its buffer");
}

}  // namespace

int fuzzFontsDir(const uint8_t* data, size_t size) {
  folvo::fuzz::InputBytes in(data, size);
  // A flags byte, a font name ended by a zero byte, then the index's text.
  const int32_t flags = in.byte();
  const std::string rest(reinterpret_cast<const char*>(in.rest()), in.restSize());
  const size_t end = rest.find('\0');
  const std::string name = rest.substr(0, end);
  const std::string text = end == std::string::npos ? "" : rest.substr(end + 1);
  BuiltInFonts fonts = {};
  if (fpParseFontsDir(&fonts, text.data(), text.size()) == 0) {
    for (int32_t k = 0; k < fonts.count; ++k) checkEntry(fonts.entries[k]);
    checkChoice(fonts, fontMatchByName(&fonts, name.c_str(), flags), 0, flags);
    checkChoice(fonts, fontMatchByDescriptor(&fonts, name.c_str(), flags, nullptr), 1, flags);
    if (fonts.count > 0 && fontMatchByDescriptor(&fonts, name.c_str(), flags, nullptr) < 0)
      folvo::fuzz::checkFailed("the descriptor matcher named no entry of a non-empty index");
  }
  fpBuiltInFontsClear(&fonts);
  return 0;
}
