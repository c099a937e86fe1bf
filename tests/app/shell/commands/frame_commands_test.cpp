// The main window's commands with their own logic, on a real document and
// a recording frame.
#include "shell/commands/frame_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "doc/navigate/dest.h"
#include "shell/app_context.h"
#include "shell/app_state.h"
#include "shell/app_test_helpers.h"
#include "shell/commands/command_ids.h"
#include "shell/sollex_doc.h"
#include "support/test_paths.h"

namespace fs = std::filesystem;

namespace {

// Answers Go To Page with `pages` (none left: Cancel).
class PagePrompt : public folvo::test::ScriptedPrompt {
 public:
  // The question is recorded before the queue is looked at, so cancelled ones are in `asked` too.
  // On Cancel *page is left as it came.
  bool goToPage(int pageCount, int* page) override {
    asked.push_back({pageCount, *page});
    if (pages.empty()) return false;
    *page = pages.front();
    pages.pop_front();
    return true;
  }
  // Used from the front, one answer for each question.
  std::deque<int> pages;
  std::vector<std::pair<int, int>> asked;  // page count, page shown first
};

// The frame and its page view: the page shown is what the history keeps.
class RecordingFrame : public FrameHost, public DocumentView {
 public:
  int GetPageNumber() const override { return page; }
  // Commands count pages from 1 and `page` counts from 0, so GoToPage(2) leaves page at 1.
  void GoToPage(int number) override { page = number - 1; }
  bool GetBookmarkView() const override { return bookmarkView; }
  void ShowBookmarkColumn(bool shown) override { columnShown = shown; }
  void ShowNoDocument() override { ++blanked; }
  // Keeps the arguments and reports success; no process is started.
  bool LaunchProgram(const std::vector<std::string>& arguments) override {
    launched.push_back(arguments);
    return true;
  }
  // The position holds the page alone. ShowDocument and ShowDestination write it back to `page`,
  // which is how a step through the history becomes visible to a test.
  DocViewPosition GetPosition() const override { return DocViewPosition{page}; }
  void ShowDocument(FPDoc*, const DocViewPosition& position) override { page = position.page; }
  void ShowDestination(const FPDestInfo& dest) override { page = dest.pageNumber; }
  bool GetViewData(FPDestInfo* data) const override {
    *data = FPDestInfo{};
    // The rest of the record stays at its defaults after the reset above.
    data->pageNumber = page;
    return true;
  }

  int page = 0;
  bool bookmarkView = false, columnShown = false;
  // Counts the calls, so a test can tell one blanking from two.
  int blanked = 0;
  std::vector<std::vector<std::string>> launched;
};


class FrameCommandsTest : public folvo::test::AppScratchTest {
 protected:
  // The base class goes first because the file is copied into dir. The view is attached before the
  // document opens, and the program folder is saved before it is pointed at dir, where the help
  // documents are then looked for.
  void SetUp() override {
    AppScratchTest::SetUp();
    file = dir / "two.pdf";
    fs::copy_file(folvo::test::fixture("app/two-pages.pdf"), file);
    setUpToolkitData("");
    doc = std::make_unique<CSollexVantaDoc>();
    doc->SetView(&frame);
    ASSERT_EQ(doc->OnOpenDocument(file.string()), 0);
    savedProgram = getAppContext()->folders.program;
    getAppContext()->folders.program = dir.string();
  }
  // The context is shared beyond this fixture, so its program folder is put back. The document
  // goes before the base class ends its own set-up, and while the frame it was given still exists.
  void TearDown() override {
    getAppContext()->folders.program = savedProgram;
    doc.reset();
    AppScratchTest::TearDown();
  }

  PagePrompt prompt;
  RecordingFrame frame;
  SollexAppState app;
  fs::path file;
  std::string savedProgram;
  std::unique_ptr<CSollexVantaDoc> doc;

  // The commands work on the fixture's own frame, document and state, so a test can change these
  // after make() and the next command sees it.
  FrameCommands make() { return FrameCommands(&frame, doc.get(), &app); }
};

TEST_F(FrameCommandsTest, GoToPageShowsThePageAndKeepsTheMove) {
  FrameCommands run = make();
  EXPECT_FALSE(doc->CanGoBack());
  // Answers for the first three calls below; the fourth finds the queue empty and is a Cancel. The
  // document has two pages, so 7 lies outside it.
  prompt.pages = {2, 2, 7};
  run.OnGoToPage();
  EXPECT_EQ(prompt.asked.at(0), std::make_pair(2, 1)) << "the page count and the page shown, from 1";
  EXPECT_EQ(frame.page, 1);
  EXPECT_TRUE(doc->CanGoBack());
  run.OnGoToPage();  // the same page: nothing new on the history
  // One step back reaches the first page and leaves nothing further to go back to, which proves
  // that the second OnGoToPage added no entry.
  ASSERT_TRUE(doc->HistoryBack());
  EXPECT_EQ(frame.page, 0);
  EXPECT_FALSE(doc->CanGoBack());
  run.OnGoToPage();  // a page outside the document is not shown
  EXPECT_EQ(frame.page, 0);
  run.OnGoToPage();  // cancelled
  EXPECT_EQ(frame.page, 0);
}

TEST_F(FrameCommandsTest, ShowBookmarksStaysOnWithoutABookmarkView) {
  FrameCommands run = make();
  // The command works as a switch, but it hides the pane only when the frame reports a bookmark
  // view. Until bookmarkView is set, a second press shows the column again.
  run.OnShowBookmarks();
  EXPECT_TRUE(frame.columnShown);
  run.OnShowBookmarks();
  EXPECT_TRUE(frame.columnShown) << "no bookmark view: the pane comes back";
  EXPECT_TRUE(app.IsBookmarkPaneShown());
  frame.bookmarkView = true;
  run.OnShowBookmarks();
  EXPECT_FALSE(frame.columnShown);
}

TEST_F(FrameCommandsTest, CloseAsksFirstAndLeavesTheWindowBlank) {
  FrameCommands run = make();
  // The modified flag is what makes closing ask. Cancel answers the first close and keeps the
  // document; No answers the second and closes it without saving.
  doc->SetModifiedFlag(true);
  prompt.answers = {PromptAnswer::Cancel, PromptAnswer::No};
  EXPECT_FALSE(run.OnCloseDocument()) << "the user kept the document";
  EXPECT_NE(doc->GetFPDoc(), nullptr);
  // The pane is switched on before the close, so that the check on columnShown has something to
  // prove.
  frame.bookmarkView = true;
  run.OnShowBookmarks();
  ASSERT_TRUE(run.OnCloseDocument());
  EXPECT_EQ(doc->GetFPDoc(), nullptr);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_FALSE(frame.columnShown) << "the bookmark pane goes with the document";
  EXPECT_EQ(frame.blanked, 1);
  // With no document the command returns false without asking, so the message count below stays at
  // two.
  EXPECT_FALSE(run.OnCloseDocument()) << "nothing left to close";
  ASSERT_EQ(prompt.messages.size(), 2u);
  EXPECT_EQ(prompt.messages[0].buttons, PromptButtons::SaveDontSaveCancel);
}

TEST_F(FrameCommandsTest, RevertReopensTheFileAndDropsItsAutosaveCopy) {
  FrameCommands run = make();
  // Lies beside the document under its name with "(autosave)" added, which is how the revert finds
  // it.
  const fs::path autosave = dir / "two(autosave).pdf";
  fs::copy_file(file, autosave);
  doc->SetModifiedFlag(true);
  // Cancel must leave both the modified flag and the autosave copy as they were.
  prompt.answers = {PromptAnswer::Cancel};
  run.OnRevertToSaved();
  EXPECT_TRUE(doc->IsModified()) << "cancelled";
  EXPECT_TRUE(fs::exists(autosave));
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text, "Revert to last saved version (all changes will be lost)?");
  EXPECT_EQ(prompt.messages[0].buttons, PromptButtons::OkCancel);
  prompt.answers = {PromptAnswer::Ok};
  run.OnRevertToSaved();
  EXPECT_FALSE(doc->IsModified());
  EXPECT_FALSE(fs::exists(autosave));
  ASSERT_NE(doc->GetFPDoc(), nullptr);
  EXPECT_EQ(doc->GetPathName(), file.string());
  EXPECT_EQ(doc->GetPageCount(), 2);
  // The two messages are the revert question, asked twice. Had the copy still been there on
  // reopening, a further question would have followed, so it must be deleted first.
  EXPECT_EQ(prompt.messages.size(), 2u) << "no autosave question: the copy went first";
}

TEST_F(FrameCommandsTest, HelpDocumentsStartTheProgramInManualMode) {
  FrameCommands run = make();
  // Takes the addresses that would go to the browser and keeps them in `uris`.
  folvo::test::RecordingOpener opener;
  run.OnQuickStart();
  ASSERT_EQ(frame.launched.size(), 1u);
  // The quick start is launched from the program folder without a check that it is there: nothing
  // has put quickstart.pdf in dir.
  EXPECT_EQ(frame.launched[0], (std::vector<std::string>{(dir / "quickstart.pdf").string(), "/action=manual"}));
  // The manual is missing: offered for download, then started once the user says it is there.
  prompt.answers = {PromptAnswer::Cancel};
  run.OnUserManual();
  EXPECT_EQ(frame.launched.size(), 1u);
  EXPECT_TRUE(opener.uris.empty());
  // The first OK opens the download page, hence the one address; the Cancel in the second box
  // stops the launch.
  prompt.answers = {PromptAnswer::Ok, PromptAnswer::Cancel};
  run.OnUserManual();
  EXPECT_EQ(frame.launched.size(), 1u) << "cancelled in the second box";
  ASSERT_EQ(opener.uris.size(), 1u);
  EXPECT_NE(opener.uris[0].find("/site/folvoManualDownload2.php"), std::string::npos);
  // The second OK is taken at its word: the manual is launched although manual.pdf still does not
  // exist.
  prompt.answers = {PromptAnswer::Ok, PromptAnswer::Ok};
  run.OnUserManual();
  ASSERT_EQ(frame.launched.size(), 2u);
  EXPECT_EQ(frame.launched[1][0], (dir / "manual.pdf").string());
  // Only now is the manual present, so the launch count rises to three with no new question.
  std::ofstream(dir / "manual.pdf") << "%PDF-1.4\n";
  const std::size_t asked = prompt.messages.size();
  run.OnUserManual();
  EXPECT_EQ(prompt.messages.size(), asked) << "an installed manual starts at once";
  EXPECT_EQ(frame.launched.size(), 3u);
  // Counted afresh because the manual downloads above have already added addresses.
  const std::size_t opened = opener.uris.size();
  prompt.answers = {PromptAnswer::Cancel};
  run.OnFaq();
  EXPECT_EQ(opener.uris.size(), opened) << "the browser only once the user agreed";
  prompt.answers = {PromptAnswer::Ok};
  run.OnFaq();
  ASSERT_EQ(opener.uris.size(), opened + 1);
  EXPECT_NE(opener.uris.back().find("/content/FolvoForum"), std::string::npos);
  EXPECT_NE(prompt.messages.back().text.find("/content/FolvoForum"), std::string::npos) << "the question names it";
}

}  // namespace
