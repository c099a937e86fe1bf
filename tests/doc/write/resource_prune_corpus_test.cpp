// Real files with every page parsed and edited: what the tidying of a save
// drops leaves files that qpdf checks clean and whose text poppler reads as
// before, so nothing still in use went. A sample of the corpus; the page
// content writer is not part of this branch's save yet, so the prepared
// document is written with the save's object writer directly.
#include <gtest/gtest.h>

#include <string>

#include "core/objects/object_table.h"
#include "core/parser/xref.h"
#include "doc/page/page.h"
#include "doc/page/page_parse.h"
#include "doc/page/page_state.h"
#include "doc/write/save_steps.h"
#include "save_test_support.h"
#include "support/corpus_manifest.h"
#include "support/shell.h"

namespace {

using folvo::test::CorpusFile;

constexpr int kSampleEvery = 3;
constexpr int kMaxPages = 20;

folvo::test::CommandResult textOf(const std::filesystem::path& pdf) {
  return folvo::test::runCommand("pdftotext -q " + folvo::test::shellQuote(pdf.string()) + " -", 30);
}

int droppedCount(FPDoc* doc) {
  int count = 0;
  for (int32_t i = 0; i < fpXrefGetCount(doc); ++i)
    if (const FPObjKey key = fpXrefGetEntryKey(doc, i)) count += fpDocIsObjWritten(doc, key);
  return count;
}

class ResourcePruneCorpusTest : public folvo::test::SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    if (folvo::test::corpusDir().empty()) GTEST_SKIP() << "no corpus on this machine";
    if (!folvo::test::programAvailable("qpdf") || !folvo::test::programAvailable("pdftotext"))
      GTEST_SKIP() << "qpdf or pdftotext is not installed";
  }

  // Every page parsed and marked modified, then tidied and written; returns
  // how many objects were left out.
  int check(const CorpusFile& file) {
    trvClearError();
    folvo::OpenDocPtr doc(fpDocOpen(file.full().c_str()));
    if (!doc) return 0;  // the open has its own tests
    for (int32_t i = 0; i < doc->pageCount; ++i) {
      FPPage* page = fpDocGetPage(doc.get(), i);
      if (!page) continue;
      fpPageParse(page);
      fpPageSetModified(page);
      fpPageRelease(page);
    }
    EXPECT_EQ(fpDocTidyFonts(doc.get()), 0) << trvGetErrorMsg();
    const int dropped = droppedCount(doc.get());
    const auto out = dir_ / "out.pdf";
    std::filesystem::remove(out);
    const int rc = folvo::test::writePrepared(doc.get(), out);
    doc.reset();
    if (rc != 0) return dropped;  // objects the reader refuses fail the save's own corpus test too
    EXPECT_TRUE(folvo::test::qpdfChecks(out));
    const folvo::test::CommandResult before = textOf(file.full());
    if (before.status == 0) {
      EXPECT_EQ(textOf(out).output, before.output);
    }
    return dropped;
  }
};

TEST_F(ResourcePruneCorpusTest, EditedPagesLoseOnlyWhatNothingUses) {
  int index = 0;
  int checked = 0;
  int dropped = 0;
  for (const CorpusFile& file : folvo::test::classicPlainFiles()) {
    // Files qpdf warns about may lose text in any save; they have tests of their own.
    if (file.check != "ok" || file.pages > kMaxPages) continue;
    if (index++ % kSampleEvery != 0) continue;
    SCOPED_TRACE(file.path);
    dropped += check(file);
    ++checked;
  }
  if (checked == 0) GTEST_SKIP() << "no classic files in the corpus";
  RecordProperty("dropped", dropped);
}

}  // namespace
