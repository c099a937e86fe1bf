// What the PostScript font writers do at their limits: a Type 1 font keeps
// every glyph when one glyph program is damaged (that one written empty,
// with its width), and a Type 42 font keeps a table longer than a string
// holds (the glyf table broken at glyph boundaries, any other whole).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "core/base/buffer.h"
#include "core/objects/dict.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "doc/fonts/type1_write.h"
#include "doc/fonts/type42_write.h"
#include "fonts/cff/cff_reader.h"
#include "fonts/cff_builder.h"
#include "support/tt_builder.h"
#include "support/tt_load_helpers.h"

namespace folvo::test {
namespace {

// The plain bytes of a Type 1 charstring written as "<n> RD <hex> ND",
// the lenIV bytes dropped.
std::string decrypted(const std::string& hex) {
  std::string plain;
  uint16_t r = 4330;
  for (std::size_t k = 0; k + 1 < hex.size(); k += 2) {
    const auto c = static_cast<uint8_t>(std::stoi(hex.substr(k, 2), nullptr, 16));
    plain += static_cast<char>(c ^ (r >> 8));
    r = static_cast<uint16_t>((c + r) * 52845u + 22719u);
  }
  return plain.substr(4);
}

// The charstring of glyph `name` in a written Type 1 program.
std::string charStringOf(const std::string& program, const std::string& name) {
  const std::size_t entry = program.find("/" + name + " ", program.find("/CharStrings"));
  if (entry == std::string::npos) return "";
  const std::size_t hex = program.find(" RD ", entry) + 4;
  return decrypted(program.substr(hex, program.find(" ND", hex) - hex));
}

// The lengths in bytes of the strings of a written sfnts array.
std::vector<std::size_t> stringLengths(const std::string& sfnts) {
  std::vector<std::size_t> lengths;
  for (std::size_t open = sfnts.find('<'); open != std::string::npos; open = sfnts.find('<', open + 1)) {
    std::size_t digits = 0;
    const std::size_t close = sfnts.find('>', open);
    for (std::size_t k = open + 1; k < close; ++k) digits += std::isxdigit(static_cast<unsigned char>(sfnts[k])) != 0;
    lengths.push_back(digits / 2);
  }
  return lengths;
}

using PsFontLimits = TTLoadTest;

TEST_F(PsFontLimits, ADamagedGlyphIsWrittenEmptyWithItsWidth) {
  CFFFont font;
  // ISOAdobe names: glyph 1 "space", 2 "exclam", 3 "quotedbl". exclam
  // calls a subroutine the program lacks after its width and a line;
  // quotedbl ends in the middle of a number.
  font.glyphs = {type2("endchar"), type2("250 endchar"), type2("400 0 0 rmoveto 100 0 rlineto 5 callsubr endchar"),
                 type2("500 0 0 rmoveto 100 0 rlineto") + std::string("\x1c\x01", 2)};
  const std::string bytes = font.build();
  RawFontPtr raw(cffParse(doc(), reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                          nullptr));
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  ASSERT_EQ(fpDictPut(raw->programDict, fpNameIntern("FontName"), fpObjName("Test")), 0);
  TRVBuffer* out = fpFontWriteType1(doc(), nullptr, raw.get(), trvBufferCreate());
  ASSERT_NE(out, nullptr) << trvGetErrorMsg();
  const std::string program(reinterpret_cast<const char*>(out->data), out->length);
  trvBufferFree(out);
  // hsbw 0 w, endchar: 139, the width's two bytes, 13, 14.
  const std::string emptyOf400 = std::string("\x8b\xf8\x24\x0d\x0e", 5);
  const std::string emptyOf500 = std::string("\x8b\xf8\x88\x0d\x0e", 5);
  EXPECT_EQ(charStringOf(program, "exclam"), emptyOf400);
  EXPECT_EQ(charStringOf(program, "quotedbl"), emptyOf500);
  EXPECT_EQ(charStringOf(program, "space"), std::string("\x8b\xf7\x8e\x0d\x0e", 5));
}

TEST_F(PsFontLimits, LongTablesAreKept) {
  // 17,000 glyphs: hmtx holds 68,000 bytes, more than a string of the
  // format; glyf holds 17,000 glyphs of 4 bytes, broken where glyphs meet.
  constexpr unsigned kGlyphs = 17000;
  std::vector<std::pair<unsigned, int>> metrics(kGlyphs, {500, 0});
  std::vector<unsigned> offsets;
  std::string glyf;
  for (unsigned g = 0; g <= kGlyphs; ++g) offsets.push_back(4 * g);
  for (unsigned g = 0; g < kGlyphs; ++g) glyf += u16(0) + u16(0);  // no contours: an empty glyph
  const std::string program = TTBuilder()
                                  .table("head", headTable(1000, 0))
                                  .table("maxp", maxpTable(kGlyphs))
                                  .table("hhea", hheaTable(kGlyphs))
                                  .table("hmtx", hmtxTable(metrics))
                                  .table("loca", locaShort(offsets))
                                  .table("glyf", glyf)
                                  .table("cmap", cmapTable({{3, 0, cmapFormat0({{65, 1}})}}))
                                  .build();
  RawFontPtr raw = load(program);
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  std::string sfnts;
  ASSERT_EQ(t42WriteTables(raw.get(), &sfnts), 0) << trvGetErrorMsg();
  const std::vector<std::size_t> lengths = stringLengths(sfnts);
  std::size_t total = 0, longest = 0;
  for (std::size_t k = 1; k < lengths.size(); ++k) total += lengths[k], longest = std::max(longest, lengths[k]);
  // The directory, then cmap, glyf in two pieces, head, hhea, hmtx whole, loca, maxp.
  ASSERT_EQ(lengths.size(), 9u);
  EXPECT_EQ(longest, 4u * kGlyphs);
  std::size_t glyfPieces = 0;
  for (std::size_t k = 1; k < lengths.size(); ++k)
    glyfPieces += lengths[k] <= kSfntsStringMax && lengths[k] % 4 == 0 && lengths[k] > 1000;
  EXPECT_GE(glyfPieces, 2u);
  EXPECT_EQ(total % 2, 0u);
}

}  // namespace
}  // namespace folvo::test
