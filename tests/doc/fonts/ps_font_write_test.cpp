// Type 1 fonts written from CFF programs and Type 42 fonts written from
// TrueType programs of corpus files, drawn by Ghostscript from a small
// PostScript page per glyph and compared with FreeType's drawing of the
// source program; t1disasm reads the Type 1 output.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/buffer.h"
#include "core/base/error_status.h"
#include "core/objects/dict_find.h"
#include "core/objects/document_raii.h"
#include "core/objects/object_table.h"
#include "doc/fonts/type1_write.h"
#include "doc/fonts/type42_write.h"
#include "doc/model/document_raii.h"
#include "fonts/cff/cff_program.h"
#include "fonts/font/font.h"
#include "fonts/font/font_raw.h"
#include "support/file_io.h"
#include "support/pnm.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

// Glyphs are drawn, without grid fitting, at this size (points, at 72 dpi) with their origin at
// (kOrigin, kOrigin) of a square page of kPage pixels.
constexpr int kSize = 150;
constexpr int kPage = 300;
constexpr int kOrigin = 75;
constexpr int kGlyphsPerFont = 6;

struct NamedGlyph {
  std::string name;
  int index;
};

// An ink mask, row 0 at the top.
struct Mask {
  std::vector<uint8_t> ink = std::vector<uint8_t>(kPage * kPage, 0);
  int count() const {
    int n = 0;
    for (uint8_t v : ink) n += v;
    return n;
  }
  bool near(int x, int y) const {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int px = x + dx, py = y + dy;
        if (px >= 0 && py >= 0 && px < kPage && py < kPage && ink[py * kPage + px]) return true;
      }
    return false;
  }
};

// Pixels of `a` with no ink of `b` next to them.
int strays(const Mask& a, const Mask& b) {
  int n = 0;
  for (int y = 0; y < kPage; ++y)
    for (int x = 0; x < kPage; ++x) n += a.ink[y * kPage + x] && !b.near(x, y);
  return n;
}

// FreeType's drawing of glyph `index` of the program `bytes`, without hinting.
Mask freeTypeMask(const uint8_t* bytes, uint32_t size, int index) {
  Mask mask;
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0) return mask;
  if (FT_New_Memory_Face(library, bytes, FT_Long(size), 0, &face) == 0 &&
      FT_Set_Char_Size(face, 0, kSize * 64, 72, 72) == 0 &&
      FT_Load_Glyph(face, FT_UInt(index), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_RENDER) == 0) {
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    for (unsigned row = 0; row < bitmap.rows; ++row)
      for (unsigned col = 0; col < bitmap.width; ++col) {
        const int x = kOrigin + face->glyph->bitmap_left + int(col);
        const int y = kPage - kOrigin - face->glyph->bitmap_top + int(row);
        if (x >= 0 && y >= 0 && x < kPage && y < kPage && bitmap.buffer[row * bitmap.pitch + col] >= 128)
          mask.ink[y * kPage + x] = 1;
      }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return mask;
}

// Ghostscript's drawing of each glyph of `font` (a PostScript font
// program named `name`), a page each; empty when Ghostscript fails.
std::vector<Mask> ghostscriptMasks(const std::filesystem::path& dir, const std::string& font,
                                   const std::string& name, const std::vector<NamedGlyph>& glyphs) {
  std::string page = font + "\n";
  for (const NamedGlyph& glyph : glyphs)
    page += name + " findfont " + std::to_string(kSize) + " scalefont setfont " + std::to_string(kOrigin) + " " +
            std::to_string(kOrigin) + " moveto /" + glyph.name + " glyphshow showpage\n";
  const std::filesystem::path ps = dir / "page.ps";
  writeFile(ps, page);
  const std::string out = (dir / "glyph%d.pgm").string();
  const CommandResult result = runCommand("gs -dSAFER -dBATCH -dNOPAUSE -q -sDEVICE=pgmraw -r72 -g" +
                                          std::to_string(kPage) + "x" + std::to_string(kPage) +
                                          " -dTextAlphaBits=1 -dGraphicsAlphaBits=1 -dGridFitTT=0 -sOutputFile=" +
                                          shellQuote(out) + " " + shellQuote(ps.string()) + " 2>&1");
  std::vector<Mask> masks;
  if (result.status != 0 || result.output.find("Error") != std::string::npos) {
    ADD_FAILURE() << result.output;
    return masks;
  }
  for (std::size_t k = 1; k <= glyphs.size(); ++k) {
    const Pnm picture = readPnm(dir / ("glyph" + std::to_string(k) + ".pgm"));
    if (picture.width != kPage || picture.height != kPage) return {};
    Mask mask;
    for (int i = 0; i < kPage * kPage; ++i) mask.ink[i] = picture.samples[i] < 128;
    masks.push_back(mask);
  }
  return masks;
}

struct Case {
  const char* file;
  int font;
  bool type42;
};

class PsFontWrite : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    if (corpusDir().empty()) GTEST_SKIP() << "no corpus on this machine";
    if (!programAvailable("gs") || !programAvailable("t1disasm")) GTEST_SKIP() << "run scripts/install-deps.sh";
    ASSERT_EQ(engine_.code(), 0);
    dir_ = scratchDir("PsFontWrite-" + std::to_string(GetParam().font));
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;

 private:
  EngineScope engine_;
};

// The word after `at` in `text`, up to white space.
std::string wordAt(const std::string& text, std::size_t at) {
  const std::size_t end = text.find_first_of(" \n", at);
  return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// The glyphs of the output's CharStrings other than .notdef and space: "/name index" lines of a Type 42 font, "/name length RD" entries of
// t1disasm's listing of a Type 1 font (found in `face`, the source program).
std::vector<NamedGlyph> charStrings(const std::string& text, bool type42, const FT_Face face) {
  std::vector<NamedGlyph> glyphs;
  const std::size_t start = text.find("/CharStrings");
  std::size_t at = start == std::string::npos ? text.size() : text.find('\n', start);
  while (at < text.size()) {
    const std::size_t slash = text.find_first_not_of(' ', at + 1);
    at = text.find('\n', at + 1);
    if (slash >= text.size() || text[slash] != '/') continue;
    const std::string name = wordAt(text, slash + 1);
    const std::string value = wordAt(text, slash + 2 + name.size());
    if (name == ".notdef" || name == "space" || value.empty()) continue;
    const int index = type42 ? std::atoi(value.c_str()) : int(FT_Get_Name_Index(face, name.c_str()));
    if (index > 0) glyphs.push_back({name, index});
  }
  return glyphs;
}

TEST_P(PsFontWrite, GhostscriptDrawsTheGlyphsAsFreeTypeDrawsTheSource) {
  const Case& c = GetParam();
  OpenDocPtr doc(fpDocOpen((corpusDir() / c.file).c_str()));
  ASSERT_NE(doc, nullptr);
  FPObj* object = fpDocGetObj(doc.get(), fpObjKeyMake(uint32_t(c.font), 0));
  ASSERT_TRUE(object && object->type == kObjDict);
  FPFont* font = fpFontLoad(doc.get(), object->v.dict);
  ASSERT_NE(font, nullptr);
  RawFont* raw = fpFontLoadRawFont(font, nullptr);
  ASSERT_NE(raw, nullptr);
  TRVBuffer* buffer = trvBufferCreate();
  buffer = c.type42 ? fpFontWriteType42(font, fpDictFindDict(font->dict, "FontDescriptor"), raw, buffer)
                    : fpFontWriteType1(doc.get(), font, raw, buffer);
  ASSERT_NE(buffer, nullptr) << trvGetErrorMsg();
  const std::string program(reinterpret_cast<const char*>(buffer->data), buffer->length);
  trvBufferFree(buffer);
  const uint8_t* source = c.type42 ? raw->tt.data : raw->cff->data;
  const uint32_t size = c.type42 ? raw->tt.dataSize : raw->cff->size;

  std::string listing = program;
  if (!c.type42) {
    const std::filesystem::path pfa = dir_ / "font.pfa";
    writeFile(pfa, program);
    const CommandResult disasm = runCommand("t1disasm " + shellQuote(pfa.string()));
    ASSERT_EQ(disasm.status, 0);
    ASSERT_NE(disasm.output.find("/CharStrings"), std::string::npos);
    listing = disasm.output;
  }
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face = nullptr;
  ASSERT_EQ(FT_New_Memory_Face(library, source, FT_Long(size), 0, &face), 0);
  // The first glyphs with ink (a subset program keeps the others empty).
  std::vector<NamedGlyph> glyphs;
  std::vector<Mask> expected;
  for (const NamedGlyph& glyph : charStrings(listing, c.type42, face)) {
    Mask mask = freeTypeMask(source, size, glyph.index);
    if (mask.count() < 50) continue;
    glyphs.push_back(glyph);
    expected.push_back(std::move(mask));
    if (int(glyphs.size()) == kGlyphsPerFont) break;
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  ASSERT_EQ(int(glyphs.size()), kGlyphsPerFont);

  const std::size_t fontName = program.find("/FontName /");
  ASSERT_NE(fontName, std::string::npos);
  const std::vector<Mask> drawn = ghostscriptMasks(dir_, program, wordAt(program, fontName + 10), glyphs);
  ASSERT_EQ(drawn.size(), glyphs.size());
  for (std::size_t k = 0; k < glyphs.size(); ++k) {
    SCOPED_TRACE(glyphs[k].name);
    const int ink = expected[k].count();
    // Rasterisers differ at edges by a pixel; a wrong or moved contour shows far more.
    EXPECT_LE(strays(drawn[k], expected[k]), ink / 200 + 2);
    EXPECT_LE(strays(expected[k], drawn[k]), ink / 200 + 2);
  }
}

INSTANTIATE_TEST_SUITE_P(CorpusFonts, PsFontWrite,
                         ::testing::Values(Case{"normalized/pdfjs/annotation-choice-widget.pdf", 31, false},
                                           Case{"normalized/pdfjs/issue16224.pdf", 8, false},
                                           Case{"normalized/pdfjs/issue18032.pdf", 53, false},
                                           Case{"normalized/pdfjs/file_pdfjs_test.pdf", 46, true},
                                           Case{"normalized/pdfjs/bug793632.pdf", 18, true}));

}  // namespace
}  // namespace folvo::test
