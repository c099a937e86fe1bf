// Public corpus pages rendered in every device: a render either succeeds or
// reports the nodes it cannot draw yet, the picture has poppler's size for
// the same resolution, and cutting the page into bands never changes it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "doc/open_test_support.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "picture_readers.h"
#include "render/context/render_request.h"
#include "render_test_support.h"
#include "support/corpus_manifest.h"
#include "support/pnm.h"
#include "support/shell.h"

namespace {

using folvo::test::corpusDir;

// Every n-th readable file of the whole corpus (a sample of its own, so that
// the run stays short).
std::vector<folvo::test::CorpusFile> sample() {
  std::vector<folvo::test::CorpusFile> files;
  int index = 0;
  for (const folvo::test::CorpusFile& file : folvo::test::classicPlainFiles(folvo::test::wholeCorpus()))
    if ((file.check == "ok" || file.check == "warn") && index++ % 12 == 0) files.push_back(file);
  return files;
}

class RenderCorpusTest : public folvo::test::OpenTest {
 protected:
  void SetUp() override {
    OpenTest::SetUp();
    if (corpusDir().empty()) GTEST_SKIP() << "no corpus on this machine";
  }

  // Renders page 1 at `dpi`; 0, or 26 with the picture written.
  int renderPage(FPDoc* doc, FPPage* page, int device, int format, int budget, float dpi, const std::string& out) {
    RenderRequest request = folvo::test::cropBoxRequest(doc, page, out, dpi, device, format, budget);
    trvClearError();
    return ripRenderPage(&request);
  }
};

TEST_F(RenderCorpusTest, PagesRenderAlikeInAnyBandsAtPopplersSize) {
  bool poppler = folvo::test::programAvailable("pdftoppm");
  int rendered = 0;
  for (const folvo::test::CorpusFile& file : sample()) {
    SCOPED_TRACE(file.path);
    trvClearError();
    folvo::OpenDocPtr doc(fpDocOpen(file.full().c_str()));
    if (!doc || doc->pageCount == 0) continue;
    FPPage* page = fpDocGetPage(doc.get(), 0);
    if (!page) continue;
    const std::string whole = (dir_ / "whole.raw").string(), banded = (dir_ / "banded.raw").string();
    for (int device : {kDeviceRGB, kDeviceGrey, kDeviceDitheredGrey, kDeviceMono, kDeviceCMYK}) {
      int rc = renderPage(doc.get(), page, device, 'c', 20000, 36, whole);
      ASSERT_TRUE(rc == 0 || rc == kErrNotAvailable) << device << ": " << trvGetErrorMsg();
      ASSERT_EQ(renderPage(doc.get(), page, device, 'c', 2, 36, banded), rc);
      EXPECT_TRUE(folvo::test::readBytesOf(whole) == folvo::test::readBytesOf(banded)) << device;
    }
    ++rendered;
    if (!poppler) continue;
    const std::string png = (dir_ / "page.png").string();
    renderPage(doc.get(), page, kDeviceRGB, ' ', 20000, 36, png);
    folvo::test::Picture ours = folvo::test::readPng(png);
    std::filesystem::path base = dir_ / "poppler";
    folvo::test::runCommand("pdftoppm -cropbox -r 36 -f 1 -l 1 -singlefile " +
                            folvo::test::shellQuote(file.full().string()) +
                            " " + folvo::test::shellQuote(base.string()));
    folvo::test::Pnm theirs = folvo::test::readPnm(base.string() + ".ppm");
    if (theirs.width == 0) continue;
    // File renders leave the page unturned; poppler turns it. Poppler
    // rounds fractional page sizes up where we round them.
    bool turned = fpPageGetRotation(page) % 2 == 1;
    EXPECT_NEAR(ours.width, turned ? theirs.height : theirs.width, 1);
    EXPECT_NEAR(ours.height, turned ? theirs.width : theirs.height, 1);
    fpPageRelease(page);
  }
  EXPECT_GT(rendered, 20);
}

}  // namespace
