// EPS files of real pages: Ghostscript draws each page's PostScript without
// an error as the renderer draws the page (cell by cell), and reads back
// the words pdftotext finds on it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "core/base/error_status.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "render/context/render_request.h"
#include "render/eps/eps_test_support.h"
#include "render/eps/eps_write.h"
#include "render/picture_readers.h"
#include "render/scratch_test.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

struct EpsCorpusPage {
  const char* file;
  int page;
  bool words;  // its fonts name their glyphs in Unicode (not Type 3, CJK or math)
  const char* what;
  // A word drawn with a ligature glyph (named t_i and so on), which
  // Ghostscript's text device reads as no letter.
  const char* ligatureWord = "";
};

const EpsCorpusPage kEpsCorpusPages[] = {
    {"normalized/pdfjs/quadpoints.pdf", 1, true, "a subset TrueType font whose codes have no glyph names",
     "penatibus"},
    {"normalized/pdfjs/bug1937438_from_word.pdf", 1, true, "CID-keyed and simple TrueType fonts"},
    {"normalized/pdfjs/copy_paste_ligatures.pdf", 1, true, "ligatures of a CID-keyed font"},
    {"pdfjs/Test-plusminus.pdf", 1, true, "vector drawing and lettering"},
    {"normalized/pdfjs/issue6127.pdf", 1, false, "a form ruled with thin boxes"},
    {"pdfjs/SimFang-variant.pdf", 1, false, "Type 3 glyphs"},
    {"pypdf/019-grayscale-image/grayscale-image.pdf", 1, false, "a grey image"},
    {"pdfjs/bitmap-template1-customat.pdf", 1, false, "a JBIG2 image"},
};

// Words of plain ASCII: those every font here names in the standard way.
bool plainWord(const std::string& word) {
  for (unsigned char c : word)
    if (c < 33 || c > 126) return false;
  return !word.empty();
}

class EpsCorpusTest : public ScratchTest, public testing::WithParamInterface<EpsCorpusPage> {};

TEST_P(EpsCorpusTest, GhostscriptDrawsThePageAsTheRendererAndReadsItsWords) {
  const std::filesystem::path corpus = corpusDir();
  if (corpus.empty()) GTEST_SKIP() << "no corpus on this machine";
  if (!programAvailable("gs") || !programAvailable("pdftotext")) GTEST_SKIP() << "Ghostscript or pdftotext missing";
  const EpsCorpusPage& param = GetParam();
  const std::string pdf = (corpus / param.file).string();
  OpenDocPtr doc(fpDocOpen(pdf.c_str()));
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  FPPage* page = fpDocGetPage(doc.get(), param.page - 1);
  ASSERT_NE(page, nullptr);
  const FPRect crop = *fpPageGetCropBox(page);
  const std::string eps = path("page.eps");
  trvClearError();
  ASSERT_EQ(epsExportPageArea(page, &crop, nullptr, 4, 1, eps.c_str()), 0) << trvGetErrorMsg();
  const EpsParts parts = readEpsParts(eps);
  ASSERT_TRUE(parts.valid);
  std::ofstream(path("page.ps"), std::ios::binary) << parts.postScript;

  RenderRequest request = {};
  const std::string ours = path("ours.png");
  request.document = doc.get();
  request.page = page;
  request.outputPath = ours.c_str();
  request.formatLetter = kRenderFormatPNG;
  request.colourDevice = kDeviceRGB;
  request.width = std::round(crop.right - crop.left);
  request.height = std::round(crop.top - crop.bottom);
  request.memoryBudget = 20000;
  request.smoothingLimit = 60;
  const int rc = ripRenderPage(&request);
  fpPageRelease(page);
  ASSERT_TRUE(rc == 0 || rc == kErrNotAvailable) << trvGetErrorMsg();

  std::string errors;
  const Picture gs = ghostscriptPicture(path("page.ps"), &errors);
  ASSERT_GT(gs.width, 0) << param.what << ": " << errors;
  EXPECT_EQ(differingCells(gs, readPng(ours), 16, 40), 0) << param.what;
  if (!param.words) return;
  const std::string theirs =
      runCommand("pdftotext -f " + std::to_string(param.page) + " -l " + std::to_string(param.page) + " " +
                 shellQuote(pdf) + " -")
          .output;
  const std::string read = ghostscriptWords(path("page.ps"));
  std::istringstream words(theirs);
  for (std::string word; words >> word;) {
    if (plainWord(word) && word != param.ligatureWord) {
      EXPECT_NE(read.find(word), std::string::npos) << param.what << ": " << word;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, EpsCorpusTest, testing::ValuesIn(kEpsCorpusPages));

}  // namespace
}  // namespace folvo::test
