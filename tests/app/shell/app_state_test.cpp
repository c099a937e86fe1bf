/*
 * Checks the application state object and the free functions that read it through the pointer
 * given to setAppState, along with the copy-protection refusal, file checks and the remembered
 * export path. The registered state, toolkit calls and export path outlive a test, so each test
 * resets what it set.
 */
#include "shell/app_state.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app_test_helpers.h"
#include "export/appcalls/app_calls.h"
#include "shell/app_context.h"
#include "shell/spell_lookup.h"

namespace {

// Makes the protected SetEnvironment callable from the tests.
class TestAppState : public SollexAppState {
 public:
  using SollexAppState::SetEnvironment;
};

class AppStateTest : public folvo::test::AppScratchTest {};

TEST_F(AppStateTest, StartsAsTheApplicationObjectDoes) {
  TestAppState state;
  EXPECT_EQ(state.GetShowImages(), 1);
  EXPECT_EQ(state.IsBookmarkPaneShown(), 0);
  state.ToggleBookmarkPaneShown();
  EXPECT_EQ(state.IsBookmarkPaneShown(), 1);
  // Without an environment the ruler index is 1; "Points" below makes it 2.
  EXPECT_EQ(state.GetRulerUnitIndex(), 1);
  EXPECT_EQ(state.GetDataFolder(), "");
  EXPECT_EQ(isDataFileLoaded(), 0);

  AppContext context;
  context.dataFolder = "/data/fonts";
  context.prefs.rulerUnits = "Points";
  state.SetEnvironment(&context, 1);
  setAppState(&state);
  EXPECT_EQ(state.GetRulerUnitIndex(), 2);
  EXPECT_EQ(state.GetDataFolder(), "/data/fonts");
  EXPECT_EQ(isDataFileLoaded(), 1);
  EXPECT_EQ(hasDocumentAndData(), 0) << "no document";
  // Unregistered before the local state goes out of scope; the data file then counts as not
  // loaded.
  setAppState(nullptr);
  EXPECT_EQ(isDataFileLoaded(), 0);
}

// With no document, extraction is refused and the user is told why.
TEST_F(AppStateTest, ExtractionRefusedWithoutADocument) {
  folvo::test::ScriptedPrompt prompt;
  EXPECT_EQ(refuseWhenExtractionDenied(), 1);
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text.rfind("This document is copy-protected.", 0), 0u);
  EXPECT_EQ(prompt.messages[0].caption, "Folvo");
  installToolkitCalls();
  EXPECT_EQ(getCurrentViewPage(), -1);
  EXPECT_EQ(getCurrentDocPageCount(), 0);
  trvSetAppCalls(nullptr);
}

TEST_F(AppStateTest, FilesAndExportPath) {
  std::ofstream(dir / "a.pdf") << "x";
  EXPECT_EQ(fileExists((dir / "a.pdf").string()), 1);
  // A folder doesn't count as an existing file.
  EXPECT_EQ(fileExists(dir.string()), 0);
  EXPECT_EQ(fileExists((dir / "b.pdf").string()), 0);
  EXPECT_EQ(getLastExportPath(), "");
  setLastExportPath("/tmp/out.html");
  EXPECT_EQ(getLastExportPath(), "/tmp/out.html");
  setLastExportPath("");
}

}  // namespace
