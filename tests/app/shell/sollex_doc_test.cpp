// The document's life without a window: opening with the password asked
// for, saving in place and elsewhere without ever losing the user's file,
// the autosave on idle and the offer of a newer autosave copy.
#include "shell/sollex_doc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <sys/stat.h>

#include "app_test_helpers.h"
#include "core/base/error_status.h"
#include "shell/entry_points.h"
#include "core/text/istr_convert.h"
#include "doc/model/autosave.h"
#include "doc/model/document_info.h"
#include "doc/model/document_open.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "edit/query/select_query.h"
#include "shell/app_context.h"
#include "support/file_io.h"
#include "support/pdf_oracle.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;
using folvo::test::readFile;

// The real files, with steps that fail on demand and a clock of its own.
class FailingFiles : public DocFileLayer {
 public:
  FailingFiles() { setDocFileLayer(this); }
  ~FailingFiles() override { setDocFileLayer(nullptr); }
  int copyFile(const std::string& from, const std::string& to) override {
    ++copies;
    if (failCopies) return trvSetError(kErrWriteFailed, "Write failed: disk full");
    return DocFileLayer::copyFile(from, to);
  }
  int saveDocument(FPDoc* doc, const std::string& path, bool autosave) override {
    saved.push_back(path);
    if (failSaves) return trvSetError(kErrWriteFailed, "Write failed: disk full");
    if (writeGarbage) {
      folvo::test::writeFile(path, "not a PDF at all");
      return 0;
    }
    return DocFileLayer::saveDocument(doc, path, autosave);
  }
  std::time_t now() override { return clock; }

  bool failCopies = false, failSaves = false, writeGarbage = false;
  int copies = 0;
  std::vector<std::string> saved;
  std::time_t clock = 1000;
};

class FakeView : public DocumentView {
 public:
  DocViewPosition GetPosition() const override { return position; }
  void ShowDocument(FPDoc* doc, const DocViewPosition& at) override {
    shown = doc;
    position = at;
    ++shows;
  }
  DocViewPosition position;
  FPDoc* shown = nullptr;
  int shows = 0;
};

class DocumentLife : public folvo::test::AppScratchTest {
 protected:
  void SetUp() override {
    AppScratchTest::SetUp();
    setUpToolkitData("");
    original = dir / "a.pdf";
    fs::copy_file(folvo::test::fixture("app/two-pages.pdf"), original);
    originalBytes = readFile(original);
  }
  // A change the autosave and the save must carry: the first page turned.
  static void turnFirstPage(CSollexVantaDoc* doc) {
    FPPage* page = fpDocGetPage(doc->GetFPDoc(), 0);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(fpPageSetRotation(page, 90), 0);
    fpPageRelease(page);
    doc->SetModifiedFlag(true);
  }
  fs::path original;
  std::string originalBytes;
  folvo::test::ScriptedPrompt prompt;
  FakeView view;
};

TEST_F(DocumentLife, SaveInPlaceKeepsOneBackupAndReopensAtTheSameView) {
  CSollexVantaDoc doc;
  doc.SetView(&view);
  ASSERT_EQ(doc.OnOpenDocument(original.string()), 0);
  turnFirstPage(&doc);
  view.position = {1, 2.5f, 3, 40, 60};
  // Another spelling of the same file is the same file.
  ASSERT_TRUE(doc.OnSaveDocument((dir / "." / "a.pdf").string()));
  const fs::path backup = dir / "Backup of a.pdf";
  EXPECT_EQ(readFile(backup), originalBytes);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(view.shown, doc.GetFPDoc());
  EXPECT_EQ(view.position.page, 1);
  EXPECT_FLOAT_EQ(view.position.zoom, 2.5f);
  EXPECT_EQ(view.position.scrollY, 60);
  FPPage* page = fpDocGetPage(doc.GetFPDoc(), 0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(fpPageGetRotation(page), 1);
  fpPageRelease(page);
  // A second save leaves the backup as the file was before the first.
  turnFirstPage(&doc);
  ASSERT_TRUE(doc.OnSaveDocument(original.string()));
  EXPECT_EQ(readFile(backup), originalBytes);
  if (folvo::test::programAvailable("qpdf")) {
    EXPECT_EQ(folvo::test::runCommand("qpdf --check " + folvo::test::shellQuote(original.string())).status, 0);
  }
  if (folvo::test::programAvailable("pdftotext")) {
    auto text = [](const fs::path& file) {
      return folvo::test::runCommand("pdftotext " + folvo::test::shellQuote(file.string()) + " -").output;
    };
    EXPECT_EQ(text(original), text(backup));
    EXPECT_FALSE(text(original).empty());
  }
}

TEST_F(DocumentLife, EntryPointsReachTheViewAndItsPage) {
  CSollexVantaDoc doc;
  EXPECT_EQ(getViewPageNumber(getDocView(&doc)), -1) << "no view yet";
  doc.SetView(&view);
  ASSERT_EQ(doc.OnOpenDocument(original.string()), 0);
  view.position.page = 1;
  EXPECT_EQ(getDocView(&doc), &view);
  EXPECT_EQ(getViewPageNumber(getDocView(&doc)), 1);
}

TEST_F(DocumentLife, SaveAsElsewhereMakesNoBackupAndMovesTheDocument) {
  CSollexVantaDoc doc;
  doc.SetView(&view);
  ASSERT_EQ(doc.OnOpenDocument(original.string()), 0);
  const fs::path other = dir / "A.pdf";  // another file: names differ in case
  ASSERT_TRUE(doc.OnSaveDocument(other.string()));
  EXPECT_FALSE(fs::exists(dir / "Backup of a.pdf"));
  EXPECT_FALSE(fs::exists(dir / "Backup of A.pdf"));
  EXPECT_EQ(doc.GetPathName(), other.string());
  EXPECT_EQ(readFile(original), originalBytes);
}

// A failed write, a failed backup or a result that cannot be read back
// leaves the user's file byte for byte and the changes open.
TEST_F(DocumentLife, FailuresKeepTheFileAndTheChanges) {
  struct Case {
    const char* name;
    bool failCopies, failSaves, writeGarbage;
  };
  const Case cases[] = {{"write fails", false, true, false},
                        {"backup fails", true, false, false},
                        {"result unreadable", false, false, true}};
  for (const Case& c : cases) {
    fs::remove(dir / "Backup of a.pdf");
    FailingFiles files;
    files.failCopies = c.failCopies;
    files.failSaves = c.failSaves;
    files.writeGarbage = c.writeGarbage;
    CSollexVantaDoc doc;
    doc.SetView(&view);
    ASSERT_EQ(doc.OnOpenDocument(original.string()), 0) << c.name;
    FPDoc* before = doc.GetFPDoc();
    turnFirstPage(&doc);
    prompt.messages.clear();
    EXPECT_FALSE(doc.OnSaveDocument(original.string())) << c.name;
    EXPECT_EQ(readFile(original), originalBytes) << c.name;
    EXPECT_EQ(doc.GetFPDoc(), before) << c.name;
    EXPECT_TRUE(doc.IsModified()) << c.name;
    FPPage* page = fpDocGetPage(doc.GetFPDoc(), 0);
    EXPECT_EQ(fpPageGetRotation(page), 1) << c.name;
    fpPageRelease(page);
    EXPECT_EQ(prompt.messages.size(), 1u) << c.name;
  }
}

// Every method a user meets opens with its password, asked again while
// wrong, and the saved file keeps that method: RC4, AES-128 and AES-256
// (the latter with its objects in object streams).
TEST_F(DocumentLife, PasswordAskedAgainUntilRightOrCancelled) {
  if (!folvo::test::programAvailable("qpdf")) GTEST_SKIP() << "no qpdf";
  const std::pair<const char*, const char*> methods[] = {
      {"RC4-40", "--allow-weak-crypto --encrypt user owner 40 --"},
      {"AES-128", "--encrypt user owner 128 --use-aes=y --"},
      {"AES-256 in object streams", "--object-streams=generate --encrypt user owner 256 --"},
  };
  for (const auto& [name, arguments] : methods) {
    SCOPED_TRACE(name);
    const fs::path locked = dir / "locked.pdf";
    fs::remove(locked);
    const std::string command = std::string("qpdf ") + arguments + " " + folvo::test::shellQuote(original.string()) +
                                " " + folvo::test::shellQuote(locked.string());
    ASSERT_EQ(folvo::test::runCommand(command).status, 0);
    const std::string method = folvo::test::qpdfEncryptionMethods(locked, "user");
    ASSERT_NE(method, "");
    {
      prompt.questions.clear();
      prompt.passwordAttempts.clear();
      prompt.texts = {"wrong", "user"};
      CSollexVantaDoc doc;
      doc.SetView(&view);
      ASSERT_EQ(doc.OnOpenDocument(locked.string()), 0);
      ASSERT_EQ(prompt.questions.size(), 2u);
      EXPECT_EQ(prompt.questions[0], "Password - locked.pdf: A password is required to view this document");
      EXPECT_EQ(prompt.questions[1], prompt.questions[0]);
      EXPECT_EQ(prompt.passwordAttempts, (std::vector<int>{0, 1}));
      turnFirstPage(&doc);
      ASSERT_TRUE(doc.OnSaveDocument(locked.string()));
    }
    // The saved file still needs its password, and keeps its method.
    EXPECT_EQ(
        folvo::test::runCommand("qpdf --check --password=user " + folvo::test::shellQuote(locked.string())).status, 0);
    EXPECT_NE(folvo::test::runCommand("qpdf --check " + folvo::test::shellQuote(locked.string())).status, 0);
    EXPECT_EQ(folvo::test::qpdfEncryptionMethods(locked, "user"), method);
    prompt.questions.clear();
    prompt.texts.clear();
    CSollexVantaDoc doc;
    EXPECT_EQ(doc.OnOpenDocument(locked.string()), kErrMismatch);
    EXPECT_EQ(doc.GetFPDoc(), nullptr);
    EXPECT_EQ(prompt.questions.size(), 1u);
  }
}

// The first copy comes a minute after the first change, the next ones at
// the interval after the last copy, each only after another change.
TEST_F(DocumentLife, AutosaveAMinuteAfterTheFirstChangeThenAtTheInterval) {
  FailingFiles files;
  AppPrefs& prefs = getAppContext()->prefs;
  const AppPrefs kept = prefs;
  prefs.doAutoSave = 1;
  prefs.autoSaveInterval = 9;
  const fs::path copy = dir / "a(autosave).pdf";
  {
    CSollexVantaDoc doc;
    doc.SetView(&view);
    ASSERT_EQ(doc.OnOpenDocument(original.string()), 0);
    files.clock = 1000;
    EXPECT_FALSE(doc.AutoSave());  // not modified
    files.clock = 1000 + 540;
    EXPECT_FALSE(doc.AutoSave());
    turnFirstPage(&doc);
    ASSERT_NE(fpSelectGetChangeCount(doc.GetFPDoc()), 0u);
    EXPECT_FALSE(doc.AutoSave());  // the change is seen now
    files.clock = 1000 + 540 + 59;
    EXPECT_FALSE(doc.AutoSave());
    files.clock = 1000 + 540 + 60;
    EXPECT_TRUE(doc.AutoSave());
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_EQ(readFile(original), originalBytes);
    files.clock = 1000 + 600 + 300;
    EXPECT_FALSE(doc.AutoSave());  // the change count did not move since
    fs::remove(copy);
    turnFirstPage(&doc);
    files.clock = 1000 + 600 + 539;
    EXPECT_FALSE(doc.AutoSave()) << "the interval runs from the last copy";
    files.clock = 1000 + 600 + 540;
    EXPECT_TRUE(doc.AutoSave());
    EXPECT_TRUE(fs::exists(copy));
    // Kept aside as an abnormal end would leave it.
    fs::copy_file(copy, dir / "kept.pdf");
    doc.OnCloseDocument();
    EXPECT_FALSE(fs::exists(copy));
  }
  prefs = kept;
  // The copy, newer than the file, is offered on the next open; No opens the file.
  fs::rename(dir / "kept.pdf", copy);
  const fs::file_time_type later = fs::last_write_time(original) + std::chrono::seconds(30);
  fs::last_write_time(copy, later);
  prompt.answers = {PromptAnswer::No};
  {
    CSollexVantaDoc doc;
    ASSERT_EQ(doc.OnOpenDocument(original.string()), 0);
    EXPECT_FALSE(doc.IsFromAutosave());
    EXPECT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].buttons, PromptButtons::YesNo);
    EXPECT_EQ(prompt.messages[0].text,
              "An 'autosave' backup of this file exists from a\nprevious editing session.\n\n"
              "Would you like to open the backup instead?");
    fs::copy_file(copy, dir / "kept.pdf");
  }
  fs::rename(dir / "kept.pdf", copy);
  fs::last_write_time(copy, later);
  prompt.answers = {PromptAnswer::Yes};
  CSollexVantaDoc doc;
  ASSERT_EQ(doc.OnOpenDocument(original.string()), 0);
  EXPECT_TRUE(doc.IsFromAutosave());
  EXPECT_TRUE(doc.IsModified());
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_EQ(doc.GetPathName(), (dir / "a(recovered).pdf").string());
  FPPage* page = fpDocGetPage(doc.GetFPDoc(), 0);
  EXPECT_EQ(fpPageGetRotation(page), 1);
  fpPageRelease(page);
}

TEST_F(DocumentLife, BackupNamesOfAnyLength) {
  const std::string longName(200, 'n');
  const fs::path longFile = dir / (longName + ".pdf");
  fs::copy_file(original, longFile);
  EXPECT_EQ(makeBackupCopy(longFile.string()), 0);
  EXPECT_EQ(readFile(dir / ("Backup of " + longName + ".pdf")), originalBytes);
  EXPECT_EQ(makeBackupCopy(""), kErrBadFilename);
  EXPECT_TRUE(isSameFile(original.string(), (dir / "." / "a.pdf").string()));
  EXPECT_FALSE(isSameFile(original.string(), (dir / "missing.pdf").string()));
}

}  // namespace

namespace {

// The text of Info entry `key` of the PDF at `path` as UTF-8; "(none)"
// without it.
std::string infoEntry(const fs::path& path, const char* key) {
  FPDoc* doc = fpDocOpen(path.c_str());
  if (!doc) return "(no document)";
  std::unique_ptr<char16_t, decltype(&std::free)> text(fpDocGetInfoString(doc, key, nullptr), &std::free);
  std::unique_ptr<char, decltype(&std::free)> utf8(text ? istrtoUTF8Alloc(text.get()) : nullptr, &std::free);
  fpDocClose(doc);
  trvClearError();
  return utf8 ? utf8.get() : "(none)";
}

// A new document is the program's and the user's, made now: its first save
// names them and the date, and keeps nothing of the template's own.
TEST_F(DocumentLife, NewDocumentIsUntitledAndItsTemplateNeverWritten) {
  MemoryProfile profile;
  setAppProfile(&profile);
  setUserName("Tester Ünal");
  AppContext* context = getAppContext();
  const std::string keptFolder = context->dataFolder;
  context->dataFolder = (folvo::test::sourceDir() / "data" / "fonts").string();
  const fs::path blank = newDocumentTemplate(context->dataFolder);
  const std::string blankBytes = readFile(blank);
  {
    CSollexVantaDoc doc;
    doc.SetView(&view);
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_TRUE(doc.IsUntitled());
    EXPECT_EQ(doc.GetPageCount(), 1);
    EXPECT_EQ(view.shown, doc.GetFPDoc());
    // The first save goes to a file of its own; the template keeps its bytes.
    const fs::path named = dir / "new.pdf";
    ASSERT_TRUE(doc.OnSaveDocument(named.string()));
    EXPECT_FALSE(doc.IsUntitled());
    EXPECT_EQ(doc.GetPathName(), named.string());
    EXPECT_EQ(infoEntry(named, "Author"), "Tester Ünal");
    EXPECT_EQ(infoEntry(named, "Creator").rfind("Folvo PDF Editor", 0), 0u) << infoEntry(named, "Creator");
    EXPECT_EQ(infoEntry(named, "Producer"), "Folvo PDF Editor");
    EXPECT_EQ(infoEntry(named, "CreationDate").rfind("D:20", 0), 0u) << infoEntry(named, "CreationDate");
    EXPECT_EQ(infoEntry(named, "Title"), "(none)");
  }
  EXPECT_EQ(readFile(blank), blankBytes);
  EXPECT_FALSE(fs::exists(blank.parent_path() / "Backup of New Document.pdf"));
  context->dataFolder = keptFolder;
  setAppProfile(nullptr);
}

// The question before a modified document goes: Save (in place, or where
// the save dialog says for an untitled one; a cancelled dialog keeps the
// document), Don't Save, Cancel. The file is written only on Save.
TEST_F(DocumentLife, SaveChangesOffersSaveDontSaveAndCancel) {
  MemoryProfile profile;
  setAppProfile(&profile);
  setUserName("Tester");
  struct Case {
    PromptAnswer answer;
    bool mayGo, written;
  };
  const Case cases[] = {{PromptAnswer::Cancel, false, false},
                        {PromptAnswer::No, true, false},
                        {PromptAnswer::Yes, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    fs::remove(dir / "Backup of a.pdf");
    fs::copy_file(folvo::test::fixture("app/two-pages.pdf"), original, fs::copy_options::overwrite_existing);
    CSollexVantaDoc doc;
    doc.SetView(&view);
    ASSERT_EQ(doc.OnOpenDocument(original.string()), 0);
    EXPECT_TRUE(doc.SaveModified()) << "nothing to ask while unchanged";
    EXPECT_TRUE(prompt.messages.empty());
    turnFirstPage(&doc);
    prompt.answers = {c.answer};
    EXPECT_EQ(doc.SaveModified(), c.mayGo);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, "Save changes to a.pdf?");
    EXPECT_EQ(prompt.messages[0].buttons, PromptButtons::SaveDontSaveCancel);
    EXPECT_EQ(doc.IsModified(), !c.written);
    EXPECT_EQ(readFile(original) != originalBytes, c.written);
    EXPECT_NE(doc.GetFPDoc(), nullptr) << "the question alone closes nothing";
    prompt.messages.clear();
  }
  setAppProfile(nullptr);
}

TEST_F(DocumentLife, SaveChangesOfAnUntitledDocumentAsksForAName) {
  MemoryProfile profile;
  setAppProfile(&profile);
  setUserName("Tester");
  AppContext* context = getAppContext();
  const std::string keptFolder = context->dataFolder;
  context->dataFolder = (folvo::test::sourceDir() / "data" / "fonts").string();
  {
    CSollexVantaDoc doc;
    doc.SetView(&view);
    ASSERT_TRUE(doc.OnNewDocument());
    doc.SetModifiedFlag(true);
    prompt.answers = {PromptAnswer::Yes, PromptAnswer::Yes};
    EXPECT_FALSE(doc.SaveModified()) << "the save dialog was cancelled: the document stays";
    EXPECT_EQ(prompt.messages.at(0).text, "Save changes to Untitled?");
    EXPECT_EQ(prompt.questions.at(0), "Untitled.pdf") << "the name the save dialog proposes";
    EXPECT_TRUE(doc.IsModified());
    const fs::path named = dir / "named.pdf";
    prompt.texts = {named.string()};
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(fs::exists(named));
    EXPECT_FALSE(doc.IsUntitled());
    EXPECT_EQ(doc.GetDisplayName(), "named.pdf");
    // Save As of a name typed without ".pdf" writes it with ".pdf", and
    // asks before that file is replaced: No keeps it.
    prompt.messages.clear();
    prompt.texts = {(dir / "copy").string()};
    EXPECT_TRUE(doc.SaveAs());
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(doc.GetDisplayName(), "copy.pdf");
    folvo::test::writeFile(dir / "copy.pdf", "the user's copy");
    prompt.texts = {(dir / "copy").string()};
    prompt.answers = {PromptAnswer::No};
    EXPECT_FALSE(doc.SaveAs());
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, (dir / "copy.pdf").string() + " already exists.\nDo you want to replace it?");
    EXPECT_EQ(readFile(dir / "copy.pdf"), "the user's copy");
  }
  context->dataFolder = keptFolder;
  setAppProfile(nullptr);
}

// A missing file is named as missing; any other failure names the file
// and gives the toolkit's reason as a sentence, without its internal name.
TEST_F(DocumentLife, OpenFailuresNameTheFile) {
  CSollexVantaDoc doc;
  const fs::path missing = dir / "gone.pdf";
  EXPECT_NE(doc.OnOpenDocument(missing.string()), 0);
  const fs::path damaged = dir / "damaged.pdf";
  folvo::test::writeFile(damaged, "this is not a PDF file");
  EXPECT_NE(doc.OnOpenDocument(damaged.string()), 0);
  ASSERT_EQ(prompt.messages.size(), 2u);
  EXPECT_EQ(prompt.messages[0].text,
            missing.string() + "\nFile not found\nPlease verify the correct file name was given");
  EXPECT_EQ(prompt.messages[1].text,
            "Cannot load PDF file\n" + damaged.string() + "\n\n" + trvGetErrorMsg() + ".");
  EXPECT_EQ(prompt.messages[1].text.find(std::string("'") + trvErrorString() + "'"), std::string::npos);
  EXPECT_EQ(doc.GetFPDoc(), nullptr);
}

}  // namespace
