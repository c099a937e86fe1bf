// Corpus pages turned by /Rotate, cut by crop boxes (inside and outside
// their media boxes), and shaded (axial and radial shadings with and
// without /Extend, function-based ones, Coons and tensor meshes), drawn by
// fvprobe render at 72 dpi against mutool draw without anti-aliasing, both
// from a copy whose text is invisible (each reader rasterises glyphs its own
// way). Every pixel of each picture must have one within a pixel in the
// other whose colours lie within a few levels, but for the pixels a page
// names below, and why.
//
// Pages left out, and why: pdfjs/function_based_shading.pdf (one of its
// PostScript functions takes `mod` of reals, which each reader answers its
// own way), pdfjs/issue8565.pdf (a soft mask inside a tiling cell, drawn
// opaquely). Tiling patterns whose BBox is larger than their step are
// compared in the tiling tests.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "doc/open_test_support.h"
#include "doc/probe_run.h"
#include "render_test_support.h"
#include "support/shell.h"
#include "support/test_paths.h"
#include "textless_copy.h"

namespace {

using folvo::test::Picture;

struct ProbePage {
  const char* path;  // in the corpus
  int page;          // from 1
  long allowed;      // pixels of either picture that may lie further
};

const ProbePage kProbePages[] = {
    // Crop boxes inside their media boxes, then media boxes larger than
    // the page, at each of the four turns.
    {"qpdf/boxes.pdf", 1, 0},
    {"qpdf/boxes.pdf", 2, 0},
    {"qpdf/boxes.pdf", 3, 0},
    {"qpdf/boxes.pdf", 4, 0},
    {"qpdf/boxes.pdf", 5, 0},
    {"qpdf/boxes.pdf", 6, 0},
    {"qpdf/boxes.pdf", 7, 0},
    {"qpdf/boxes.pdf", 8, 0},
    // Forms on turned pages, with and without a crop box.
    {"qpdf/fxo-green.pdf", 3, 0},
    {"qpdf/fxo-green.pdf", 5, 0},
    {"qpdf/fxo-green.pdf", 7, 0},
    {"qpdf/fxo-blue.pdf", 3, 0},
    {"qpdf/fxo-blue.pdf", 4, 0},
    {"pdfjs/issue6296.pdf", 1, 0},                     // radial, extended
    {"pdfjs/issue6298.pdf", 1, 0},                     // axial, not extended
    {"pdfjs/issue7339_reduced.pdf", 1, 0},             // axial in its BBox, not extended
    {"pdfjs/postscript_type4_many_outputs.pdf", 1, 0},  // axial, extended
    {"normalized/pdfjs/type4psfunc.pdf", 1, 0},
    {"pdfjs/function_based_shading_cmyk.pdf", 1, 0},
    {"pdfjs/coons-allflags-withfunction.pdf", 1, 4},   // patch edges rounded apart
    {"pdfjs/tensor-allflags-withfunction.pdf", 1, 20},
    {"pdfjs/issue2948.pdf", 1, 80},                    // patch edges rounded apart
    // A wide stroke under a CTM that squeezes it unevenly: its edge pixels.
    {"pdfjs/issue6769_no_matrix.pdf", 1, 120},
};

class RenderProbeCorpusTest : public folvo::test::OpenTest, public testing::WithParamInterface<ProbePage> {
 protected:
  void SetUp() override {
    OpenTest::SetUp();
    if (folvo::test::corpusDir().empty()) GTEST_SKIP() << "no corpus on this machine";
    if (folvo::test::probeProgram().empty()) GTEST_SKIP() << "fvprobe is not built";
    for (const char* tool : {"mutool", "qpdf", "fix-qdf"})
      if (!folvo::test::programAvailable(tool)) GTEST_SKIP() << tool << " is not installed";
  }
};

TEST_P(RenderProbeCorpusTest, MatchesMupdf) {
  const ProbePage& p = GetParam();
  const std::filesystem::path pdf = folvo::test::textlessCopy(folvo::test::corpusDir() / p.path, dir_);
  const std::string page = std::to_string(p.page), ours = (dir_ / "ours.png").string(),
                    theirs = (dir_ / "theirs.png").string();
  const folvo::test::CommandResult result =
      folvo::test::runProbe("render " + folvo::test::shellQuote(pdf.string()) + " " + page + " " +
                            folvo::test::shellQuote(ours), 120);
  ASSERT_EQ(result.status, 0) << result.output;
  folvo::test::runCommand("mutool draw -q -A 0 -r 72 -o " + folvo::test::shellQuote(theirs) + " " +
                              folvo::test::shellQuote(pdf.string()) + " " + page,
                          120);
  const Picture mine = folvo::test::readPng(ours), other = folvo::test::readPng(theirs);
  ASSERT_GT(other.width, 0);
  ASSERT_EQ(mine.width, other.width);
  ASSERT_EQ(mine.height, other.height);
  EXPECT_LE(folvo::test::unmatchedPixels(mine, other, 16), p.allowed);
  EXPECT_LE(folvo::test::unmatchedPixels(other, mine, 16), p.allowed);
}

INSTANTIATE_TEST_SUITE_P(Corpus, RenderProbeCorpusTest, testing::ValuesIn(kProbePages),
                         [](const testing::TestParamInfo<ProbePage>& info) {
                           std::string name = std::filesystem::path(info.param.path).stem().string() + "_p" +
                                              std::to_string(info.param.page);
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
