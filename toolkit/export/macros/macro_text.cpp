/*
 * Turns macro arguments into 8-bit text and puts results into the output between `*cur` and `end`.
 * The writers test the room first or pass on a failure, and move `*cur` only past what was
 * written. Text of the document goes through the expansion's output map when there is one, and
 * markupSafe blanks characters by a fixed list.
 */
#include "export/macros/macro_text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/ravlin/ravlin.h"
#include "core/text/istr.h"
#include "export/macro/srep.h"
#include "export/outmap/output_map.h"
#include "export/macro/srep_write.h"

std::string macroArgBytes(const char16_t* text, std::size_t maxBytes) {
  std::string bytes;
  for (std::size_t i = 0; text && text[i] && i < maxBytes; ++i)
    bytes += static_cast<char>(text[i] < 0x100 ? text[i] : '?');
  return bytes;
}

int macroPutFormatted(char16_t** cur, char16_t* end, std::ptrdiff_t room, const char* format, ...) {
  // Tested before formatting, against the promised room and not the real length: with room 11,
  // twelve units must be left even for "07".
  if (end - *cur <= room) return macroRoomRanOut();
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return macroPutAscii(cur, end, text);
}

const char16_t* macroTestText(int argc, char16_t** argv, bool holds) {
  // The "*" is special only as the first argument; a second argument of "*" is returned as it
  // stands. The result points into argv or at a literal, so it is not to be freed.
  if (holds) return argc > 0 && istrcmpc(argv[0], "*") != 0 ? argv[0] : u"";
  return argc > 1 ? argv[1] : u"";
}

int macroPutDocumentText(char16_t** cur, char16_t* end, const char16_t* text) {
  const Ravlin* record = trvGetRavlin();
  const Srep* srep = record ? record->srep : nullptr;
  // The output's terminator has its unit at `end`.
  if (!srep || !srep->map || srep->argumentDepth > 0) return macroPut(cur, end, text);
  const int written = trvOutputMapText(srep->map, *cur, end + 1, text);
  if (written < 0) return macroRoomRanOut();
  *cur += written;
  return 0;
}

std::u16string markupSafe(const std::u16string& text) {
  // Units from 0x80 up are looked up as 'a', which is not in the list, so they are kept; cast to
  // char they could match a listed character.
  std::u16string out = text;
  for (char16_t& c : out)
    if (c < 0x20 || c == 0x7F || std::strchr("<>&\"'\\;{}[]", c < 0x80 ? static_cast<char>(c) : 'a')) c = u'_';
  return out;
}

std::string markupSafe(const std::string& text) {
  // Bytes from 0x80 up match nothing in the list, so multi-byte characters pass through whole.
  std::string out = text;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || std::strchr("<>&\"'\\;{}[]", c)) c = '_';
  return out;
}
