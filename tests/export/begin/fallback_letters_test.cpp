// Letters typed into text whose font lacks some of them, through fvprobe
// edit: only the letters the font lacks come from another font, the next
// letter the font has goes back to it, and a bold font's missing letter
// comes from the page's own bold face of the family. Each letter's font is
// read back from the saved file by mutool.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "doc/probe_run.h"
#include "support/file_io.h"
#include "support/pdf_builder.h"
#include "support/shell.h"
#include "support/test_paths.h"
#include "support/tt_builder.h"

namespace folvo::test {
namespace {

// A glyph of a box 500 units wide and 700 high: one contour of four
// points on the curve, coordinates as words.
std::string boxGlyph() {
  std::string glyph = u16(1) + u16(50) + u16(0) + u16(550) + u16(700) + u16(3) + u16(0) + std::string(4, '\x01');
  for (int dx : {50, 500, 0, -500}) glyph += u16(static_cast<unsigned>(dx));
  for (int dy : {0, 0, 700, 0}) glyph += u16(static_cast<unsigned>(dy));
  return glyph;
}

// A TrueType program of `letters` (glyphs 1 on, in order, each a box 600
// units wide) and the blank (280 wide, empty).
std::string letterProgram(const std::string& letters) {
  const int blank = static_cast<int>(letters.size()) + 1;
  std::vector<Segment> segments = {{0x20, 0x20, blank - 0x20, 0}};
  std::vector<std::pair<unsigned, int>> advances = {{500, 0}};
  std::string glyf;
  std::vector<unsigned> offsets = {0, 0};
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const unsigned code = static_cast<unsigned char>(letters[i]);
    segments.push_back({code, code, static_cast<int>(i + 1) - static_cast<int>(code), 0});
    advances.push_back({600, 50});
    glyf += boxGlyph();
    offsets.push_back(static_cast<unsigned>(glyf.size()));
  }
  advances.push_back({280, 0});
  offsets.push_back(static_cast<unsigned>(glyf.size()));
  segments.push_back({0xFFFF, 0xFFFF, 1, 0});
  const auto glyphs = static_cast<unsigned>(blank + 1);
  return TTBuilder()
      .table("head", headTable())
      .table("maxp", maxpTable(glyphs))
      .table("cmap", cmapTable({{3, 1, cmapFormat4(segments)}}))
      .table("hhea", hheaTable(glyphs))
      .table("hmtx", hmtxTable(advances))
      .table("loca", locaShort(offsets))
      .table("glyf", glyf)
      .table("post", postTable(0x00030000, false))
      .build();
}

// Widths of codes 32 through 90 for a program of `letters`.
std::string letterWidths(const std::string& letters) {
  std::string widths = "280";
  for (int code = 33; code <= 90; ++code) widths += letters.find(static_cast<char>(code)) != std::string::npos ? " 600" : " 0";
  return widths;
}

// A TrueType font named `name` (object `number`, its descriptor and program
// the next two) embedding a program of `letters`.
void addLetterFont(PdfBuilder& pdf, int number, const std::string& name, const std::string& letters) {
  const std::string program = letterProgram(letters);
  pdf.object(number, "<< /Type /Font /Subtype /TrueType /BaseFont /" + name + " /FirstChar 32 /LastChar 90 /Widths [" +
                         letterWidths(letters) + "] /Encoding /WinAnsiEncoding /FontDescriptor " +
                         std::to_string(number + 1) + " 0 R >>")
      .object(number + 1, "<< /Type /FontDescriptor /FontName /" + name +
                              " /Flags 32 /ItalicAngle 0 /FontBBox [-10 -200 900 800] /Ascent 800 /Descent -200"
                              " /CapHeight 700 /StemV 80 /FontFile2 " + std::to_string(number + 2) + " 0 R >>")
      .stream(number + 2, "<< /Length1 " + std::to_string(program.size()) + " >>", program);
}

// One page of 300 x 200 points: a paragraph in a subset "Tiny" of A, C and
// the blank (F1); a paragraph in a bold subset of the same letters (F2),
// with a line in the family's bold face (F3) and one in its regular face
// (F4), both of which have Z.
std::string fallbackPage() {
  PdfBuilder pdf;
  pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Resources 5 0 R /Contents 4 0 R >>")
      .stream(4, "<< >>",
              "BT /F1 10 Tf 10 170 Td (ACCA CACA ACAC CCA) Tj 0 -12 Td (CAAC ACCA AC) Tj ET\n"
              "BT /F2 10 Tf 10 110 Td (CAAC ACCA CACA) Tj 0 -12 Td (ACCA AC) Tj ET\n"
              "BT /F3 10 Tf 10 50 Td (AZC) Tj ET\nBT /F4 10 Tf 150 50 Td (CZA) Tj ET\n")
      .object(5, "<< /Font << /F1 10 0 R /F2 20 0 R /F3 30 0 R /F4 40 0 R >> >>");
  addLetterFont(pdf, 10, "ABCDEF+Tiny", "AC");
  addLetterFont(pdf, 20, "GHIJKL+SampleSerifPS-BoldMT", "AC");
  addLetterFont(pdf, 30, "SampleSerif,Bold", "ACZ");
  addLetterFont(pdf, 40, "SampleSerif", "ACZ");
  return pdf.trailer("/Root 1 0 R").build();
}

// A letter as mutool reads it from a page, with its font's name (a subset
// tag left out).
struct ReadLetter {
  char letter;
  std::string font;
};

std::string attribute(const std::string& xml, std::size_t at, const std::string& name) {
  const std::size_t from = xml.find(" " + name + "=\"", at);
  if (from == std::string::npos) return {};
  const std::size_t start = from + name.size() + 3;
  return xml.substr(start, xml.find('"', start) - start);
}

std::vector<ReadLetter> lettersWithFonts(const std::filesystem::path& pdf) {
  const CommandResult r = runCommand("mutool draw -q -F stext -o - " + shellQuote(pdf.string()) + " 1", 30);
  std::vector<ReadLetter> letters;
  std::string font;
  for (std::size_t at = 0; (at = r.output.find('<', at)) != std::string::npos; ++at) {
    if (r.output.compare(at, 6, "<font ") == 0) {
      font = attribute(r.output, at, "name");
      if (const std::size_t plus = font.find('+'); plus != std::string::npos) font.erase(0, plus + 1);
    } else if (r.output.compare(at, 6, "<char ") == 0) {
      const std::string c = attribute(r.output, at, "c");
      if (c.size() == 1 && c[0] != ' ') letters.push_back({c[0], font});
    }
  }
  return letters;
}

// The letters read from `from` on, as many as `text` has, as text.
std::string readFrom(const std::vector<ReadLetter>& letters, std::size_t from, std::size_t count) {
  std::string out;
  for (std::size_t i = from; i < letters.size() && out.size() < count; ++i) out += letters[i].letter;
  return out;
}

// Where the letters `text` (no blanks) stand among those read; npos when
// they do not, or more than once.
std::size_t placeOf(const std::vector<ReadLetter>& letters, const std::string& text) {
  std::size_t found = std::string::npos;
  for (std::size_t i = 0; i + text.size() <= letters.size(); ++i)
    if (readFrom(letters, i, text.size()) == text) {
      if (found != std::string::npos) return std::string::npos;
      found = i;
    }
  return found;
}

class FallbackLettersTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = scratchDir("FallbackLettersTest");
    source_ = dir_ / "source.pdf";
    writeFile(source_, fallbackPage());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  bool ready() const { return !probeProgram().empty() && programAvailable("mutool"); }

  // fvprobe edit with the caret at the page point `caret` ("X,Y"), typing
  // `text`; the letters of the saved page.
  std::vector<ReadLetter> typed(const std::string& caret, const std::string& text) {
    const std::filesystem::path out = dir_ / "typed.pdf";
    const CommandResult r = runProbe("edit " + shellQuote(source_.string()) + " " + shellQuote(out.string()) +
                                     " --page 1 caret-at=" + caret + " " + shellQuote("type=" + text));
    EXPECT_EQ(r.status, 0) << r.output;
    return lettersWithFonts(out);
  }

  std::filesystem::path dir_;
  std::filesystem::path source_;
};

TEST_F(FallbackLettersTest, OnlyTheLettersTheFontLacksComeFromAnotherFont) {
  if (!ready()) GTEST_SKIP() << "needs fvprobe and mutool";
  // After "ACCA " of the first paragraph (x 10 to 36.8).
  const std::vector<ReadLetter> letters = typed("37.3,172", "ZCAZ ACZZ");
  const std::size_t at = placeOf(letters, "ACCAZCAZACZZCACA");
  ASSERT_NE(at, std::string::npos) << "the typed letters in place";
  std::string fonts;
  for (std::size_t i = at; i < at + 16; ++i) fonts += letters[i].font == "Tiny" ? 'T' : letters[i].font.empty() ? '?' : 'o';
  EXPECT_EQ(fonts, "TTTToTToTToo" "TTTT") << "T: the paragraph's own font, o: another";
  // The stand-in is an installed font, one for every missing letter.
  for (std::size_t i = at; i < at + 16; ++i) {
    if (letters[i].letter == 'Z') EXPECT_EQ(letters[i].font, letters[at + 4].font);
  }
}

TEST_F(FallbackLettersTest, ABoldFontsMissingLetterComesFromThePagesOwnBoldFace) {
  if (!ready()) GTEST_SKIP() << "needs fvprobe and mutool";
  // After "CAAC " of the second paragraph; not the regular face's Z, nor
  // an installed bold font's.
  const std::vector<ReadLetter> letters = typed("37.3,112", "AZC");
  const std::size_t at = placeOf(letters, "CAACAZCACCA");
  ASSERT_NE(at, std::string::npos) << "the typed letters in place";
  EXPECT_EQ(letters[at + 5].font, "SampleSerif,Bold");
  EXPECT_EQ(letters[at + 4].font, "SampleSerifPS-BoldMT");
  EXPECT_EQ(letters[at + 6].font, "SampleSerifPS-BoldMT");
}

}  // namespace
}  // namespace folvo::test
