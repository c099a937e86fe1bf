#pragma once
// A TrueType program whose character map is a Macintosh Roman (1,0) table
// (and, if asked, a (3,0) symbol table holding the glyphs at 0xF000 plus
// their Macintosh Roman codes), shown through a non-symbolic font with
// WinAnsiEncoding: the codes of that encoding reach its glyphs only by
// their characters' Macintosh Roman codes or glyph names.
// mac_roman_font.py makes it with fontTools.
#include <filesystem>
#include <string>

namespace folvo::test {

// The program, written into `dir` and read back; empty when fontTools
// cannot make it (tests then skip).
std::string macRomanTrueType(const std::filesystem::path& dir, bool symbolMap = false);

// Every glyph of the program as WinAnsi codes: "AH", Adieresis (0xC4),
// eacute (0xE9), bullet (0x95), endash (0x96), quoteleft (0x91) and
// quoteright (0x92), each a different code in Macintosh Roman.
inline const std::string kMacRomanFontWinAnsiText = "AH\xC4\xE9\x95\x96\x91\x92";

// The same text as pdftotext reads it (UTF-8).
inline const std::string kMacRomanFontText = "AH\xC3\x84\xC3\xA9\xE2\x80\xA2\xE2\x80\x93\xE2\x80\x98\xE2\x80\x99";

// The font dictionary over the program in object `program`: /TrueType,
// non-symbolic (Flags 32) unless `flags` say otherwise, /WinAnsiEncoding
// unless `encoding` (the /Encoding value) does, every glyph 600 units wide.
std::string macRomanFontDict(int program, const std::string& encoding = "/WinAnsiEncoding", int flags = 32);

}  // namespace folvo::test
