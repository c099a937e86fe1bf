// Text of the kinds begin-edit once left out of its stories, on one small
// page: a paragraph in a CID-keyed CFF font (as office programs embed
// theirs), a line drawn while it clips (filled, then the clip of what is
// painted after it), and lines inside a form. Through fvprobe: each reads
// as a story line, the page begun and saved without typing draws exactly
// as the source does, and words typed into each read in place with the
// clipping line still clipping as one.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "doc/probe_run.h"
#include "fonts/cff_builder.h"
#include "support/file_io.h"
#include "support/page_oracle.h"
#include "support/pdf_builder.h"
#include "support/pnm.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

// The CID font's letters, CIDs 1 on in this order, the blank last.
constexpr const char* kCidLetters = "ACENT ";

// A CID-keyed CFF program of a box for each letter (each its own height,
// so that a letter drawn as another shows) and an empty blank, CIDs 1 on.
std::string cidProgram() {
  CFFFont font;
  font.cid = true;
  font.glyphs = {type2("0 endchar")};
  std::string charset(1, '\0');
  const std::string letters = kCidLetters;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const int height = 300 + 70 * static_cast<int>(i);
    font.glyphs.push_back(letters[i] == ' ' ? type2("280 endchar")
                                            : type2("600 50 0 rmoveto 500 hlineto " + std::to_string(height) +
                                                    " vlineto -500 hlineto endchar"));
    charset += {char(0), char(i + 1)};
  }
  font.charset = charset;
  return font.build();
}

std::string cidCode(char letter) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(std::string(kCidLetters).find(letter) + 1));
  return hex;
}

std::string cidText(const std::string& text) {
  std::string out = "<";
  for (char c : text) out += cidCode(c);
  return out + ">";
}

std::string cidToUnicode() {
  std::string map;
  for (char c : std::string(kCidLetters)) {
    char unicode[8];
    std::snprintf(unicode, sizeof unicode, "%04X", static_cast<unsigned>(c));
    map += "<" + cidCode(c) + "> <" + unicode + ">\n";
  }
  return "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CIDSystemInfo << /Registry (Adobe)"
         " /Ordering (UCS) /Supplement 0 >> def /CMapName /Adobe-Identity-UCS def /CMapType 2 def\n"
         "1 begincodespacerange <0000> <FFFF> endcodespacerange\n6 beginbfchar\n" + map +
         "endbfchar\nendcmap CMapName currentdict /CMap defineresource pop end end\n";
}

// One page of 300 x 200 points: the CID paragraph at the top, the clipping
// line (the red of the band painted after it shows only through its
// letters), the form's two lines at the foot.
std::string heldTextPage() {
  const std::string program = cidProgram();
  const std::string content =
      "BT /F1 10 Tf 10 170 Td " + cidText("CAT NET ACE") + " Tj 0 -12 Td " + cidText("TEA ANT") + " Tj ET\n"
      "q BT /F2 12 Tf 4 Tr 10 110 Td (Clipped words over a band) Tj ET 1 0 0 rg 0 100 300 30 re f Q\n"
      "q /Fm1 Do Q\n";
  return PdfBuilder()
      .object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Resources 5 0 R /Contents 4 0 R >>")
      .stream(4, "<< >>", content)
      .object(5, "<< /Font << /F1 6 0 R /F2 11 0 R >> /XObject << /Fm1 12 0 R >> >>")
      .object(6, "<< /Type /Font /Subtype /Type0 /BaseFont /ABCDEF+OfficeSans /Encoding /Identity-H"
                 " /DescendantFonts [7 0 R] /ToUnicode 10 0 R >>")
      .object(7, "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /ABCDEF+OfficeSans /CIDSystemInfo"
                 " << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor 8 0 R"
                 " /DW 1000 /W [1 [600 600 600 600 600 280]] >>")
      .object(8, "<< /Type /FontDescriptor /FontName /ABCDEF+OfficeSans /Flags 4 /ItalicAngle 0"
                 " /FontBBox [0 0 600 700] /Ascent 700 /Descent 0 /CapHeight 700 /StemV 80 /FontFile3 9 0 R >>")
      .stream(9, "<< /Subtype /CIDFontType0C >>", program)
      .stream(10, "<< >>", cidToUnicode())
      .object(11, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
      .stream(12, "<< /Type /XObject /Subtype /Form /BBox [0 0 300 200] /Resources << /Font << /F2 11 0 R >> >> >>",
              "BT /F2 10 Tf 10 60 Td (Words inside a form) Tj 0 -12 Td (and its second line) Tj ET\n")
      .trailer("/Root 1 0 R")
      .build();
}

// pdftotext's text of page 1, blanks between words kept single.
std::string readText(const std::filesystem::path& pdf) {
  const CommandResult r = runPipeline("pdftotext -q -f 1 -l 1 " + shellQuote(pdf.string()) + " -");
  std::string out;
  for (char c : r.output) {
    const char k = std::isspace(static_cast<unsigned char>(c)) ? ' ' : c;
    if (k != ' ' || (!out.empty() && out.back() != ' ')) out += k;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

constexpr RegionTolerance kSameDrawing = {16, 0, 0};

// The red pixels of a picture: the band painted through the clipping
// line's letters.
long redPixels(const Pnm& picture) {
  long red = 0;
  for (std::size_t at = 0; at + 2 < picture.samples.size(); at += static_cast<std::size_t>(picture.components))
    if (picture.components == 3 && picture.samples[at] > picture.maxValue * 0.6 &&
        picture.samples[at + 1] < picture.maxValue * 0.4 && picture.samples[at + 2] < picture.maxValue * 0.4)
      ++red;
  return red;
}

class HeldTextTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = scratchDir("HeldTextTest");
    source_ = dir_ / "source.pdf";
    writeFile(source_, heldTextPage());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  bool ready() const { return !probeProgram().empty() && pageOraclesAvailable(); }

  CommandResult edit(const std::filesystem::path& out, const std::string& steps) {
    return runProbe("edit " + shellQuote(source_.string()) + " " + shellQuote(out.string()) + " --page 1 " + steps);
  }

  Pnm picture(const std::filesystem::path& pdf, const std::string& name) {
    const std::filesystem::path ppm = dir_ / (name + ".ppm");
    EXPECT_TRUE(renderPage(pdf, 1, 72, ppm)) << pdf;
    return readPnm(ppm);
  }

  std::filesystem::path dir_;
  std::filesystem::path source_;
};

TEST_F(HeldTextTest, EveryKindOfTextIsInAStory) {
  if (probeProgram().empty()) GTEST_SKIP() << "needs fvprobe";
  const CommandResult r = runProbe("lines " + shellQuote(source_.string()) + " --page 1");
  ASSERT_EQ(r.status, 0) << r.output;
  for (const char* line : {"CAT NET ACE", "TEA ANT", "Clipped words over a band", "Words inside a form",
                           "and its second line"})
    EXPECT_NE(r.output.find(std::string(line) + "\n"), std::string::npos) << line << " in\n" << r.output;
}

TEST_F(HeldTextTest, BegunAndSavedWithoutTypingThePageDrawsExactlyAsBefore) {
  if (!ready()) GTEST_SKIP() << "needs fvprobe and poppler";
  const std::filesystem::path out = dir_ / "begun.pdf";
  const CommandResult r = edit(out, "");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("undo depth: 0\n"), std::string::npos) << r.output;
  EXPECT_EQ(readText(out), readText(source_));
  EXPECT_EQ(compareRegions(picture(source_, "source"), picture(out, "begun"), kSameDrawing), "");
}

TEST_F(HeldTextTest, WordsTypedIntoEachReadInPlace) {
  if (!ready()) GTEST_SKIP() << "needs fvprobe and poppler";
  const std::filesystem::path out = dir_ / "typed.pdf";
  // Before "NET" (x 30.8 to 48.8), before "Clipped" and before "Words".
  const CommandResult r = edit(out, "caret-at=31.5,172 'type=TEN ' caret-at=10.5,113 'type=New ' "
                                    "caret-at=10.5,62 'type=New '");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string text = readText(out);
  for (const char* line : {"CAT TEN NET ACE", "New Clipped words over a band", "New Words inside a form",
                           "TEA ANT", "and its second line"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in: " << text;
  // The clipping line, broken in two by the words typed, still clips as
  // one: the band shows through its letters, where a text object of its
  // own for the word pushed down would clip the band away.
  const long before = redPixels(picture(source_, "source"));
  ASSERT_GT(before, 200);
  EXPECT_GT(redPixels(picture(out, "typed")), before / 2);
  EXPECT_EQ(runCommand("qpdf --check " + shellQuote(out.string()), 60, false).status, 0);
}

}  // namespace
}  // namespace folvo::test
