// The document's layout document and annotation list across open, page
// structure edits, save and close.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "analysis/layout/layout_doc.h"
#include "app_test_helpers.h"
#include "doc/annotitems/annot_item.h"
#include "doc/model/autosave.h"
#include "doc/model/document_access.h"
#include "doc/page/page.h"
#include "shell/sollex_doc.h"
#include "support/file_io.h"
#include "support/pdf_builder.h"

namespace {

namespace fs = std::filesystem;

// Two pages; the first holds a link to the second.
fs::path writeLinkedPair(const fs::path& path) {
  return folvo::test::appPagesBuilder({"/MediaBox [0 0 300 200] /Annots [5 0 R]", "/MediaBox [0 0 300 200]"})
      .object(5, "<< /Type /Annot /Subtype /Link /Rect [50 50 150 100] /Dest [4 0 R /Fit] >>")
      .write(path);
}

int countItems(const AnnotItem* list) {
  int count = 0;
  for (; list && count < 1000; list = list->next) ++count;
  return count;
}

class DocumentLayout : public folvo::test::AppDocumentTest {
 protected:
  void SetUp() override {
    AppDocumentTest::SetUp();
    file = writeLinkedPair(dir / "pair.pdf");
    OpenDocument(file);
  }

  fs::path file;
};

TEST_F(DocumentLayout, LayoutDocumentHasTheDocumentsFlags) {
  EXPECT_EQ(docAnalysisFlags(), 0x1600001u);
  TRVDoc* layout = doc->GetTRVDoc();
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(trvDocGetFPDoc(layout), doc->GetFPDoc());
  EXPECT_EQ(trvDocGetFlags(layout), 0x1600001u);
  EXPECT_EQ(trvDocGetPageCount(layout), 2);
  EXPECT_STREQ(trvDocGetFileNamePtr(layout), file.c_str());
  EXPECT_EQ(countItems(doc->GetAnnotList()), 1);
}

TEST_F(DocumentLayout, DetachedDocumentKeepsItsPdfAndRebuildsWithDefaultFlags) {
  FPDoc* pdf = doc->GetFPDoc();
  doc->DetachLayout();
  EXPECT_EQ(doc->GetTRVDoc(), nullptr);
  EXPECT_EQ(doc->GetFPDoc(), pdf);
  // The PDF document is still whole: its pages can be had.
  FPPage* page = fpDocGetPage(pdf, 1);
  ASSERT_NE(page, nullptr);
  fpPageRelease(page);
  ASSERT_EQ(doc->CreateLayout(), 0);
  ASSERT_NE(doc->GetTRVDoc(), nullptr);
  EXPECT_EQ(trvDocGetFlags(doc->GetTRVDoc()), trvDocGetDefaultFlags());
  EXPECT_EQ(doc->RebuildLayout(), 0);
  EXPECT_EQ(trvDocGetFPDoc(doc->GetTRVDoc()), pdf);
}

TEST_F(DocumentLayout, SaveReopensWithALayoutAndCloseFreesIt) {
  const fs::path other = dir / "other.pdf";
  ASSERT_TRUE(doc->OnSaveDocument(other.string()));
  ASSERT_NE(doc->GetTRVDoc(), nullptr);
  EXPECT_STREQ(trvDocGetFileNamePtr(doc->GetTRVDoc()), other.c_str());
  EXPECT_EQ(countItems(doc->GetAnnotList()), 1);
  doc->UpdatePathFromToolkit();
  EXPECT_EQ(doc->GetPathName(), other.string());
  // Dropped with the tools, the list is read again when next asked for.
  doc->DropTools();
  EXPECT_EQ(countItems(doc->GetAnnotList()), 1);
  doc->OnCloseDocument();
  EXPECT_EQ(doc->GetTRVDoc(), nullptr);
  EXPECT_EQ(doc->GetAnnotList(), nullptr);
  // The next open starts the toolkit again.
  ASSERT_EQ(doc->OnOpenDocument(file.string()), 0);
  EXPECT_NE(doc->GetTRVDoc(), nullptr);
}

TEST_F(DocumentLayout, AutosaveCopyIsWrittenBesideAndTheFileLeftAlone) {
  const std::string before = folvo::test::readFile(file);
  ASSERT_EQ(fpDocWriteAutosave(doc->GetFPDoc(), file.c_str()), 0);
  const fs::path copy = dir / "pair(autosave).pdf";
  ASSERT_TRUE(fs::exists(copy));
  EXPECT_EQ(folvo::test::readFile(file), before);
  // The copy is a whole document of the same pages.
  CSollexVantaDoc reader;
  ASSERT_EQ(reader.OnOpenDocument(copy.string()), 0);
  EXPECT_EQ(reader.GetPageCount(), 2);
  EXPECT_NE(fpDocWriteAutosave(doc->GetFPDoc(), nullptr), 0);
}

}  // namespace
