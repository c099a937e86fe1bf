#pragma once
// Trimming a CFF font program (a bare 'CFF ' table, as FontFile3 /Type1C
// holds it) to the glyphs a document shows.
#include <cstdint>
#include <set>
#include <string>

// The subset of the simple-font program `bytes` holding .notdef, the glyphs
// named in `keep` (names the program lacks are passed over) and the glyphs
// their endchar accents are built from, into `subset`: its charset, strings
// and offsets rewritten, the subroutines no kept glyph calls emptied, and
// checked by FreeType to draw every kept glyph as the whole program does.
// False, with `subset` untouched, for a program the subset cannot rewrite
// soundly (damaged, CID-keyed, several fonts, its own Encoding table, an
// operator it does not know) or that fails the check; the caller keeps the
// program whole then.
bool cffSubset(const uint8_t* bytes, uint32_t size, const std::set<std::string>& keep, std::string* subset);
