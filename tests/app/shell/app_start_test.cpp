/*
 * Checks the decisions made at start-up, such as where a window goes and how a second instance is
 * launched, and the entry points that answer for the current document. The current document, the
 * main window handle and the wait cursor are state shared by the whole process, so each test that
 * changes them puts them back. A document becomes current when it opens and stops being so when it
 * is destroyed.
 */
#include "shell/app_start.h"

#include <gtest/gtest.h>

#include "app_test_helpers.h"
#include "shell/entry_points.h"
#include "shell/sollex_doc.h"
#include "support/test_paths.h"

namespace {

// A plain Show leaves the position open. Otherwise the origin is moved by 50 each way: {10, 20}
// becomes {60, 70}, and /wleft=200 with /wtop=100 becomes {250, 150}.
TEST(AppStart, ShownWindowOrigin) {
  AppCommandLineInfo plain;
  EXPECT_FALSE(shownWindowOrigin(AppAction::Show, plain, {10, 20}).has_value());
  std::optional<WindowOrigin> moved = shownWindowOrigin(AppAction::ShowMoved, plain, {10, 20});
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->x, 60);
  EXPECT_EQ(moved->y, 70);
  AppCommandLineInfo second;
  const char* args[] = {"folvo", "/home/me/a.pdf", "/wtop=100", "/wleft=200"};
  parseCommandLine(&second, 4, args);
  std::optional<WindowOrigin> beside = shownWindowOrigin(AppAction::Show, second, {0, 0});
  ASSERT_TRUE(beside);
  EXPECT_EQ(beside->x, 250);
  EXPECT_EQ(beside->y, 150);
}

// The path holds quotes, a space and text that looks like a switch. It must come back whole from
// the parser, with the action left empty.
TEST(AppStart, SecondInstanceTakesThePathAsOneArgument) {
  const std::string path = "/home/me/\"quoted\" /action=export.pdf";
  std::vector<std::string> args = newInstanceArguments("/opt/folvo", path, {30, 40});
  ASSERT_EQ(args.size(), 4u);
  // Holds pointers into the strings of args, which must stay unchanged until parsing is done.
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  AppCommandLineInfo info;
  parseCommandLine(&info, static_cast<int>(argv.size()), argv.data());
  EXPECT_EQ(info.fileName, path);
  EXPECT_EQ(info.action, "");
  EXPECT_EQ(info.windowTop, 40);
  EXPECT_EQ(info.windowLeft, 30);
}

TEST(EntryPoints, WithoutADocument) {
  EXPECT_EQ(getCurrentDoc(), nullptr);
  EXPECT_EQ(getDocFPDoc(nullptr), nullptr);
  EXPECT_EQ(getDocIPDoc(nullptr), nullptr);
  EXPECT_EQ(getViewPageNumber(getDocView(nullptr)), -1);
  // Starts non-empty to show that the call clears it; having no document still counts as success.
  char buffer[16] = "x";
  EXPECT_TRUE(getDocumentFileName(buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(isExtractionDenied(nullptr), 1);
  int range = 0, visible = 0, confirmed = 0;
  EXPECT_EQ(askBoxPageRange(&range, &visible, &confirmed, 2), 1);
  EXPECT_EQ(range, 1);
  EXPECT_EQ(visible & 1, 1);
  EXPECT_EQ(confirmed, 1);
}

// Only "Windows NT" with major version 4 gets the smaller size; a null platform is allowed and
// gets 88.
TEST(EntryPoints, FileDialogStructSize) {
  struct Row {
    const char* platform;
    int major, size;
  } rows[] = {{"Windows NT", 4, 76}, {"Windows NT", 5, 88}, {"Windows", 4, 88}, {"Linux", 4, 88}, {nullptr, 4, 88}};
  for (const Row& row : rows)
    EXPECT_EQ(fileDialogStructSize(row.platform, row.major), row.size) << (row.platform ? row.platform : "none");
  EXPECT_EQ(getFileDialogStructSize(), 88);
}

TEST(EntryPoints, MainWindowHandleIsTheSlot) {
  EXPECT_EQ(getMainWindowHandle(), nullptr);
  int window = 0;
  setMainWindowHandle(&window);
  EXPECT_EQ(getMainWindowHandle(), &window);
  // The slot must not keep the address of a local that is about to die.
  setMainWindowHandle(nullptr);
  EXPECT_EQ(getMainWindowHandle(), nullptr);
}

// Compares with the state found at the start, since an earlier test may have left either one, and
// toggles twice to restore it.
TEST(EntryPoints, WaitCursorAlternates) {
  bool before = isWaitCursorShown();
  toggleWaitCursor();
  EXPECT_NE(isWaitCursorShown(), before);
  toggleWaitCursor();
  EXPECT_EQ(isWaitCursorShown(), before);
}

class DocumentOpen : public folvo::test::AppScratchTest {};

TEST_F(DocumentOpen, CurrentDocumentAndItsNames) {
  std::string fixture = folvo::test::fixture("app/two-pages.pdf").string();
  setUpToolkitData("");
  {
    // The inner scope destroys the document, so that the checks after it see no current one.
    CSollexVantaDoc doc;
    ASSERT_EQ(doc.OnOpenDocument(fixture), 0);
    EXPECT_EQ(getCurrentDoc(), &doc);
    EXPECT_EQ(doc.GetPageCount(), 2);
    EXPECT_EQ(doc.GetTitle(), "two-pages.pdf");
    ASSERT_NE(getCurrentDocFileName(), nullptr);
    EXPECT_EQ(std::string(getCurrentDocFileName()), doc.GetPathName());
    char name[32];
    EXPECT_TRUE(getDocumentFileName(name, sizeof name));
    EXPECT_STREQ(name, "two-pages.pdf");
    // Room for three characters and the terminator: a folder that doesn't fit gives an empty
    // string, not a cut one.
    char small[4];
    EXPECT_FALSE(getDocumentFolder(small, sizeof small));
    EXPECT_STREQ(small, "");
    // Null stands for the current document here, so the same call that gave 1 without a document
    // now gives 0.
    EXPECT_EQ(isExtractionDenied(nullptr), 0);
  }
  EXPECT_EQ(getCurrentDoc(), nullptr);
  EXPECT_EQ(getCurrentDocFileName(), nullptr);
}

TEST_F(DocumentOpen, AFailedOpenLeavesNoDocument) {
  folvo::test::ScriptedPrompt prompt;
  setUpToolkitData("");
  CSollexVantaDoc doc;
  EXPECT_NE(doc.OnOpenDocument((dir / "missing.pdf").string()), 0);
  // The document object is still alive, so it is the failed open, not destruction, that leaves
  // none current.
  EXPECT_EQ(getCurrentDoc(), nullptr);
  EXPECT_TRUE(prompt.questions.empty());
}

}  // namespace
