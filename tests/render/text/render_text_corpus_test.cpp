// Text pages of the corpus rendered at 150 dpi against pdftoppm: the ink
// of every page agrees within a pixel (anti-aliased text on both sides, ink
// where a sample is darker than half, or within a pixel of the other's
// paint where anti-aliasing of the two parts at the threshold), on every
// page compared but those known to differ, which are named with the reason.
// Pages are compared when they are upright, carry no annotations (poppler
// hides them, widgets are in our display lists), and show text and nothing
// else that is drawn later (images, patterns, shadings, calibrated colours).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/objects/dict_find.h"
#include "doc/open_test_support.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "doc/page/page_display.h"
#include "picture_readers.h"
#include "render/context/render_request.h"
#include "render_test_support.h"
#include "support/corpus_manifest.h"
#include "support/pnm.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace {

using folvo::test::corpusDir;
using folvo::test::Picture;

constexpr int kDpi = 150;
// Text drawn anti-aliased by both: ours within a pixel of poppler's and
// poppler's within a pixel of ours, a pixel in a thousand allowed further.
constexpr folvo::test::InkTolerance kTextTolerance = {1, 1, 1, 1};

// Pages whose text the comparison holds to poppler, and why others are not.
enum class Verdict { kAgrees, kDiffers, kLeftOut };

// Pages whose text does not agree yet, and why. A page here is still
// rendered and counted; one that comes to agree is named in the output so
// that it can leave the table.
struct KnownDifference {
  const char* path;
  int page;  // from 1
  const char* why;
};

const KnownDifference kKnownDifferences[] = {
    // Drawing other than text that is not done yet.
    {"pdfjs/issue12810.pdf", 1, "lettering drawn as thin stroked paths comes out thinner than poppler's"},
    {"pdfjs/extgstate.pdf", 1, "Courier at 36 points: our Type 1 substitute and poppler's Nimbus Mono PS differ at serifs"},
    {"pdfjs/recursiveCompositGlyf.pdf", 1, "poppler paints the whole page black"},
    // Glyph selection of the fonts library: codes mapped to the wrong glyphs or to none.
    {"pdfjs/issue11651.pdf", 1, "a damaged embedded program: poppler draws nothing, we draw the substitute"},
    // Glyphs in place but shaped or placed differently by a pixel or two.
    {"pdfjs/asciihexdecode.pdf", 1, "stroked glyphs rendered per use: \"rld\" half a pixel off"},
};

const KnownDifference* knownDifference(const std::string& path, int page) {
  for (const KnownDifference& known : kKnownDifferences)
    if (path == known.path && page == known.page) return &known;
  return nullptr;
}

class RenderTextCorpusTest : public folvo::test::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (corpusDir().empty()) GTEST_SKIP() << "no corpus on this machine";
    if (!folvo::test::programAvailable("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
    // CID-keyed fonts need their Encoding and UCS2 CMaps, as in the application.
    if (const std::filesystem::path cmaps = folvo::test::assembledCMapDir(); !cmaps.empty())
      fpSetCMapDir(cmaps.c_str());
  }

  void TearDown() override {
    fpSetCMapDir(nullptr);
    RenderTest::TearDown();
  }

  static bool paintedLater(const FPColour& colour) {
    return colour.space == kSpacePattern || colour.space == kSpaceShade || colour.space == kSpaceCalGray ||
           colour.space == kSpaceCalRGB;
  }

  // 1 when the page shows text and nothing whose drawing waits for later
  // work: images, patterns and shadings, and calibrated colours (mapped to
  // grey differently from poppler).
  static bool textOnly(FPPage* page) {
    int error = 0;
    bool text = false;
    for (VisObj* node = fpPageGetVisList(page, &error); node; node = node->next) {
      if (node->kind == kVisImage || node->kind == kVisInlineImage) return false;
      if (node->kind == kVisText) {
        text = true;
        if (paintedLater(fpVisText(node)->fill) || paintedLater(fpVisText(node)->stroke)) return false;
      }
      if (node->kind == kVisPath && (paintedLater(fpVisPath(node)->fill) || paintedLater(fpVisPath(node)->stroke)))
        return false;
    }
    return text;
  }

  Picture poppler(const std::filesystem::path& pdf, int number, int width, int height) {
    const std::filesystem::path base = dir_ / "poppler";
    folvo::test::runCommand("pdftoppm -aaVector no -hide-annotations -cropbox -gray -r " + std::to_string(kDpi) +
                            " -f " + std::to_string(number) + " -l " + std::to_string(number) + " -singlefile " +
                            folvo::test::shellQuote(pdf.string()) + " " + folvo::test::shellQuote(base.string()));
    folvo::test::Pnm pnm = folvo::test::readPnm(base.string() + ".pgm");
    // Poppler rounds fractional page sizes up where we round them.
    Picture picture{std::min(pnm.width, width), std::min(pnm.height, height), 1, 8, {}, ""};
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x)
        picture.samples.push_back(static_cast<uint8_t>(pnm.samples[static_cast<std::size_t>(y) * pnm.width + x]));
    return picture;
  }

  Verdict compare(const std::filesystem::path& pdf, int index, std::string* why) {
    folvo::OpenDocPtr opened(fpDocOpen(pdf.c_str()));
    if (!opened || index >= opened->pageCount) return Verdict::kLeftOut;
    FPPage* page = fpDocGetPage(opened.get(), index);
    if (!page) return Verdict::kLeftOut;
    Verdict verdict = Verdict::kLeftOut;
    if (fpPageGetRotation(page) == 0 && !fpDictFind(page->dict, "Annots") && textOnly(page)) {
      const FPRect* crop = fpPageGetCropBox(page);
      const std::string out = (dir_ / "ours.png").string();
      RenderRequest request = {};
      request.document = opened.get();
      request.page = page;
      request.outputPath = out.c_str();
      request.formatLetter = kRenderFormatPNG;
      request.colourDevice = kDeviceGrey;
      request.width = std::round(std::fabs(crop->right - crop->left) * kDpi / 72);
      request.height = std::round(std::fabs(crop->top - crop->bottom) * kDpi / 72);
      request.memoryBudget = 20000;
      request.smoothingLimit = 60;
      trvClearError();
      if (ripRenderPage(&request) == 0) {
        Picture ours = folvo::test::readPng(out);
        Picture theirs = poppler(pdf, index + 1, ours.width, ours.height);
        if (theirs.width > 0) {
          *why = folvo::test::compareInk(ours, theirs, kTextTolerance);
          verdict = why->empty() ? Verdict::kAgrees : Verdict::kDiffers;
        }
      }
    }
    trvClearError();
    fpPageRelease(page);
    return verdict;
  }
};

TEST_F(RenderTextCorpusTest, TextInkAgreesWithPopplerOnEveryPageNotKnownToDiffer) {
  int compared = 0, agreeing = 0;
  std::string known, nowAgreeing;
  for (const folvo::test::CorpusFile& file : folvo::test::classicPlainFiles()) {
    if (file.check == "bad") continue;
    for (int index = 0; index < std::min(file.pages, 2); ++index) {
      std::string why;
      Verdict verdict = compare(file.full(), index, &why);
      if (verdict == Verdict::kLeftOut) continue;
      ++compared;
      const std::string where = file.path + " page " + std::to_string(index + 1);
      const KnownDifference* difference = knownDifference(file.path, index + 1);
      if (verdict == Verdict::kAgrees) {
        ++agreeing;
        if (difference) nowAgreeing += "\n  " + where;
      } else if (difference) {
        known += "\n  " + where + ": " + difference->why;
      } else {
        ADD_FAILURE() << where << ": " << why;
      }
    }
  }
  ASSERT_GT(compared, 20);
  std::printf("%d of %d text pages agree with poppler; known to differ:%s\n", agreeing, compared, known.c_str());
  if (!nowAgreeing.empty()) std::printf("known to differ but agreeing now:%s\n", nowAgreeing.c_str());
}

}  // namespace
