// Create Bookmarks on real papers: the headings added to the outline, the
// question asked of a document that has one, and the bookmark pane.
#include "shell/commands/bookmark_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "doc/bookmarks/bookmark.h"
#include "shell/app_context.h"
#include "shell/app_state.h"
#include "shell/app_test_helpers.h"
#include "shell/commands/frame_commands.h"
#include "shell/sollex_doc.h"
#include "shell/string_table.h"
#include "support/test_paths.h"

namespace fs = std::filesystem;

namespace {

// One object plays both host roles, so the frame commands and the bookmark commands act on the
// same page number and the same record of the pane.
class RecordingWindows : public FrameHost, public BookmarkCommandHost {
 public:
  int GetPageNumber() const override { return page; }
  // Takes a number counted from 1 and stores it counted from 0, the form GetPageNumber returns:
  // going to page 3 stores 2.
  void GoToPage(int number) override { page = number - 1; }
  bool GetBookmarkView() const override { return true; }
  void ShowBookmarkColumn(bool shown) override { columns.push_back(shown); }
  void ShowNoDocument() override {}
  bool LaunchProgram(const std::vector<std::string>&) override { return false; }
  // Begin adds one and End takes one away, so 0 after a command means that every wait cursor was
  // ended.
  void BeginWaitCursor() override { ++waits; }
  void EndWaitCursor() override { --waits; }

  int page = 0;
  int waits = 0;
  std::vector<bool> columns;  // each show (true) or hide of the pane
};

// Called once for each bookmark, with the counter passed as user. Returning 0 lets the walk go on
// to the next one.
int countItem(FPObj*, int, void* user) {
  ++*static_cast<int*>(user);
  return 0;
}

int bookmarkCount(FPDoc* doc) {
  int count = 0;
  fpDocForEachBookmark(doc, countItem, &count);
  return count;
}

std::string firstTitle(FPDoc* doc) {
  FPObj* first = fpBookmarkGetFirst(fpDocGetOutlines(doc), 0);
  char16_t* title = fpBookmarkGetiTitle(first);
  std::string text;
  // Each UTF-16 unit is cut down to one char, which is right for the ASCII titles compared here. A
  // null title skips the loop and gives an empty string.
  for (const char16_t* at = title; at && *at; ++at) text.push_back(static_cast<char>(*at));
  // The title is the caller's to free, and free accepts the null of a missing title.
  std::free(title);
  return text;
}

class BookmarkCommandsTest : public folvo::test::AppScratchTest {
 protected:
  void SetUp() override {
    AppScratchTest::SetUp();
    setUpToolkitData("");
  }
  void TearDown() override {
    // The document is closed before the scratch folder with its copy is torn down.
    doc.reset();
    AppScratchTest::TearDown();
  }
  // Opens a copy of the corpus file; false when the corpus is absent.
  bool open(const char* corpusPath) {
    const fs::path source = folvo::test::corpusDir() / corpusPath;
    if (!fs::exists(source)) return false;
    // The commands change the document, so they work on a copy and the corpus file stays as it is.
    fs::copy_file(source, dir / "paper.pdf");
    doc = std::make_unique<CSollexVantaDoc>();
    return doc->OnOpenDocument((dir / "paper.pdf").string()) == 0;
  }
  // The command objects live for this one call. What outlasts it is in the document, in windows
  // and in app, and the tests check those three.
  void run() {
    FrameCommands frame(&windows, doc.get(), &app);
    BookmarkCommands(&windows, doc.get(), &frame, &app).OnCreateBookmarks();
  }

  folvo::test::ScriptedPrompt prompt;
  RecordingWindows windows;
  SollexAppState app;
  std::unique_ptr<CSollexVantaDoc> doc;
};

TEST_F(BookmarkCommandsTest, APaperWithoutOutlineGetsItsHeadings) {
  if (!open("normalized/pypdf/026-latex-multicolumn/multicolumn.pdf")) GTEST_SKIP() << "no corpus";
  // Needed for the checks below: with no bookmark at the start, every one found later was made by
  // the command.
  ASSERT_EQ(bookmarkCount(doc->GetFPDoc()), 0);
  run();
  EXPECT_TRUE(prompt.messages.empty()) << "nothing to ask, nothing failed";
  EXPECT_EQ(firstTitle(doc->GetFPDoc()), "Two-Column Document with Lorem Ipsum");
  EXPECT_GE(bookmarkCount(doc->GetFPDoc()), 2);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(windows.waits, 0);
  EXPECT_EQ(windows.columns, std::vector<bool>{true}) << "the hidden pane is shown";
  // The application state has to agree with the window, since it decides whether the next run
  // shows the pane or rebuilds it.
  EXPECT_TRUE(app.IsBookmarkPaneShown());
}

TEST_F(BookmarkCommandsTest, NoToTheQuestionChangesNothing) {
  if (!open("normalized/pypdf/006-pdflatex-outline/pdflatex-outline.pdf")) GTEST_SKIP() << "no corpus";
  const int before = bookmarkCount(doc->GetFPDoc());
  ASSERT_GT(before, 0);
  // With this answer the command ends after the question: the count, the modified flag and the
  // pane are all as before.
  prompt.answers = {PromptAnswer::No};
  run();
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text, loadStringA(kStrAlreadyBookmarked));
  EXPECT_EQ(prompt.messages[0].buttons, PromptButtons::YesNo);
  EXPECT_EQ(bookmarkCount(doc->GetFPDoc()), before);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_TRUE(windows.columns.empty());
}

TEST_F(BookmarkCommandsTest, YesKeepsTheOutlineAndAddsTheHeadingsAfterIt) {
  if (!open("normalized/pypdf/006-pdflatex-outline/pdflatex-outline.pdf")) GTEST_SKIP() << "no corpus";
  const int before = bookmarkCount(doc->GetFPDoc());
  const std::string first = firstTitle(doc->GetFPDoc());
  // The pane starts out hidden, so one toggle marks it as shown before the command runs.
  app.ToggleBookmarkPaneShown();
  prompt.answers = {PromptAnswer::Yes};
  run();
  ASSERT_EQ(prompt.messages.size(), 1u);
  // The count must grow while the first title stays the same, which together show that the
  // headings were added and did not replace the outline.
  EXPECT_GT(bookmarkCount(doc->GetFPDoc()), before);
  EXPECT_EQ(firstTitle(doc->GetFPDoc()), first) << "the document's own bookmarks come first";
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(windows.columns, (std::vector<bool>{false, true})) << "a shown pane is rebuilt";
}

}  // namespace
