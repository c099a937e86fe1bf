// fvprobe format on a real paper: a word set larger stands taller in the
// saved page with its paragraph re-flowed inside the column, undoing the
// change gives back the page as it was (also when a save came between),
// and a font taken out of the file comes back embedded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "doc/open_test_support.h"
#include "doc/probe_run.h"
#include "support/page_oracle.h"
#include "support/file_io.h"
#include "support/pdf_builder.h"
#include "support/pnm.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

struct TextBox {
  float xMin, yMin, xMax, yMax;
  std::string text;
};

// pdftotext's words of page 1 with their boxes (top-down y).
std::vector<TextBox> firstPageWords(const std::filesystem::path& pdf) {
  const CommandResult r = runPipeline("pdftotext -q -bbox -f 1 -l 1 " + shellQuote(pdf.string()) + " -");
  std::vector<TextBox> words;
  std::istringstream in(r.output);
  std::string row;
  while (std::getline(in, row)) {
    TextBox b;
    int end = 0;
    if (std::sscanf(row.c_str(), " <word xMin=\"%f\" yMin=\"%f\" xMax=\"%f\" yMax=\"%f\">%n", &b.xMin, &b.yMin, &b.xMax,
                    &b.yMax, &end) != 4 || end == 0)
      continue;
    b.text = row.substr(static_cast<std::size_t>(end), row.find("</word>") - static_cast<std::size_t>(end));
    words.push_back(b);
  }
  return words;
}

class FormatProbeTest : public OpenTest {
 protected:
  void SetUp() override {
    OpenTest::SetUp();
    if (probeProgram().empty() || corpusDir().empty() || !pageOraclesAvailable() || assembledFontsDir().empty())
      GTEST_SKIP() << "needs fvprobe, the corpus, poppler and the data folder";
  }
  // The paper's first page with "Dynamic" opening its abstract
  // selected, formatted by `steps`, saved as `out`.
  CommandResult format(const std::filesystem::path& out, const std::string& steps) {
    return runProbe("format " + shellQuote(source_.string()) + " " + shellQuote(out.string()) +
                    " --page 1 --select 3:9-16 " + steps);
  }
  const std::filesystem::path source_ = corpusDir() / "pdfjs" / "tracemonkey_with_annotations.pdf";
};

TEST_F(FormatProbeTest, ALargerWordStandsTallerAndItsParagraphStaysInItsColumn) {
  const auto out = dir_ / "larger.pdf";
  const CommandResult r = format(out, "size=18");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("before font=KUYGUP+NimbusRomNo9L-Regu size=8.966"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("after font=KUYGUP+NimbusRomNo9L-Regu size=18 "), std::string::npos) << r.output;
  const std::vector<TextBox> words = firstPageWords(out);
  const TextBox* dynamic = nullptr;
  const TextBox* next = nullptr;
  for (std::size_t i = 0; i + 1 < words.size() && !dynamic; ++i)
    if (words[i].text == "Dynamic" && words[i].xMin < 60 && words[i + 1].text == "languages") {
      dynamic = &words[i];
      next = &words[i + 1];
    }
  ASSERT_NE(dynamic, nullptr) << "the abstract's first word";
  EXPECT_GT(dynamic->yMax - dynamic->yMin, 1.8f * (next->yMax - next->yMin));
  // The left column, from its heading "Abstract" on, ends at 293.1.
  float columnTop = 0;
  for (const TextBox& w : words)
    if (w.text == "Abstract") columnTop = w.yMin;
  ASSERT_GT(columnTop, 0);
  for (const TextBox& w : words) {
    if (w.xMin < 290 && w.yMin >= columnTop) {
      EXPECT_LE(w.xMax, 293.6f) << w.text << " leaves the column";
    }
  }
}

TEST_F(FormatProbeTest, UndoingTheChangeDrawsThePageAsItWas) {
  const auto unedited = dir_ / "unedited.pdf";
  const auto undone = dir_ / "undone.pdf";
  ASSERT_EQ(format(unedited, "").status, 0);
  const CommandResult r = format(undone, "size=18 charspace=50 fill=1,0,0 undo=3");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("after font=KUYGUP+NimbusRomNo9L-Regu size=8.966 charspace=0"), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find(" fill=0 "), std::string::npos) << r.output;
  const auto expected = dir_ / "expected.ppm";
  const auto actual = dir_ / "actual.ppm";
  ASSERT_TRUE(renderPage(unedited, 1, 100, expected));
  ASSERT_TRUE(renderPage(undone, 1, 100, actual));
  EXPECT_EQ(compareRegions(readPnm(expected), readPnm(actual), RegionTolerance{32, 24, 0}), "");
}

// What the first page of `pdf` draws, as mutool traces it (glyphs, places,
// fonts, colours and line widths), and its words with their boxes.
std::string firstPageDrawing(const std::filesystem::path& pdf) {
  const std::string file = shellQuote(pdf.string());
  std::string trace = runPipeline("mutool trace " + file + " 1").output;
  trace.erase(0, trace.find('\n'));  // the line naming the file
  const std::string words = runPipeline("pdftotext -q -bbox -f 1 -l 1 " + file + " -").output;
  return trace + words.substr(std::min(words.size(), words.find("<page")));  // past the dates of the save
}

// Whether two drawings are one: the same text between their numbers, and
// numbers a hundredth apart at most (a page written anew rounds its places,
// one kept as read does not).
bool sameDrawing(const std::string& a, const std::string& b) {
  auto isNumberStart = [](const std::string& text, std::size_t at) {
    return std::isdigit(static_cast<unsigned char>(text[at])) ||
           ((text[at] == '-' || text[at] == '.') && at + 1 < text.size() &&
            std::isdigit(static_cast<unsigned char>(text[at + 1])));
  };
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (isNumberStart(a, i) && isNumberStart(b, j)) {
      std::size_t usedA = 0, usedB = 0;
      const double x = std::stod(a.substr(i, 32), &usedA), y = std::stod(b.substr(j, 32), &usedB);
      if (std::fabs(x - y) > 0.01) return false;
      i += usedA;
      j += usedB;
    } else if (a[i++] != b[j++]) {
      return false;
    }
  }
  return i == a.size() && j == b.size();
}

// A step saved, undone and saved again: the second file draws the page as
// the save without the step does; made again and saved, as the first save
// drew it. Each save writes what the one before it left, so a step taken
// back after a save must still reach the next file.
class SavedThenUndoneProbeTest : public FormatProbeTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SavedThenUndoneProbeTest, TheNextSaveWritesTheUndoAndTheRedo) {
  const auto unedited = dir_ / "unedited.pdf";
  const auto applied = dir_ / "applied.pdf";
  const auto undone = dir_ / "undone.pdf";
  const auto redone = dir_ / "redone.pdf";
  ASSERT_EQ(format(unedited, "").status, 0);
  const CommandResult r = format(redone, std::string(GetParam()) + " save=" + shellQuote(applied.string()) +
                                             " undo=1 save=" + shellQuote(undone.string()) + " redo=1");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string before = firstPageDrawing(unedited);
  const std::string after = firstPageDrawing(applied);
  ASSERT_FALSE(sameDrawing(after, before)) << "the step changes nothing drawn";
  EXPECT_TRUE(sameDrawing(firstPageDrawing(undone), before)) << "the undone save draws otherwise";
  EXPECT_TRUE(sameDrawing(firstPageDrawing(redone), after)) << "the redone save draws otherwise";
}

INSTANTIATE_TEST_SUITE_P(AttributeSteps, SavedThenUndoneProbeTest,
                         ::testing::Values("size=18", "font=NimbusRomNo9L-Medi", "charspace=50", "wordspace=300",
                                           "rise=3", "super", "fill=1,0,0", "stroke=0,0,1", "underline", "strike",
                                           "align=R"));

// pdffonts's row for the abstract's font in the first page of `pdf`.
std::string abstractFontRow(const std::filesystem::path& pdf) {
  const CommandResult r = runPipeline("pdffonts -f 1 -l 1 " + shellQuote(pdf.string()));
  std::istringstream in(r.output);
  std::string row;
  while (std::getline(in, row))
    if (row.rfind("KUYGUP+NimbusRomNo9L-Regu ", 0) == 0) return row;
  return "";
}

TEST_F(FormatProbeTest, AnUnembeddedFontIsNoLongerEmbedded) {
  const auto out = dir_ / "unembedded.pdf";
  const CommandResult r = format(out, "unembed");
  ASSERT_EQ(r.status, 0) << r.output;
  std::istringstream row(abstractFontRow(out));
  std::string name, type1, type2, encoding, embedded;
  row >> name >> type1 >> type2 >> encoding >> embedded;
  EXPECT_EQ(embedded, "no") << row.str();
}

// pdftotext's first page of `pdf` without white space.
std::string firstPageLetters(const std::filesystem::path& pdf) {
  std::string letters;
  for (char c : runPipeline("pdftotext -q -f 1 -l 1 " + shellQuote(pdf.string()) + " -").output)
    if (!std::isspace(static_cast<unsigned char>(c))) letters += c;
  return letters;
}

// Embedding the font again, by its own step or by undo, gives back the
// font as the unedited save has it, with the page's text kept. (Each step
// re-flows the story, whose justified lines may break elsewhere than the
// source's: renders and line breaks are not compared.)
class FontBackProbeTest : public FormatProbeTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FontBackProbeTest, TheFontIsAsTheUneditedSaveHasIt) {
  const auto unedited = dir_ / "unedited.pdf";
  const auto back = dir_ / "back.pdf";
  ASSERT_EQ(format(unedited, "").status, 0);
  const CommandResult r = format(back, GetParam());
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string row = abstractFontRow(back);
  EXPECT_NE(row.find(" yes yes "), std::string::npos) << row;
  EXPECT_EQ(runPipeline("pdffonts " + shellQuote(back.string())).output,
            runPipeline("pdffonts " + shellQuote(unedited.string())).output);
  EXPECT_EQ(firstPageLetters(back), firstPageLetters(unedited));
}

INSTANTIATE_TEST_SUITE_P(FontSteps, FontBackProbeTest, ::testing::Values("unembed reembed", "unembed undo=1"));

// `font=NAME` takes a font any text of the page is drawn in, not only one
// of the selected story: here the page's second paragraph's Courier, for a
// word of its first, in Helvetica.
TEST(FormatProbeFonts, AFontOfAnotherStoryOfThePageIsFound) {
  if (probeProgram().empty()) GTEST_SKIP() << "needs fvprobe";
  const std::filesystem::path dir = scratchDir("FormatProbeFonts");
  const std::string page =
      PdfBuilder()
          .object(1, "<< /Type /Catalog /Pages 2 0 R >>")
          .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
          .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R /Resources << /Font << "
                     "/F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> "
                     "/F2 << /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >> >> >> >>")
          .stream(4, "<< >>",
                  "BT /F1 10 Tf 20 250 Td (A first paragraph of plain words) Tj ET\n"
                  "BT /F2 10 Tf 20 60 Td (typed words far below it) Tj ET\n")
          .trailer("/Root 1 0 R")
          .build();
  writeFile(dir / "two.pdf", page);
  const CommandResult r = runProbe("format " + shellQuote((dir / "two.pdf").string()) + " " +
                                   shellQuote((dir / "out.pdf").string()) + " --page 1 --select 1:2-7 font=Courier");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("before font=Helvetica "), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("after font=Courier "), std::string::npos) << r.output;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace folvo::test
