// The application's file dialogs and the commands it hands to the view.
#include "shell/commands/app_file_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "doc/annotitems/annot_item.h"
#include "core/security/security_settings.h"
#include "doc/annots/page_annots.h"
#include "doc/model/document_access.h"
#include "doc/page/page.h"
#include "shell/app_context.h"
#include "shell/app_profile.h"
#include "shell/app_state.h"
#include "shell/app_test_helpers.h"
#include "shell/commands/command_ids.h"
#include "shell/recent_files.h"
#include "shell/sollex_doc.h"
#include "support/test_paths.h"

namespace fs = std::filesystem;

namespace {

// Chooses files from `texts` and records each dialog's folder and entry.
class FilePrompt : public folvo::test::ScriptedPrompt {
 public:
  // The question is recorded before it is answered, so seen holds the folder, title and filter
  // entry just as the command set them.
  bool chooseFile(OpenFileQuestion* question, std::string* path) override {
    seen.push_back(*question);
    if (!openFileName(*question, path)) return false;
    // Writes the entry back into the command's own question, as a user changing the file type
    // would. With 0 the entry stays as the command passed it.
    if (chosenEntry) question->filterEntry = chosenEntry;
    return true;
  }
  std::vector<OpenFileQuestion> seen;
  int chosenEntry = 0;
};

// Stands in for the view: each recorded call adds one string to a single list, so a comparison
// with that list checks which calls came, with what argument and in what order.
class RecordingHost : public AppCommandHost {
 public:
  // A false answer means that the article edit would not end. The question itself is not recorded,
  // so a refused command can be checked by an empty call list.
  bool EndArticleEdit() override { return !refuses; }
  void EndTextEdit() override { calls.push_back("end text edit"); }
  void OpenDocument(const std::string& path) override { calls.push_back("open " + path); }
  void LaunchNewInstance(const std::string& path) override { calls.push_back("launch " + path); }
  int InsertImageFile(const std::string& path, VisObj*) override { return record("image " + path); }
  int InsertDocumentWithDialog(const std::string& path) override { return record("insert " + path); }
  int PlacePdfFromFile(const std::string& path) override { return record("place " + path); }
  int NewPage() override { return record("new page"); }
  int RunObjectCommand(int id) override { return record("object " + std::to_string(id)); }
  FPPage* GetPage() const override { return page; }
  bool ShowPreferences() override {
    calls.push_back("preferences");
    return true;
  }
  // The 0 returned here is what the commands get back from each of the int methods that record.
  int record(const std::string& call) {
    calls.push_back(call);
    return 0;
  }

  bool refuses = false;
  // Borrowed from the test, which holds the reference and releases it itself.
  FPPage* page = nullptr;
  std::vector<std::string> calls;
};

class AppState : public SollexAppState {
 public:
  using SollexAppState::SetEnvironment;
};

class AppFileCommandsTest : public folvo::test::AppScratchTest {
 protected:
  // The base class comes first because the copy goes into its scratch folder. The state and the
  // profile are registered for the whole process, so the commands find them without being handed
  // them.
  void SetUp() override {
    AppScratchTest::SetUp();
    pdf = dir / "two.pdf";
    fs::copy_file(folvo::test::fixture("app/two-pages.pdf"), pdf);
    // The second argument is 1 when the data file is there; a later test passes 0 to take it away.
    state.SetEnvironment(getAppContext(), 1);
    setAppState(&state);
    setAppProfile(&profile);
  }
  // Both registrations point at members of this fixture, so they are cleared before those members
  // go. The document is closed before the base class tears down the scratch folder its file lies
  // in.
  void TearDown() override {
    setAppProfile(nullptr);
    setAppState(nullptr);
    doc.reset();
    AppScratchTest::TearDown();
  }
  // Separate from SetUp, so that a test can first check what the commands do with no document
  // open. A failed ASSERT here leaves only this helper, not the test that called it.
  void open() {
    setUpToolkitData("");
    doc = std::make_unique<CSollexVantaDoc>();
    ASSERT_EQ(doc->OnOpenDocument(pdf.string()), 0);
  }

  FilePrompt prompt;
  MemoryProfile profile;
  AppState state;
  RecordingHost host;
  // Keeps a pointer to host, which is declared earlier and so is built before this member and
  // destroyed after it.
  AppFileCommands commands{&host};
  fs::path pdf;
  std::unique_ptr<CSollexVantaDoc> doc;
};

TEST_F(AppFileCommandsTest, OpenAsksAgainUntilTheFileExists) {
  const std::string missing = (dir / "gone.pdf").string();
  // Two answers for one command: the first names a file that was never created, so the command has
  // to tell the user and show the dialog a second time.
  prompt.texts = {missing, pdf.string()};
  commands.OnFileOpen();
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text, missing + "\nFile not found\nPlease verify the correct file name was given");
  EXPECT_EQ(prompt.messages[0].caption, "Select PDF file to edit");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"open " + pdf.string()}));
  ASSERT_EQ(prompt.seen.size(), 2u);
  EXPECT_EQ(prompt.seen[0].folder, "") << "no folder chosen yet";
  EXPECT_EQ(prompt.seen[0].filter, "PDF Document (*.pdf)|*.pdf|All Files (*.*)|*.*||");
  EXPECT_EQ(commands.GetLastFolder(), dir.string());
  prompt.texts = {pdf.string()};
  commands.OnOpenInNewWindow();
  EXPECT_EQ(prompt.seen.back().folder, dir.string()) << "the next dialog starts in the last folder";
  EXPECT_EQ(host.calls.back(), "launch " + pdf.string());
  // Both scripted names are used up by now, so the dialog returns no file and the call count stays
  // at two, one open and one launch.
  commands.OnFileOpen();  // cancelled
  EXPECT_EQ(host.calls.size(), 2u);
}

// The ending is compared without regard to case and includes the dot: B.PDF and a bare .pdf pass,
// while apdf and pdf fail.
TEST(DroppedFiles, OnlyPdfNamesCount) {
  for (const char* name : {"a.pdf", "/x/B.PDF", "c.Pdf", ".pdf"}) EXPECT_TRUE(isDroppedPdf(name)) << name;
  for (const char* name : {"a.pdfx", "a.txt", "pdf", "apdf", "a.pd", ""}) EXPECT_FALSE(isDroppedPdf(name)) << name;
}

TEST_F(AppFileCommandsTest, ADroppedPdfIsOpenedInsertedOrPlacedAsTheDialogSays) {
  const std::string text = (dir / "notes.txt").string();
  // The PDF is first in the list here, so the text file after it makes no difference.
  commands.OnDropFiles({pdf.string(), text});
  EXPECT_EQ(host.calls, (std::vector<std::string>{"open " + pdf.string()})) << "no document: opened at once";
  EXPECT_TRUE(prompt.dropAsked.empty());
  open();
  host.calls.clear();
  // The same two files in the other order: the text file is now the first, so the PDF behind it is
  // not looked at. An empty list is accepted and does nothing.
  commands.OnDropFiles({text, pdf.string()});
  commands.OnDropFiles({});
  EXPECT_TRUE(host.calls.empty()) << "only the first file counts, and only a PDF";
  // One answer is used for each drop, in this order. The last one, kDropNothing, adds no call,
  // which is why four drops leave three entries.
  prompt.dropAnswers = {kDropInsert, kDropPlace, kDropOpen, kDropNothing};
  for (int i = 0; i < 4; ++i) commands.OnDropFiles({pdf.string()});
  EXPECT_EQ(host.calls, (std::vector<std::string>{"insert " + pdf.string(), "place " + pdf.string(),
                                                  "open " + pdf.string()}));
  ASSERT_EQ(prompt.dropAsked.size(), 4u);
  EXPECT_EQ(prompt.dropAsked[0], pdf.string() + " 0") << "the dialog opens on its first choice";
}

// A recent file opens as Open opens one; a file gone since is told and
// leaves the list, the others staying in their order.
TEST_F(AppFileCommandsTest, RecentFilesOpenOrTellTheFileIsGone) {
  const std::string gone = (dir / "gone.pdf").string();
  RecentFileList recent;
  // A new path goes to the front of the list, so after both calls index 0 is the missing file and
  // index 1 the existing one.
  recent.Add(pdf.string());
  recent.Add(gone);
  commands.OpenRecentFile(&recent, 1);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"open " + pdf.string()}));
  EXPECT_TRUE(prompt.messages.empty());
  commands.OpenRecentFile(&recent, 0);
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text, gone + "\nFile not found\nPlease verify the correct file name was given");
  EXPECT_EQ(prompt.messages[0].caption, "Folvo");
  // The missing entry is taken out, so the PDF moves from index 1 to index 0, the index used in
  // the last step below.
  EXPECT_EQ(recent.Paths(), (std::vector<std::string>{pdf.string()}));
  EXPECT_EQ(host.calls.size(), 1u) << "nothing opened";
  commands.OpenRecentFile(&recent, 3);  // no such entry
  EXPECT_EQ(host.calls.size(), 1u);
  open();
  host.refuses = true;
  commands.OpenRecentFile(&recent, 0);
  EXPECT_EQ(host.calls.size(), 1u) << "a refused article edit keeps the document";
}

TEST_F(AppFileCommandsTest, ARefusedArticleEditKeepsTheDocument) {
  open();
  // The article edit is asked to end before the dialog appears, so a refusal costs the user no
  // file choice.
  host.refuses = true;
  prompt.texts = {pdf.string()};
  commands.OnFileOpen();
  EXPECT_TRUE(prompt.seen.empty()) << "no dialog";
  EXPECT_TRUE(host.calls.empty());
}

// The stored entry is traced through the dialogs: the image dialog reads 4, a PDF dialog ignores
// the 9 written next and stores the chosen 2, and the last image dialog starts on that 2.
TEST_F(AppFileCommandsTest, InsertDialogsShareTheStoredFilterEntry) {
  commands.InsertImageWithDialog(nullptr);
  EXPECT_TRUE(prompt.seen.empty()) << "nothing without a document";
  open();
  const std::string image = (dir / "picture.png").string();
  // The bytes are those of a PDF under an image name. The recording host notes just the path, so
  // the content does not matter.
  fs::copy_file(pdf, image);
  profile.write("Image Dialog", "Image Format", "4");
  prompt.texts = {image};
  commands.InsertImageWithDialog(nullptr);
  ASSERT_EQ(prompt.seen.size(), 1u);
  EXPECT_EQ(prompt.seen[0].filterEntry, 4);
  EXPECT_EQ(prompt.seen[0].title, "Select image file to insert into document");
  EXPECT_EQ(host.calls.back(), "image " + image);
  // A value other than 0 and 2 shows which way the entry travels: a PDF dialog that read it would
  // open on 9.
  profile.write("Image Dialog", "Image Format", "9");
  prompt.chosenEntry = 2;
  prompt.texts = {pdf.string()};
  commands.ChooseDocumentToInsert();
  EXPECT_EQ(prompt.seen.back().filterEntry, 0) << "the PDF dialogs do not read the entry";
  EXPECT_EQ(host.calls.back(), "insert " + pdf.string());
  EXPECT_EQ(profile.read("Image Dialog", "Image Format"), "2") << "but they write it";
  prompt.texts = {pdf.string()};
  commands.ChoosePdfToPlace();
  EXPECT_EQ(prompt.seen.back().title, "Select PDF file to place on to the current page");
  EXPECT_EQ(host.calls.back(), "place " + pdf.string());
  prompt.texts = {image};
  prompt.chosenEntry = 0;
  commands.InsertImageWithDialog(nullptr);
  EXPECT_EQ(prompt.seen.back().filterEntry, 2);
}

// The three selection commands reach the host through RunObjectCommand with their command id,
// while a new page has a host method of its own.
TEST_F(AppFileCommandsTest, ViewCommandsNeedADocumentAndTheDataFile) {
  commands.OnSelectAll();
  commands.OnNewPage();
  EXPECT_TRUE(host.calls.empty());
  open();
  commands.OnSelectAll();
  commands.OnSelectNone();
  commands.OnDeleteSelection();
  commands.OnNewPage();
  EXPECT_EQ(host.calls, (std::vector<std::string>{"object 1196", "object 465", "object 532", "new page"}));
  // The document stays open, so the missing data file alone stops the command.
  state.SetEnvironment(getAppContext(), 0);
  commands.OnSelectAll();
  EXPECT_EQ(host.calls.size(), 4u) << "no data file";
}

TEST_F(AppFileCommandsTest, ExportArticlesRefusesAProtectedDocumentAndSyncsThePage) {
  open();
  FPPage* page = fpDocGetPage(doc->GetFPDoc(), 1);
  host.page = page;
  // Fetching page 0 makes it the document's current page, and the reference is given back at once.
  // Without this step page 1 might already be current, and the check after the export would pass
  // with nothing synchronised.
  fpPageRelease(fpDocGetPage(doc->GetFPDoc(), 0));
  ASSERT_NE(doc->GetFPDoc()->currentPage, page);
  commands.OnExportArticles();
  EXPECT_TRUE(prompt.messages.empty()) << "extraction allowed: nothing to say";
  EXPECT_EQ(doc->GetFPDoc()->currentPage, page);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"end text edit"})) << "the text edit ends before the export";
  // Takes away the permission to copy, which the export asks for before it does its work.
  fpDocSetCopy(doc->GetFPDoc(), 0);
  commands.OnExportArticles();
  ASSERT_EQ(prompt.messages.size(), 1u);
  // A result of 0 from rfind with start 0 means that the text begins with this sentence; the rest
  // of the message is left open.
  EXPECT_EQ(prompt.messages[0].text.rfind("This document is copy-protected.", 0), 0u);
  // A refusal comes before the permission check, so neither command adds a second copy-protection
  // message.
  host.refuses = true;
  commands.OnExportArticles();
  commands.OnExportBatch();
  EXPECT_EQ(prompt.messages.size(), 1u);
  // The host's pointer is cleared before the reference is released, so it never points at a
  // released page.
  host.page = nullptr;
  fpPageRelease(page);
}

TEST_F(AppFileCommandsTest, PreferencesReadTheRulerUnitAgain) {
  AppContext* context = getAppContext();
  // The context is shared by the whole process, so the unit is put back at the end for the tests
  // that follow.
  const auto saved = context->prefs.rulerUnits;
  context->prefs.rulerUnits = "Points";
  commands.OnPreferences();
  EXPECT_EQ(host.calls, (std::vector<std::string>{"preferences"}));
  // The state keeps an index of its own. It matches a fresh lookup only if the command read the
  // unit again after the dialog.
  EXPECT_EQ(state.GetRulerUnitIndex(), getRulerUnitIndex(context));
  context->prefs.rulerUnits = saved;
}

TEST_F(AppFileCommandsTest, AnnotationListWritesAndDeletesAnnotations) {
  // A null annotation is accepted and gives 0, even with no document open.
  EXPECT_EQ(state.AddAnnot(nullptr), 0);
  EXPECT_EQ(state.DeleteAnnot(nullptr, nullptr), 0);
  open();
  const TRVRect rect{60, 20, 10, 90};
  AnnotItem* written = trvAnnotCreate("URI", "1", &rect, 0, 1, nullptr);
  ASSERT_NE(written, nullptr) << trvGetErrorMsg();
  ASSERT_EQ(trvAnnotSetTarget(written, "https://a.example/"), 0);
  EXPECT_EQ(state.AddAnnot(written), 0) << trvGetErrorMsg();
  EXPECT_EQ(state.GetAnnotList(), written);
  FPPage* page = fpDocGetPage(doc->GetFPDoc(), 0);
  // Counted after the annotation was written, so deleting it must lower the number by exactly one.
  const int32_t before = fpPageGetAnnotCount(page);
  EXPECT_GE(before, 1);
  EXPECT_EQ(state.DeleteAnnot(written, page), 0);
  EXPECT_EQ(fpPageGetAnnotCount(page), before - 1);
  // It was the list's single entry, so the list is empty again, and freeing an empty list below is
  // allowed.
  EXPECT_EQ(state.GetAnnotList(), nullptr);
  state.FreeAnnotList();
  fpPageRelease(page);
}

}  // namespace
