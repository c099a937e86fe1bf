// What the toolkit asks of the application, with and without an
// application answering.
#include "export/appcalls/app_calls.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/ravlin/ravlin.h"
#include "doc/model/document_raii.h"
#include "export_record.h"
#include "support/pdf_builder.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

// Callbacks in the table are plain function pointers with no context argument, so the tests steer
// them through these globals. The pointer is borrowed: whoever sets it keeps ownership of the
// document.
FPDoc* gDoc = nullptr;
int gViewPage = -1;

FPDoc* currentDoc() { return gDoc; }
int viewPage() { return gViewPage; }
// Answers 5 rather than 1 so that a test can tell a raw result from one reduced to yes or no: 5
// here is expected as 1 from wordLookup.
int knows(const char16_t* word) { return std::u16string(word) == u"example" ? 5 : 0; }

const TRVAppCalls kApplication = {.currentPDFDoc = currentDoc, .currentViewPage = viewPage, .spellCheckWord = knows};

class AppCalls : public ExportRecordTest {
 protected:
  // Runs even when an ASSERT leaves a test early, so the registered calls and the borrowed pointer
  // don't reach the next test.
  void TearDown() override {
    trvSetAppCalls(nullptr);
    gDoc = nullptr;
    ExportRecordTest::TearDown();
  }
};

TEST_F(AppCalls, WithoutADocumentOrChecker) {
  EXPECT_EQ(getCurrentViewPage(), -1);
  EXPECT_EQ(getCurrentDocPageCount(), 0);
  EXPECT_EQ(checkWordCallback(u"example"), 0);
  // The callbacks are registered now, but gDoc is still null, so the answers must match those
  // given with no application.
  trvSetAppCalls(&kApplication);
  EXPECT_EQ(getCurrentViewPage(), -1) << "no document open";
  EXPECT_EQ(getCurrentDocPageCount(), 0);
}

TEST_F(AppCalls, TheApplicationsDocumentAndChecker) {
  const std::filesystem::path dir = scratchDir("AppCalls");
  PdfBuilder builder;
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>")
      .trailer("/Root 1 0 R");
  // Objects 3, 4 and 5 are the three Kids listed above, matching /Count 3.
  for (int page = 3; page <= 5; ++page) builder.object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>");
  builder.write(dir / "three.pdf");
  OpenDocPtr doc(fpDocOpen((dir / "three.pdf").string().c_str()));
  ASSERT_TRUE(doc);
  trvSetAppCalls(&kApplication);
  gDoc = doc.get();
  gViewPage = 2;
  EXPECT_EQ(getCurrentViewPage(), 2);
  EXPECT_EQ(getCurrentDocPageCount(), 3);
  // The application's checker is the toolkit's word lookup while its
  // calls are registered, and no longer once they are taken out.
  EXPECT_EQ(trvGetRavlin()->wordLookup(u"example"), 1);
  EXPECT_EQ(trvGetRavlin()->wordLookup(u"exam"), 0);
  trvSetAppCalls(nullptr);
  EXPECT_EQ(trvGetWordLookup(), nullptr);
  EXPECT_EQ(trvGetRavlin()->wordLookup, nullptr) << "the word list answers again";
  // Cleared before doc.reset() frees the document, so currentDoc() can't return a dangling
  // pointer.
  gDoc = nullptr;
  doc.reset();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace folvo::test
