// The enabling rules of the main window's commands over scripted states.
#include "shell/commands/command_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/commands/command_ids.h"

namespace {

// A document open on page 2 of 3 with every permission, the view's tools,
// the bars and the dialogs there, nothing selected.
FrameCommandState openDocument() {
  FrameCommandState s;
  s.document = s.toolkitDocument = s.page = true;
  s.pageNumber = 1;
  s.pageCount = 3;
  s.permissions = kPermPrint | kPermModify | kPermCopy;
  s.canAssemble = s.canAddNotes = true;
  s.mouseMode = kModeHand;
  s.viewTools = s.bookmarkPane = s.findDialog = s.colourDialog = s.securityDialog = s.preferencesDialog = true;
  s.toolBar = s.statusBar = BarState::Shown;
  s.formatBar = s.drawingBar = BarState::Hidden;
  s.needsSave = true;
  return s;
}

FrameCommandState noModify() {
  FrameCommandState s = openDocument();
  s.permissions = kPermPrint | kPermCopy;
  return s;
}

FrameCommandState linkMode() {
  FrameCommandState s = openDocument();
  s.mouseMode = kModeLink;
  return s;
}

FrameCommandState withSelection(int selected) {
  FrameCommandState s = openDocument();
  s.edit.selected = selected;
  s.edit.canUndo = true;
  s.edit.undoLabel = "group";
  return s;
}

FrameCommandState textEditing(bool engineReady) {
  FrameCommandState s = openDocument();
  s.mouseMode = kModeText;
  s.textEditing = s.activeBlock = true;
  s.textEngineReady = engineReady;
  return s;
}

struct Row {
  const char* what;
  FrameCommandState state;
  int command;
  bool enabled;
};

TEST(FrameCommandUpdate, Table) {
  const FrameCommandState none;
  const Row rows[] = {
      // Without a document only what needs none is on.
      {"no document: open", none, kCmdOpen, true},
      {"no document: manual", none, kCmdUserManual, true},
      {"no document: go to page", none, kCmdGoToPage, false},
      {"no document: zoom in", none, kCmdZoomIn, false},
      {"no document: close", none, kCmdCloseDocument, false},
      {"no document: copy", none, kCmdCopy, false},
      {"no document: delete pages", none, kCmdDeletePages, false},
      {"no document: hand tool", none, kCmdToolHand, false},
      {"no document: save", none, kCmdSave, false},
      {"no document: quick start without its file", none, kCmdQuickStart, false},
      // Navigation on page 2 of 3.
      {"first page", openDocument(), kCmdFirstPage, true},
      {"next page", openDocument(), kCmdNextPage, true},
      {"go to page", openDocument(), kCmdGoToPage, true},
      {"back without history", openDocument(), kCmdHistoryBack, false},
      // Tools.
      {"hand", openDocument(), kCmdToolHand, true},
      {"tool 1078 reaches nothing", openDocument(), kCmdToolNone, false},
      {"rotate without a selection", openDocument(), kCmdToolRotate, false},
      {"rotate with a selection", withSelection(1), kCmdToolRotate, true},
      {"pencil", openDocument(), kCmdDrawFirst, true},
      // Without modify permission.
      {"no modify: crop tool", noModify(), kCmdToolCrop, false},
      {"no modify: text tool", noModify(), kCmdToolText, false},
      {"no modify: zoom tool", noModify(), kCmdToolZoom, true},
      {"no modify: pen", noModify(), kCmdDrawPen, false},
      {"no modify: paste", noModify(), kCmdPaste, false},
      {"no modify: show all", noModify(), kCmdShowAll, false},
      {"no modify: replace", noModify(), kCmdReplace, false},
      {"no modify: find", noModify(), kCmdFind, true},
      {"no modify: object attributes", noModify(), kCmdObjectAttributes, false},
      {"no modify: delete pages with assembly", noModify(), kCmdDeletePages, true},
      {"no modify: export", noModify(), kCmdExportAs, true},
      // Link mode turns the page commands off.
      {"link mode: delete pages", linkMode(), kCmdDeletePages, false},
      {"link mode: rotate pages", linkMode(), kCmdRotatePages, false},
      {"link mode: copy", linkMode(), kCmdCopy, false},
      {"link mode: find", linkMode(), kCmdFind, true},
      // The edit rule follows the selection.
      {"copy without a selection", openDocument(), kCmdCopy, false},
      {"copy with one", withSelection(1), kCmdCopy, true},
      {"group of one", withSelection(1), kCmdGroupSelection, false},
      {"group of two", withSelection(2), kCmdGroupSelection, true},
      {"align one", withSelection(1), kCmdAlignTop, false},
      {"align two", withSelection(2), kCmdAlignObjectsRight, true},
      {"ungroup without a group", withSelection(2), kCmdUngroupSelection, false},
      {"undo", withSelection(1), kCmdUndo, true},
      {"second undo", withSelection(1), kCmdUndoSecond, true},
      {"undo without a record", openDocument(), kCmdUndo, false},
      {"remap characters", withSelection(1), kCmdRemapCharacters, false},
      {"create bookmarks", withSelection(1), kCmdCreateBookmarks, false},
      // Text editing: the text rule, off while the text engine is missing.
      {"text: superscript", textEditing(true), kCmdSuperscript, true},
      {"text: a size", textEditing(true), kCmdSizeFirst + 3, true},
      {"text: a font", textEditing(true), kCmdFontFirst + 2, true},
      {"text: letter spacing without a selection", textEditing(true), kCmdLetterSpacing, false},
      {"text without the engine: superscript", textEditing(false), kCmdSuperscript, false},
      {"text without the engine: word left", textEditing(false), kCmdWordLeft, false},
      {"text without the engine: spelling", textEditing(false), kCmdSpelling, false},
      {"not editing: paragraph spacing", openDocument(), kCmdParagraphSpacing, false},
      // Document commands.
      {"revert", openDocument(), kCmdRevert, true},
      {"security", openDocument(), kCmdSecurity, true},
      {"line colour has no handler", openDocument(), kCmdLineColour, false},
      {"suggestions have no handler", openDocument(), kCmdSuggestions, false},
      {"split blocks without connecting", openDocument(), kCmdSplitBlocks, false},
  };
  for (const Row& row : rows) EXPECT_EQ(frameCommandUpdate(row.command, row.state).enabled, row.enabled) << row.what;
}

TEST(FrameCommandUpdate, PageEndsAndCounts) {
  FrameCommandState s = openDocument();
  s.pageNumber = 0;
  EXPECT_FALSE(frameCommandUpdate(kCmdFirstPage, s).enabled);
  EXPECT_FALSE(frameCommandUpdate(kCmdPreviousPage, s).enabled);
  EXPECT_TRUE(frameCommandUpdate(kCmdLastPage, s).enabled);
  s.pageNumber = 2;
  EXPECT_TRUE(frameCommandUpdate(kCmdPreviousPage, s).enabled);
  EXPECT_FALSE(frameCommandUpdate(kCmdNextPage, s).enabled);
  EXPECT_FALSE(frameCommandUpdate(kCmdLastPage, s).enabled);
  s.pageCount = 1;
  s.pageNumber = 0;
  EXPECT_FALSE(frameCommandUpdate(kCmdGoToPage, s).enabled) << "one page: nowhere to go";
  s.canGoBack = true;
  EXPECT_TRUE(frameCommandUpdate(kCmdHistoryBack, s).enabled);
  EXPECT_FALSE(frameCommandUpdate(kCmdHistoryForward, s).enabled);
}

TEST(FrameCommandUpdate, PageRuleAndOwnerPassword) {
  FrameCommandState s = openDocument();
  s.canAssemble = false;
  EXPECT_FALSE(frameCommandUpdate(kCmdReorderPages, s).enabled);
  s.ownerPassword = true;
  EXPECT_TRUE(frameCommandUpdate(kCmdReorderPages, s).enabled);
  s.mouseMode = kModeLink;
  EXPECT_FALSE(frameCommandUpdate(kCmdReorderPages, s).enabled) << "Link mode even with the owner password";
  s.mouseMode = kModeHand;
  s.permissions = 0;
  EXPECT_TRUE(hasPermission(s, kPermModify)) << "the owner password gives every permission";
  EXPECT_TRUE(frameCommandUpdate(kCmdToolCrop, s).enabled);
}

TEST(FrameCommandUpdate, ItemTextsFollowTheBars) {
  FrameCommandState s = openDocument();
  EXPECT_EQ(frameCommandUpdate(kCmdToggleToolBar, s).text, "Hide &Toolbar\tF10");
  EXPECT_EQ(frameCommandUpdate(kCmdToggleStatusBar, s).text, "Hide &Status Bar\tF11");
  EXPECT_EQ(frameCommandUpdate(kCmdDrawingBar, s).text, "Show Drawing Toolbar\t");
  EXPECT_EQ(frameCommandUpdate(kCmdFormatBar, s).text, "Show For&mat Bar");
  EXPECT_FALSE(frameCommandUpdate(kCmdFormatBar, s).enabled) << "the text rule";
  s.toolBar = BarState::Hidden;
  s.drawingBar = BarState::Shown;
  EXPECT_EQ(frameCommandUpdate(kCmdToggleToolBar, s).text, "Show &Toolbar\tF10");
  EXPECT_EQ(frameCommandUpdate(kCmdDrawingBar, s).text, "Hide Drawing Toolbar\t");
  EXPECT_TRUE(frameCommandUpdate(kCmdToggleToolBar, FrameCommandState{}).enabled == false)
      << "a bar that is not there";
  FrameCommandState none;
  none.toolBar = BarState::Shown;
  EXPECT_TRUE(frameCommandUpdate(kCmdToggleToolBar, none).enabled) << "always, with or without a document";
  none.drawingBar = BarState::Shown;
  EXPECT_FALSE(frameCommandUpdate(kCmdDrawingBar, none).enabled) << "needs a toolkit document";
}

TEST(FrameCommandUpdate, UndoTextNamesTheLastGroup) {
  FrameCommandState s = withSelection(1);
  EXPECT_EQ(frameCommandUpdate(kCmdUndo, s).text, "&Undo group\tCtrl+Z");
  s.edit.undoLabel.clear();
  EXPECT_EQ(frameCommandUpdate(kCmdUndo, s).text, "&Undo\tCtrl+Z");
  std::string text;
  EXPECT_FALSE(editCommandState(kCmdUndo, FrameCommandState{}, &text));
  EXPECT_EQ(text, "&Undo\tCtrl+Z");
}

}  // namespace
