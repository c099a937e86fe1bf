// fvprobe edit on real pages of the benchmark documents: editing begun and
// saved without typing leaves the page as it was; a word typed into a
// paragraph reads in place, stays inside the text block and leaves the
// rest of the page as it was drawn; typing, deleting and undoing it all
// gives the page back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "doc/open_test_support.h"
#include "doc/probe_run.h"
#include "support/page_oracle.h"
#include "support/pnm.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

struct EditedPage {
  const char* file;
  int page;
};

constexpr EditedPage kEditedPages[] = {{"fancyhdr.pdf", 3}, {"encguide.pdf", 2}};

// The text pdftotext reads on one page, blanks taken out: a page written
// anew may give its lines in another order of blocks.
std::string pageWords(const std::filesystem::path& pdf, int page) {
  const CommandResult r = runPipeline("pdftotext -q -f " + std::to_string(page) + " -l " + std::to_string(page) +
                                      " " + shellQuote(pdf.string()) + " -");
  std::string out;
  for (char c : r.output)
    if (!std::isspace(static_cast<unsigned char>(c))) out += c;
  return out;
}

// The largest right edge of pdftotext's words on the page.
float rightmostWord(const std::filesystem::path& pdf, int page) {
  const CommandResult r = runPipeline("pdftotext -q -bbox -f " + std::to_string(page) + " -l " +
                                      std::to_string(page) + " " + shellQuote(pdf.string()) + " -");
  float right = 0;
  std::istringstream in(r.output);
  std::string row;
  while (std::getline(in, row)) {
    float xMin, yMin, xMax;
    if (std::sscanf(row.c_str(), " <word xMin=\"%f\" yMin=\"%f\" xMax=\"%f\"", &xMin, &yMin, &xMax) == 3)
      right = std::max(right, xMax);
  }
  return right;
}

// The fonts pdffonts lists for the page, by name.
std::vector<std::string> listedFonts(const std::filesystem::path& pdf, int page) {
  const CommandResult r = runPipeline("pdffonts -f " + std::to_string(page) + " -l " + std::to_string(page) + " " +
                                      shellQuote(pdf.string()));
  std::vector<std::string> names;
  std::istringstream in(r.output);
  std::string row;
  for (int skip = 0; std::getline(in, row);)
    if (++skip > 2) names.push_back(row.substr(0, row.find(' ')));
  std::sort(names.begin(), names.end());
  return names;
}

// Rows `top` to `bottom` (pixels from the top) blanked, so that a picture
// can be compared everywhere else.
Pnm withoutBand(Pnm picture, int top, int bottom) {
  const auto rowSamples = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.components);
  for (int y = std::max(top, 0); y <= bottom && y < picture.height; ++y)
    std::fill_n(picture.samples.begin() + static_cast<std::ptrdiff_t>(rowSamples * static_cast<std::size_t>(y)),
                rowSamples, uint16_t{255});
  return picture;
}

constexpr RegionTolerance kUnchangedDrawing = {16, 0, 0};
// A page written anew: a glyph here and there lands on another fraction of
// a pixel (as in the save tests).
constexpr RegionTolerance kRewrittenDrawing = {24, 48, 40};

class EditProbeTest : public OpenTest {
 protected:
  bool ready() const { return !probeProgram().empty() && !benchDir().empty() && pageOraclesAvailable(); }

  CommandResult edit(const EditedPage& p, const std::filesystem::path& out, const std::string& steps) {
    const std::filesystem::path source = benchDir() / p.file;
    return runProbe("edit " + shellQuote(source.string()) + " " + shellQuote(out.string()) + " --page " +
                    std::to_string(p.page) + " " + steps);
  }

  Pnm picture(const std::filesystem::path& pdf, int page, const std::string& name) {
    const std::filesystem::path ppm = dir_ / (name + ".ppm");
    EXPECT_TRUE(renderPage(pdf, page, 72, ppm)) << pdf;
    return readPnm(ppm);
  }
};

TEST_F(EditProbeTest, BeginningAndSavingWithoutTypingChangesNothingAReaderSees) {
  if (!ready()) GTEST_SKIP() << "needs fvprobe, the benchmark documents and poppler";
  for (const EditedPage& p : kEditedPages) {
    SCOPED_TRACE(p.file);
    const std::filesystem::path source = benchDir() / p.file;
    const std::filesystem::path out = dir_ / (std::string("same-") + p.file);
    const CommandResult r = edit(p, out, "");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("undo depth: 0\n"), std::string::npos) << r.output;
    for (int page : {p.page - 1, p.page, p.page + 1}) EXPECT_EQ(pageWords(out, page), pageWords(source, page)) << page;
    EXPECT_EQ(compareRegions(picture(source, p.page, "source"), picture(out, p.page, "same"), kRewrittenDrawing), "");
    EXPECT_EQ(listedFonts(out, p.page), listedFonts(source, p.page));
  }
}

TEST_F(EditProbeTest, AWordTypedIntoAParagraphReadsInPlaceAndLeavesTheRestOfThePageAsItWas) {
  if (!ready()) GTEST_SKIP() << "needs fvprobe, the benchmark documents and poppler";
  const EditedPage p = kEditedPages[0];
  const std::filesystem::path source = benchDir() / p.file;
  const std::filesystem::path out = dir_ / "typed.pdf";
  // The caret on "describes" in the first line of the page's first paragraph
  // (pdftotext puts it at x 226.8, y 126.3 to 139.2 from the top).
  const CommandResult r = edit(p, out, "caret-at=227.5,709.1 'type=new '");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("This document new describes version 4"), std::string::npos) << r.output;
  EXPECT_NE(pageWords(out, p.page).find("Thisdocumentnewdescribesversion4"), std::string::npos);
  EXPECT_LE(rightmostWord(out, p.page), rightmostWord(source, p.page) + 0.1f) << "every word inside the text block";
  EXPECT_EQ(runCommand("qpdf --check " + shellQuote(out.string()), 60, false).status, 0);
  EXPECT_EQ(listedFonts(out, p.page), listedFonts(source, p.page)) << "the paragraph's own font kept";
  // That paragraph runs from 126 to 199 points below the page's top; all
  // else draws as it did.
  EXPECT_EQ(compareRegions(withoutBand(picture(source, p.page, "source"), 120, 205),
                           withoutBand(picture(out, p.page, "typed"), 120, 205), kUnchangedDrawing),
            "");
  const std::string otherPages = pageWords(out, 2) + pageWords(out, 4);
  EXPECT_EQ(otherPages, pageWords(source, 2) + pageWords(source, 4));
}

TEST_F(EditProbeTest, FiveTypedFiveDeletedAndAllUndoneGiveThePageBack) {
  if (!ready()) GTEST_SKIP() << "needs fvprobe, the benchmark documents and poppler";
  const EditedPage p = kEditedPages[0];
  const std::filesystem::path source = benchDir() / p.file;
  const std::string caret = "caret-at=227.5,709.1 ";
  const CommandResult typed = edit(p, dir_ / "typed.pdf", caret + "type=abcde");
  ASSERT_EQ(typed.status, 0) << typed.output;
  const CommandResult deleted = edit(p, dir_ / "deleted.pdf", caret + "type=abcde backspace=5");
  ASSERT_EQ(deleted.status, 0) << deleted.output;
  EXPECT_EQ(pageWords(dir_ / "deleted.pdf", p.page), pageWords(source, p.page));
  const CommandResult half = edit(p, dir_ / "half.pdf", caret + "type=abcde backspace=5 undo=5");
  ASSERT_EQ(half.status, 0) << half.output;
  EXPECT_EQ(pageWords(dir_ / "half.pdf", p.page), pageWords(dir_ / "typed.pdf", p.page));
  const CommandResult undone = edit(p, dir_ / "undone.pdf", caret + "type=abcde backspace=5 undo=10");
  ASSERT_EQ(undone.status, 0) << undone.output;
  EXPECT_NE(undone.output.find("undo depth: 0\n"), std::string::npos) << undone.output;
  EXPECT_EQ(pageWords(dir_ / "undone.pdf", p.page), pageWords(source, p.page));
  EXPECT_EQ(compareRegions(picture(source, p.page, "source"), picture(dir_ / "undone.pdf", p.page, "undone"),
                           kUnchangedDrawing),
            "");
}

TEST_F(EditProbeTest, ACharacterNoFontShowsIsRefused) {
  if (!ready()) GTEST_SKIP() << "needs fvprobe, the benchmark documents and poppler";
  // U+0378 is unassigned: neither the paragraph's font nor an installed one has it.
  const CommandResult r = edit(kEditedPages[0], dir_ / "refused.pdf", "caret-at=227.5,709.1 type=\xcd\xb8");
  EXPECT_NE(r.status, 0) << "the keystroke is refused, not drawn with a wrong or missing glyph";
  EXPECT_FALSE(std::filesystem::exists(dir_ / "refused.pdf"));
}

}  // namespace
}  // namespace folvo::test
