// What the Document Properties and Change Log dialogs show, and the Info
// entries written.
#include "shell/commands/doc_properties.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "shell/app_test_helpers.h"
#include "shell/security_choices.h"
#include "shell/sollex_doc.h"
#include "support/pdf_builder.h"
#include "support/test_paths.h"

namespace {

// Checks the properties, change log and security functions on PDF files opened through
// CSollexVantaDoc, comparing the strings they return with expected text. The fixture's open() must
// run before pdf() is asked for, since the toolkit document comes out of doc. Dialogs are answered
// by the scripted prompt: a test queues edits or sets a security window first, then reads back
// what was offered and shown. Info entries are written into the open document and read from it
// again, without saving the file.
class DocPropertiesTest : public folvo::test::AppScratchTest {
 protected:
  // Returns void because ASSERT_EQ may only stand in a void function. A failed open ends this
  // helper, not the test that called it.
  void open(const std::filesystem::path& file) {
    setUpToolkitData("");
    doc = std::make_unique<CSollexVantaDoc>();
    ASSERT_EQ(doc->OnOpenDocument(file.string()), 0);
  }
  // doc is null until open() has run, so an earlier call would dereference a null pointer.
  FPDoc* pdf() { return doc->GetFPDoc(); }

  // Declared before doc and so destroyed after it: the prompt is still there while the document is
  // torn down.
  folvo::test::ScriptedPrompt prompt;
  std::unique_ptr<CSollexVantaDoc> doc;
};

TEST(FileSizeText, MegabytesAndKilobytes) {
  // Both units count in 1024s: 1572864 / 1048576 = 1.5 and 1572864 / 1024 = 1536. Megabytes take
  // two decimals, kilobytes one.
  EXPECT_EQ(fileSizeText(1572864), "1.50 MB (1536.0 KB)");
  EXPECT_EQ(fileSizeText(0), "0.00 MB (0.0 KB)");
}

// A document opened by a name relative to the working folder (as the
// command line gives it) shows its whole path.
TEST_F(DocPropertiesTest, ARelativeNameShowsItsWholePath) {
  std::filesystem::copy_file(folvo::test::fixture("app/two-pages.pdf"), dir / "two.pdf");
  // The working folder belongs to the whole process. It is put back before the check, so that a
  // mismatch cannot leave later tests running in the scratch folder.
  const std::filesystem::path working = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  open("two.pdf");
  const std::string shown = readDocumentProperties(pdf(), false).fileName;
  std::filesystem::current_path(working);
  // canonical() resolves symbolic links in dir. The system may report the working folder with its
  // links resolved, and the plain dir would then not match.
  EXPECT_EQ(shown, (std::filesystem::canonical(dir) / "two.pdf").string());
}

TEST_F(DocPropertiesTest, ShowsTheFileAndWritesTheInfoEntries) {
  const std::filesystem::path file = dir / "two.pdf";
  std::filesystem::copy_file(folvo::test::fixture("app/two-pages.pdf"), file);
  open(file);
  DocumentProperties shown = readDocumentProperties(pdf(), false);
  EXPECT_EQ(shown.fileName, file.string());
  // The expected size comes from the file on disk, so the fixture may change length; the text
  // format itself is pinned by the FileSizeText test.
  EXPECT_EQ(shown.fileSize, fileSizeText(static_cast<std::int64_t>(std::filesystem::file_size(file))));
  EXPECT_EQ(shown.version, "1.4");
  EXPECT_EQ(shown.pageCount, "2");
  EXPECT_EQ(shown.security, "None");
  EXPECT_EQ(shown.linearised, "No");
  EXPECT_EQ(shown.tagged, "No");
  EXPECT_TRUE(shown.Editable());
  // With true as the second argument the name reads "Untitled", although the document was opened
  // from a path.
  EXPECT_EQ(readDocumentProperties(pdf(), true).fileName, "Untitled");
  ASSERT_EQ(writeDocumentInfo(pdf(), "R\xC3\xA9sum\xC3\xA9 \xE2\x98\x83", "Subject", "Ann", "a, b"), 0);
  shown = readDocumentProperties(pdf(), false);
  EXPECT_EQ(shown.title, "R\xC3\xA9sum\xC3\xA9 \xE2\x98\x83") << "text beyond Latin-1 kept";
  EXPECT_EQ(shown.subject, "Subject");
  EXPECT_EQ(shown.author, "Ann");
  EXPECT_EQ(shown.keywords, "a, b");
  EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(DocPropertiesTest, ChangeLogRows) {
  const std::filesystem::path file = dir / "logged.pdf";
  // The log sits in the catalog under /Folvo /Changes. The second entry has no /ModDate and an
  // empty /User, which must give an empty date and "(unknown)" instead of dropping the row.
  folvo::test::PdfBuilder()
      .object(1, "<< /Type /Catalog /Pages 2 0 R /Folvo << /Changes [ << /ModDate (D:20240102030405) /User (Ann) "
                 "/Pages (1-2) >> << /User () /Pages (1) >> ] >> >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>")
      .object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>")
      .trailer("/Root 1 0 R")
      .write(file);
  open(file);
  const std::vector<ChangeLogRow> rows = readChangeLog(pdf());
  showChangeLog(pdf());
  ASSERT_EQ(prompt.changeLogs.size(), 1u);
  EXPECT_EQ(prompt.changeLogs[0].size(), rows.size()) << "the Change Log dialog shows the rows";
  // An ASSERT, because the lines below index rows[0] and rows[1].
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_FALSE(rows[0].date.empty());
  EXPECT_NE(rows[0].date, "20240102030405") << "formatted for display";
  EXPECT_EQ(rows[0].user, "Ann");
  EXPECT_EQ(rows[0].pages, "1-2");
  EXPECT_EQ(rows[1].date, "");
  EXPECT_EQ(rows[1].user, "(unknown)");
  EXPECT_EQ(rows[1].pages, "1");
}

// The Properties dialog shows the document and its log; only entries the
// user edited and confirmed are written, and the document then changed.
TEST_F(DocPropertiesTest, TheDialogsEditedEntriesAreWritten) {
  const std::filesystem::path file = dir / "two.pdf";
  std::filesystem::copy_file(folvo::test::fixture("app/two-pages.pdf"), file);
  open(file);
  const DocumentProperties before = readDocumentProperties(pdf(), false);
  // The title is changed but edited stays false, so the OK counts as no edit: the call returns
  // false and the old title remains.
  prompt.propertiesEdits.push_back([](DocumentInfoEntries* typed) { typed->title = "Typed, not edited"; });
  EXPECT_FALSE(editDocumentProperties(pdf(), false)) << "OK without an edit";
  EXPECT_EQ(readDocumentProperties(pdf(), false).title, before.title);

  prompt.propertiesEdits.push_back([](DocumentInfoEntries* typed) {
    typed->title = "New title";
    typed->author = "Ann";
    typed->edited = true;
  });
  EXPECT_TRUE(editDocumentProperties(pdf(), true));
  ASSERT_EQ(prompt.propertiesOffers.size(), 2u);
  // Index 1 is the second dialog. It is offered the stored title, not the one typed and dropped in
  // the first.
  EXPECT_EQ(prompt.propertiesOffers[1].title, before.title);
  EXPECT_FALSE(prompt.propertiesOffers[1].edited);
  EXPECT_EQ(prompt.propertiesShown[1].fileName, "Untitled");
  EXPECT_TRUE(prompt.changeLogs[1].empty());
  const DocumentProperties after = readDocumentProperties(pdf(), false);
  EXPECT_EQ(after.title, "New title");
  EXPECT_EQ(after.author, "Ann");
  EXPECT_EQ(after.subject, before.subject);

  // Both queued edits are used up, so the prompt cancels; the dialog is still recorded as the
  // third offer.
  EXPECT_FALSE(editDocumentProperties(pdf(), false)) << "cancelled";
  EXPECT_EQ(prompt.propertiesOffers.size(), 3u);
  EXPECT_TRUE(prompt.messages.empty());
}

// Details beside Security run the Document Security dialog: on its OK the
// security shown follows and the entries may no longer be edited, and the
// document has changed even when Properties is then cancelled.
TEST_F(DocPropertiesTest, SecurityDetailsChangeTheDocument) {
  open(folvo::test::fixture("app/two-pages.pdf"));
  const std::string title = readDocumentProperties(pdf(), false).title;
  // Stays set for the rest of the test, so each later Properties dialog opens Document Security
  // too. With no securityWindow yet, that one is cancelled.
  prompt.pressSecurityDetails = true;
  EXPECT_FALSE(editDocumentProperties(pdf(), false)) << "Document Security cancelled, then Properties";
  EXPECT_TRUE(prompt.securityShown.empty());

  // Applies the choices to the document while Properties is still open, which is why a later
  // cancel there cannot undo them.
  prompt.securityWindow = [](FPDoc* doc) {
    SecurityChoices strong = readSecurityChoices(doc);
    strong.level = kSecurityStrong;
    strong.ownerRequired = true;
    strong.ownerPassword = "owner-secret";
    return applySecurityChoices(doc, strong);
  };
  prompt.propertiesEdits.push_back([](DocumentInfoEntries* typed) {
    typed->title = "Not written";
    typed->edited = true;
  });
  // True because of the security change alone: the edit marked as edited is not written, as the
  // title check below shows.
  EXPECT_TRUE(editDocumentProperties(pdf(), false));
  ASSERT_EQ(prompt.securityShown.size(), 1u);
  EXPECT_EQ(prompt.securityShown[0].security, "128 bit RC4 (Acrobat 5 and later");
  EXPECT_FALSE(prompt.securityShown[0].Editable());
  EXPECT_EQ(readDocumentProperties(pdf(), false).title, title) << "an encrypted document's entries stay";

  // No edit is left in the queue, but securityWindow is still set and runs again, so the call
  // reports a change.
  EXPECT_TRUE(editDocumentProperties(pdf(), false)) << "Properties cancelled after Document Security's OK";
  EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(DocPropertiesTest, NoChangeLog) {
  open(folvo::test::fixture("app/two-pages.pdf"));
  // A document without a log gives an empty list, not a placeholder row.
  EXPECT_TRUE(readChangeLog(pdf()).empty());
}

}  // namespace
