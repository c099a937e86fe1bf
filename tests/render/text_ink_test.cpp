/*
 * Renders one PDF page with the project's own renderer and with pdftoppm, then judges whether the
 * ink agrees within a tolerance. Our rendering comes first because its pixel size is handed to the
 * poppler side. Pages that cannot be opened, chosen or rendered are left out, not counted as
 * differing.
 */
#include "text_ink_test.h"

#include <cmath>

#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "doc/page/page_boxes.h"
#include "support/ink_compare.h"
#include "support/pnm.h"
#include "support/shell.h"
#include "support/test_paths.h"
#include "support/text_pages/text_page_filter.h"

namespace folvo::test {

void TextInkTest::SetUp() {
  RenderTest::SetUp();
  // The skip returns from here, so the CMap directory stays unset.
  if (!programAvailable("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
  if (const std::filesystem::path cmaps = assembledCMapDir(); !cmaps.empty()) fpSetCMapDir(cmaps.c_str());
}

void TextInkTest::TearDown() {
  fpSetCMapDir(nullptr);
  RenderTest::TearDown();
}

Picture TextInkTest::popplerPage(const std::filesystem::path& pdf, int number, int width, int height) {
  const std::filesystem::path base = dir_ / "poppler";
  // Pages count from 1 here, and -singlefile keeps the page number out of the output name, so the
  // result is read from poppler.pgm.
  runCommand(std::string("pdftoppm ") + kPopplerTextOptions + " -f " + std::to_string(number) + " -l " +
             std::to_string(number) + " -singlefile " + shellQuote(pdf.string()) + " " + shellQuote(base.string()));
  return popplerPicture(readPnm(base.string() + ".pgm"), width, height);
}

// Writes *why only when both pictures exist; an empty text means agreement.
Verdict TextInkTest::compare(const std::filesystem::path& pdf, int index, std::string* why) {
  OpenDocPtr opened(fpDocOpen(pdf.c_str()));
  if (!opened || index >= opened->pageCount) return Verdict::kLeftOut;
  FPPage* page = fpDocGetPage(opened.get(), index);
  if (!page) return Verdict::kLeftOut;
  Verdict verdict = Verdict::kLeftOut;
  if (textPageToCompare(page)) {
    const std::string out = (dir_ / "ours.png").string();
    RenderRequest request = cropBoxRequest(opened.get(), page, out, kTextInkDpi, kDeviceGrey, kRenderFormatPNG, 20000);
    request.smoothingLimit = 60;
    trvClearError();
    if (ripRenderPage(&request) == 0) {
      Picture ours = readPng(out);
      // Index 0 becomes pdftoppm page 1.
      Picture theirs = popplerPage(pdf, index + 1, ours.width, ours.height);
      if (theirs.width > 0) {
        *why = compareInk(ours, theirs, kTextInkTolerance);
        verdict = why->empty() ? Verdict::kAgrees : Verdict::kDiffers;
      }
    }
  }
  trvClearError();
  fpPageRelease(page);
  return verdict;
}

}  // namespace folvo::test
