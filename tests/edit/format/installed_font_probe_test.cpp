// A word of a real paper set in an installed font with fvprobe format: the
// saved file embeds the font (a TrueType, CFF or Type 1 font cut down to
// the glyphs the page shows), poppler lists it, extracts the
// words and draws them, and qpdf finds the file sound.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "doc/open_test_support.h"
#include "doc/probe_run.h"
#include "support/page_oracle.h"
#include "support/pnm.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

struct InstalledFontCase {
  const char* name;     // the installed font's full name, as fvprobe sysfonts lists it
  const char* file;     // its file
  const char* type;     // the type pdffonts gives the embedded font
  bool subset;          // cut down to the glyphs shown
};

std::ostream& operator<<(std::ostream& out, const InstalledFontCase& c) { return out << c.name; }

// pdffonts's row for the font named `name` (behind a subset tag or not):
// its type, its emb, sub and uni columns, and its object number.
struct ListedFont {
  std::string type, embedded, subset, unicode;
  int object = 0;
};

bool listedFont(const std::filesystem::path& pdf, const std::string& name, ListedFont* font) {
  const std::regex row("^(?:[A-Z]{6}\\+)?" + name + " +(.+?) +\\S+ +(yes|no) +(yes|no) +(yes|no) +(\\d+) +\\d+$");
  std::istringstream in(runPipeline("pdffonts " + shellQuote(pdf.string())).output);
  std::smatch match;
  for (std::string line; std::getline(in, line);) {
    if (!std::regex_match(line, match, row)) continue;
    *font = {match[1], match[2], match[3], match[4], std::stoi(match[5])};
    return true;
  }
  return false;
}

// The decoded size of the program of font object `object`, followed
// through a Type 0 font's descendant and the font descriptor; -1 when
// there is none.
long programBytes(const std::filesystem::path& pdf, int object, int depth = 0) {
  const std::string text = runPipeline("qpdf --show-object=" + std::to_string(object) + " " + shellQuote(pdf.string())).output;
  std::smatch match;
  if (std::regex_search(text, match, std::regex("/FontFile[23]? (\\d+) 0 R"))) {
    return static_cast<long>(runPipeline("qpdf --show-object=" + match[1].str() + " --filtered-stream-data " +
                                         shellQuote(pdf.string()))
                                 .output.size());
  }
  if (depth < 2 && std::regex_search(text, match, std::regex("/(?:DescendantFonts \\[ ?|FontDescriptor )(\\d+) 0 R")))
    return programBytes(pdf, std::stoi(match[1]), depth + 1);
  return -1;
}

struct WordBox {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// pdftotext's box of the first word `text` of page 1 left of x = 100.
bool wordBox(const std::filesystem::path& pdf, const std::string& text, WordBox* box) {
  std::istringstream in(runPipeline("pdftotext -q -bbox -f 1 -l 1 " + shellQuote(pdf.string()) + " -").output);
  for (std::string row; std::getline(in, row);) {
    if (row.find(">" + text + "</word>") == std::string::npos) continue;
    if (std::sscanf(row.c_str(), " <word xMin=\"%f\" yMin=\"%f\" xMax=\"%f\" yMax=\"%f\"", &box->xMin, &box->yMin,
                    &box->xMax, &box->yMax) == 4 &&
        box->xMin < 100)
      return true;
  }
  return false;
}

// The share of dark pixels inside `box` (points) of a page drawn at `dpi`.
double inkShare(const Pnm& page, const WordBox& box, int dpi) {
  const float scale = dpi / 72.0f;
  int dark = 0, all = 0;
  for (int y = static_cast<int>(box.yMin * scale); y < static_cast<int>(box.yMax * scale) && y < page.height; ++y) {
    for (int x = static_cast<int>(box.xMin * scale); x < static_cast<int>(box.xMax * scale) && x < page.width; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * page.width + x) * page.components;
      dark += page.samples[at] < page.maxValue / 2;
      ++all;
    }
  }
  return all ? static_cast<double>(dark) / all : 0;
}

class InstalledFontProbeTest : public OpenTest, public ::testing::WithParamInterface<InstalledFontCase> {
 protected:
  void SetUp() override {
    OpenTest::SetUp();
    if (probeProgram().empty() || corpusDir().empty() || !pageOraclesAvailable() || assembledFontsDir().empty())
      GTEST_SKIP() << "needs fvprobe, the corpus, poppler and the data folder";
    if (!std::filesystem::exists(GetParam().file)) GTEST_SKIP() << GetParam().file << " is not installed";
  }
  const std::filesystem::path source_ = corpusDir() / "pdfjs" / "tracemonkey_with_annotations.pdf";
};

TEST_P(InstalledFontProbeTest, TheWordIsSavedInTheEmbeddedFont) {
  const InstalledFontCase& font = GetParam();
  const auto out = dir_ / "installed.pdf";
  // "Dynamic", opening the abstract.
  const CommandResult r = runProbe("format " + shellQuote(source_.string()) + " " + shellQuote(out.string()) +
                                   " --page 1 --select 3:9-16 " + shellQuote(std::string("font=") + font.name));
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find(std::string("after font=") + font.name + " "), std::string::npos) << r.output;
  EXPECT_EQ(runPipeline("qpdf --check " + shellQuote(out.string()) + " >/dev/null 2>&1; echo $?").output, "0\n");

  ListedFont listed;
  ASSERT_TRUE(listedFont(out, font.name, &listed)) << runPipeline("pdffonts " + shellQuote(out.string())).output;
  EXPECT_EQ(listed.type, font.type);
  EXPECT_EQ(listed.embedded, "yes");
  EXPECT_EQ(listed.subset, font.subset ? "yes" : "no");
  const long bytes = programBytes(out, listed.object);
  ASSERT_GT(bytes, 0);
  const auto installed = static_cast<long>(std::filesystem::file_size(font.file));
  if (font.subset) {
    EXPECT_LT(bytes * 10, installed) << bytes << " of " << installed << " bytes";
  }

  // The words read as before, the changed one where it stood, and it is drawn.
  WordBox before, after;
  ASSERT_TRUE(wordBox(source_, "Dynamic", &before));
  ASSERT_TRUE(wordBox(out, "Dynamic", &after));
  EXPECT_NEAR(after.xMin, before.xMin, 1);
  EXPECT_NEAR(after.yMax, before.yMax, 2);
  EXPECT_NE(runPipeline("pdftotext -q -f 1 -l 1 " + shellQuote(out.string()) + " -").output.find(
                "Dynamic languages such as JavaScript are more difficult to"),
            std::string::npos);
  const auto picture = dir_ / "page.ppm";
  ASSERT_TRUE(renderPage(out, 1, 100, picture));
  EXPECT_GT(inkShare(readPnm(picture), after, 100), 0.08) << "the word is not drawn";
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, InstalledFontProbeTest,
    ::testing::Values(InstalledFontCase{"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                        "CID TrueType", true},
                      // OpenType of CFF outlines, and Type 1.
                      InstalledFontCase{"NimbusSans-Regular", "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf",
                                        "Type 1C", true},
                      InstalledFontCase{"Nimbus Sans Regular", "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1",
                                        "Type 1", true}));

}  // namespace
}  // namespace folvo::test
