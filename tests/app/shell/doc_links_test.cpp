// The document following destinations: pages of its own in the view, and
// whatever leaves it (other files, web and mail addresses) only once the
// user agreed; the history of views through Back and Forward; the
// questions asked before a save.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app_test_helpers.h"
#include "core/base/error_status.h"
#include "core/security/security_settings.h"
#include "shell/app_profile.h"
#include "shell/link_opener.h"
#include "shell/page_links.h"
#include "shell/sollex_doc.h"
#include "shell/window_position.h"
#include "support/file_io.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

using folvo::test::RecordingOpener;

// A view that shows whatever page it is told and reports it as its view.
class PageOnlyView : public DocumentView {
 public:
  // The same empty position every time, so the page that the history records can reach the
  // document through GetViewData alone.
  DocViewPosition GetPosition() const override { return {}; }
  void ShowDocument(FPDoc* doc, const DocViewPosition& at) override {
    shown = doc;
    page = at.page;
  }
  void ShowDestination(const FPDestInfo& dest) override {
    page = dest.pageNumber;
    // Counted here and not in ShowDocument, so a test can tell following a destination from
    // opening a document.
    ++destinations;
  }
  bool GetViewData(FPDestInfo* data) const override {
    // Until a document has been shown there is no view to report, and the caller's data stays
    // untouched.
    if (!shown) return false;
    *data = FPDestInfo{};
    data->pageNumber = page;
    return true;
  }
  FPDoc* shown = nullptr;
  int page = 0;
  int destinations = 0;
};

// The engine's parts join before a document member holds the engine.
struct DocEngineJoined {
  DocEngineJoined() { setUpToolkitData(""); }
};

class DocumentLinks : public folvo::test::AppScratchTest {
 protected:
  void SetUp() override {
    AppScratchTest::SetUp();
    setUpToolkitData("");
    setAppProfile(&profile);
    original = dir / "a.pdf";
    // The tests save and change documents, so they work on a copy and the fixture stays as it is.
    fs::copy_file(folvo::test::fixture("app/two-pages.pdf"), original);
    // Set before the open, which shows the document in the view. Without that, GetViewData would
    // have nothing to report for the history.
    doc.SetView(&view);
    ASSERT_EQ(doc.OnOpenDocument(original.string()), 0);
  }
  void TearDown() override {
    doc.OnCloseDocument();
    // The profile is a member and dies after TearDown, so the program must let go of the pointer
    // here, once the document is closed.
    setAppProfile(nullptr);
    AppScratchTest::TearDown();
  }
  // Takes the path of a link action, with no destination in this document.
  // PagesOfThisDocumentGoToTheView passes the opposite pair.
  void follow(int kind, const std::string& target) {
    LinkAction action;
    action.kind = kind;
    action.target = target;
    doc.GoToDestination(nullptr, &action);
  }
  // Members are built in the order they are declared, so this has to stay above doc. SetUp would
  // be too late, as it runs after all of them exist.
  DocEngineJoined joined;  // before the document holds the engine
  MemoryProfile profile;
  folvo::test::ScriptedPrompt prompt;
  RecordingOpener opener;
  PageOnlyView view;
  CSollexVantaDoc doc;
  fs::path original;
};

TEST_F(DocumentLinks, WebAddressesOpenOnlyWhenTheUserAgrees) {
  prompt.answers = {PromptAnswer::No, PromptAnswer::Yes};
  follow(kLinkUri, "https://example.org/");
  EXPECT_TRUE(opener.uris.empty());
  follow(kLinkUri, "https://example.org/");
  EXPECT_EQ(opener.uris, std::vector<std::string>{"https://example.org/"});
  // Two follows, two questions: the answer to the first is not remembered for the same address.
  ASSERT_EQ(prompt.messages.size(), 2u);
  EXPECT_EQ(prompt.messages[1].buttons, PromptButtons::YesNo);
  EXPECT_NE(prompt.messages[1].text.find("https://example.org/"), std::string::npos);
}

TEST_F(DocumentLinks, OtherAddressesAreNeverOpened) {
  // A script, a file address and a bare path. No answers are scripted, since no question may come.
  for (const char* uri : {"javascript:alert(1)", "file:///etc/passwd", "/usr/bin/xterm"}) {
    prompt.messages.clear();
    follow(kLinkUri, uri);
    // Only told, never asked.
    ASSERT_EQ(prompt.messages.size(), 1u) << uri;
    EXPECT_EQ(prompt.messages[0].buttons, PromptButtons::Ok);
  }
  EXPECT_TRUE(opener.uris.empty());
  EXPECT_TRUE(opener.files.empty());
}

TEST_F(DocumentLinks, FilesGoToTheDesktopBesideTheDocument) {
  prompt.answers = {PromptAnswer::No, PromptAnswer::Yes};
  follow(kLinkLaunch, "notes.txt");
  EXPECT_TRUE(opener.files.empty());
  follow(kLinkLaunch, "notes.txt");
  // A relative target is taken from the folder of the open document, so notes.txt becomes a full
  // path beside a.pdf.
  EXPECT_EQ(opener.files, std::vector<std::string>{(dir / "notes.txt").string()});
  // Without the desktop's opener nothing opens, and the user is told.
  setLinkOpener(nullptr);
  prompt.answers = {PromptAnswer::Yes};
  prompt.messages.clear();
  // A link to another document whose target is no PDF goes to the desktop in the same way as a
  // launch link.
  follow(kLinkGoToR, "sheet.ods");
  // The question comes first and the failure after the Yes. The one file still counted below is
  // notes.txt from before.
  ASSERT_EQ(prompt.messages.size(), 2u);
  EXPECT_NE(prompt.messages[1].text.find("Cannot open"), std::string::npos);
  EXPECT_EQ(opener.files.size(), 1u);
}

TEST_F(DocumentLinks, AnotherPdfOpensHereAfterTheQuestions) {
  // The extension is in capitals to show that a PDF is recognised whatever its case.
  const fs::path other = dir / "other.PDF";
  fs::copy_file(original, other);
  // Changes not saved: the document stays (no window to ask about them).
  doc.SetModifiedFlag(true);
  // A Yes is ready, so the unsaved changes alone hold the document back. The list is assigned anew
  // for each step, which drops an answer that was not used.
  prompt.answers = {PromptAnswer::Yes};
  follow(kLinkGoToR, "other.PDF");
  EXPECT_EQ(doc.GetPathName(), original.string());
  doc.SetModifiedFlag(false);
  prompt.answers = {PromptAnswer::No};
  follow(kLinkLaunch, "other.PDF");
  EXPECT_EQ(doc.GetPathName(), original.string());
  prompt.answers = {PromptAnswer::Yes};
  follow(kLinkLaunch, "other.PDF");
  EXPECT_EQ(doc.GetPathName(), other.string());
  EXPECT_TRUE(opener.files.empty());
}

TEST_F(DocumentLinks, PagesOfThisDocumentGoToTheView) {
  FPDestInfo dest{};
  // Differs from the page 0 the view starts on, so a destination that was not passed on would
  // show.
  dest.pageNumber = 1;
  doc.GoToDestination(&dest, nullptr);
  EXPECT_EQ(view.page, 1);
  EXPECT_EQ(view.destinations, 1);
  EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(DocumentLinks, BackAndForwardThroughTheViewsVisited) {
  EXPECT_FALSE(doc.CanGoBack());  // the open's own position only
  // Setting the page stands for the user moving about; PushHistory then reads it from the view.
  view.page = 1;
  doc.PushHistory();
  view.page = 0;
  doc.PushHistory();
  // The history holds pages 0 (from the open), 1 and 0, and stands at the last. Back therefore
  // gives 1, then 0, then nothing, and Forward gives 1 again.
  ASSERT_TRUE(doc.HistoryBack());
  EXPECT_EQ(view.page, 1);
  ASSERT_TRUE(doc.HistoryBack());
  EXPECT_EQ(view.page, 0);
  EXPECT_FALSE(doc.HistoryBack());
  ASSERT_TRUE(doc.HistoryForward());
  EXPECT_EQ(view.page, 1);
  // Two steps back and one forward. The refused step in between must not reach the view.
  EXPECT_EQ(view.destinations, 3);  // following a position pushes none
  // The last page 0 still lies ahead; it would be gone if following a position cut the history
  // there.
  EXPECT_TRUE(doc.CanGoForward());
  // Another document starts a history of its own.
  const fs::path other = dir / "b.pdf";
  fs::copy_file(original, other);
  ASSERT_EQ(doc.OnOpenDocument(other.string()), 0);
  EXPECT_FALSE(doc.CanGoBack());
  EXPECT_FALSE(doc.CanGoForward());
  doc.OnCloseDocument();
  EXPECT_FALSE(doc.HistoryBack());
}

TEST_F(DocumentLinks, SaveAsksForTheUserNameOnce) {
  const fs::path target = dir / "saved.pdf";
  EXPECT_FALSE(doc.DoSave(target.string()));  // cancelled: nothing written
  EXPECT_FALSE(fs::exists(target));
  ASSERT_EQ(prompt.questions.size(), 1u);
  prompt.texts = {"Ann Editor"};
  ASSERT_TRUE(doc.DoSave(target.string()));
  EXPECT_EQ(getUserName(), "Ann Editor");
  EXPECT_TRUE(fs::exists(target));
  // Stored now: not asked again; an empty target asks where.
  ASSERT_TRUE(doc.DoSave("", [&] { return (dir / "again.pdf").string(); }));
  // One question was cancelled and one answered, so the save after them added none.
  EXPECT_EQ(prompt.questions.size(), 2u);
  EXPECT_TRUE(fs::exists(dir / "again.pdf"));
  // An empty path from the callback means that the user chose no place, and the save ends there.
  EXPECT_FALSE(doc.DoSave("", [] { return std::string(); }));
}

// A prompt whose security dialog sets a longer user password.
class SecurityPrompt : public folvo::test::ScriptedPrompt {
 public:
  bool securitySettings(FPDoc* doc) override {
    ++dialogs;
    // Stands for a dialog that was closed without a new password.
    if (!change) return false;
    fpDocSetUserPassword(doc, "longer", 6);
    return true;
  }
  bool change = false;
  int dialogs = 0;
};

TEST(DocumentSaveChecks, ThreeLetterPasswordsOf128BitDocumentsChangeFirst) {
  if (!folvo::test::programAvailable("qpdf")) GTEST_SKIP() << "no qpdf";
  // The process id keeps runs side by side apart, and the folder is cleared first in case an
  // earlier run left files in it.
  const fs::path dir = fs::temp_directory_path() / ("folvo-app-three-letters-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  MemoryProfile profile;
  setAppProfile(&profile);
  // Stored beforehand so that the saves below do not ask for a name and use up the scripted texts.
  setUserName("Ann");
  setUpToolkitData("");
  struct Case {
    const char* bits;
    bool asked;
  };
  // The same three-letter password is used at both strengths, so the key length alone decides
  // whether the save asks.
  for (const Case c : {Case{"128", true}, Case{"40", false}}) {
    SCOPED_TRACE(c.bits);
    const fs::path locked = dir / (std::string("locked-") + c.bits + ".pdf");
    const std::string command = "qpdf --allow-weak-crypto --encrypt abc owner " + std::string(c.bits) + " -- " +
                                folvo::test::shellQuote(folvo::test::fixture("app/two-pages.pdf").string()) + " " +
                                folvo::test::shellQuote(locked.string());
    ASSERT_EQ(folvo::test::runCommand(command).status, 0);
    const std::string before = folvo::test::readFile(locked);
    SecurityPrompt prompt;
    // Answers the password question of the open.
    prompt.texts = {"abc"};
    CSollexVantaDoc doc;
    ASSERT_EQ(doc.OnOpenDocument(locked.string()), 0);
    if (c.asked) {
      // Cancel, then OK without a change: no save.
      prompt.answers = {PromptAnswer::Cancel, PromptAnswer::Ok};
      EXPECT_FALSE(doc.DoSave(locked.string()));
      EXPECT_FALSE(doc.DoSave(locked.string()));
      // Cancel on the first save never reached the dialog. OK on the second did, but the dialog
      // changed nothing.
      EXPECT_EQ(prompt.dialogs, 1);
      EXPECT_EQ(prompt.messages[0].buttons, PromptButtons::OkCancel);
      EXPECT_NE(prompt.messages[0].text.find("3-letter, 128-bit"), std::string::npos);
      // Compared byte by byte: a refused save must not have touched the file it was aimed at.
      EXPECT_EQ(folvo::test::readFile(locked), before);
      prompt.change = true;
      prompt.answers = {PromptAnswer::Ok};
    }
    ASSERT_TRUE(doc.DoSave(locked.string()));
    // The file must open with the password it should have now, the new one where the dialog set it
    // and the old one where nothing was asked.
    const std::string password = c.asked ? "longer" : "abc";
    EXPECT_EQ(folvo::test::runCommand("qpdf --check --password=" + password + " " +
                                      folvo::test::shellQuote(locked.string()))
                  .status,
              0);
    doc.OnCloseDocument();
  }
  setAppProfile(nullptr);
  fs::remove_all(dir);
}

}  // namespace
