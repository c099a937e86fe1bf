// Vector pages of the corpus (a technical drawing, forms ruled with thin
// boxes and clips, pages of boxes and lines) at 72 dpi against pdftoppm
// without anti-aliasing, on their ink other than text (text is compared
// on its own, anti-aliased): both draw a copy of the file whose text is
// invisible (every text object in render mode 3), and annotations are left
// out of poppler's picture.
//
// Ink agrees as in the hand-made fixtures (ours within a pixel of
// poppler's, poppler's within two of ours), with two allowances that
// whole pages need: where a shape is painted over the edge of another,
// each renderer moves the edge of the ink below with its own edge of the
// shape above, so paint of the other picture next to a pixel excuses it;
// and one pixel in a thousand of poppler's ink may lie further (edges of a
// drawing's small stroked circles and of its lettering).
//
// Pages left out, and why: pages with annotations (widgets are drawn from
// the appearances the document model picks, other annotations are not in
// display lists), pages turned by /Rotate (file renders leave them
// unturned: the probe's turned pictures are compared with MuPDF's), pages with transparency (painted opaquely), forms whose
// /BBox would clip them (display lists do not clip forms), CalGray and
// CalRGB colours (mapped to grey differently).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/base/error_status.h"
#include "doc/open_test_support.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "picture_readers.h"
#include "render/context/render_request.h"
#include "render_test_support.h"
#include "textless_copy.h"
#include "support/corpus_manifest.h"
#include "support/file_io.h"
#include "support/pnm.h"
#include "support/shell.h"

namespace {

using folvo::test::corpusDir;
using folvo::test::Picture;

struct VectorPage {
  const char* path;  // in the corpus
  int page;          // from 1
};

const VectorPage kVectorPages[] = {
    {"pdfjs/issue12810.pdf", 1},              // a technical drawing: 38,000 paths, hatching and lettering
    {"normalized/pdfjs/issue6127.pdf", 1},    // a form ruled with boxes thinner than a pixel
    {"normalized/pdfjs/issue6127.pdf", 2},
    {"normalized/pdfjs/issue6127.pdf", 3},
    {"qpdf/deterministic-id-in.pdf", 2},      // rules stroked inside clips half a point tall
    {"pdfjs/Test-plusminus.pdf", 1},
    {"pdfjs/issue14117.pdf", 1},              // stroked and filled boxes in several bands
    {"pdfjs/issue7454.pdf", 1},
    {"pdfjs/issue840.pdf", 2},
    {"normalized/pdfjs/issue20324.pdf", 1},
    {"normalized/pdfjs/issue17730.pdf", 1},
    {"normalized/pdfjs/file_pdfjs_test.pdf", 4},
    {"qpdf/form-filled-by-acrobat-out.pdf", 1},
};

class RenderVectorCorpusTest : public folvo::test::OpenTest {
 protected:
  void SetUp() override {
    OpenTest::SetUp();
    if (corpusDir().empty()) GTEST_SKIP() << "no corpus on this machine";
    for (const char* tool : {"pdftoppm", "qpdf", "fix-qdf"})
      if (!folvo::test::programAvailable(tool)) GTEST_SKIP() << tool << " is not installed";
  }

  // Poppler's grey picture of `page` of `pdf` at 72 dpi, without
  // annotations, cut to `width` x `height` (it rounds fractional page
  // sizes up where we round them).
  Picture poppler(const std::filesystem::path& pdf, int page, int width, int height) {
    const std::filesystem::path base = dir_ / "poppler";
    folvo::test::runCommand("pdftoppm -aa no -aaVector no -hide-annotations -cropbox -gray -r 72 -f " +
                            std::to_string(page) + " -l " + std::to_string(page) + " -singlefile " +
                            folvo::test::shellQuote(pdf.string()) + " " + folvo::test::shellQuote(base.string()));
    folvo::test::Pnm pnm = folvo::test::readPnm(base.string() + ".pgm");
    Picture picture{std::min(pnm.width, width), std::min(pnm.height, height), 1, 8, {}, ""};
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x)
        picture.samples.push_back(static_cast<uint8_t>(pnm.samples[static_cast<std::size_t>(y) * pnm.width + x]));
    return picture;
  }
};

TEST_F(RenderVectorCorpusTest, NonTextInkMatchesPoppler) {
  for (const VectorPage& vector : kVectorPages) {
    SCOPED_TRACE(std::string(vector.path) + " page " + std::to_string(vector.page));
    const std::filesystem::path pdf = folvo::test::textlessCopy(corpusDir() / vector.path, dir_);
    folvo::OpenDocPtr doc(fpDocOpen(pdf.c_str()));
    ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
    FPPage* page = fpDocGetPage(doc.get(), vector.page - 1);
    ASSERT_NE(page, nullptr) << trvGetErrorMsg();
    const std::string out = (dir_ / "ours.png").string();
    RenderRequest request = folvo::test::cropBoxRequest(doc.get(), page, out, 72, kDeviceGrey, ' ', 20000);
    trvClearError();
    ASSERT_EQ(ripRenderPage(&request), 0) << trvGetErrorMsg();
    Picture ours = folvo::test::readPng(out);
    Picture theirs = poppler(pdf, vector.page, ours.width, ours.height);
    ASSERT_GT(theirs.width, 0);
    EXPECT_EQ(folvo::test::compareInk(ours, theirs, {1, 2, 1, 1}), "");
    fpPageRelease(page);
  }
}

}  // namespace
