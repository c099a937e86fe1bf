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
  // Counted from 0, so 1 means page 2, with one page on either side; first, previous, next and
  // last are all possible.
  s.pageNumber = 1;
  s.pageCount = 3;
  s.permissions = kPermPrint | kPermModify | kPermCopy | kPermAnnotate;
  // Separate from the modify permission: the page commands follow this flag, so they stay on in
  // noModify below.
  s.canAssemble = true;
  s.mouseMode = cmd::kModeHand;
  s.selectTool = true;
  // Every bit set, so that no tool command is off for want of its mode.
  s.toolModes = ~0u;
  s.bookmarkPane = s.findDialog = s.colourDialog = s.securityDialog = s.preferencesDialog = true;
  s.toolBar = s.statusBar = BarShowing::Shown;
  // Hidden is not the same as absent. A hidden bar can be shown and its item offers that, while a
  // bar that does not exist has its item disabled.
  s.formatBar = s.drawingBar = BarShowing::Hidden;
  s.needsSave = true;
  return s;
}

FrameCommandState noModify() {
  FrameCommandState s = openDocument();
  // The list of openDocument without kPermModify. All else stays equal, so a command that goes off
  // here does so for that permission.
  s.permissions = kPermPrint | kPermCopy | kPermAnnotate;
  return s;
}

FrameCommandState linkMode() {
  FrameCommandState s = openDocument();
  // The one difference from openDocument, so a command that goes off here is off because of the
  // Link mode.
  s.mouseMode = cmd::kModeLink;
  return s;
}

// `selected` objects selected on the page shown, in the Select mode.
FrameCommandState withSelection(int selected) {
  FrameCommandState s = openDocument();
  s.mouseMode = cmd::kModeSelection;
  // Both counts are set alike. Rules with a minimum read them: copy needs one object, while group
  // and align need two.
  s.edit.selected = s.edit.items = selected;
  s.edit.shown = true;
  s.edit.canUndo = true;
  // The name of the last undo group, which the Undo item shows after its own word.
  s.edit.undoLabel = "group";
  return s;
}

// Text editing with or without a text block in it. The flag is separate because the text commands
// need the block as well as the mode.
FrameCommandState textEditing(bool activeBlock) {
  FrameCommandState s = openDocument();
  s.mouseMode = cmd::kModeText;
  s.textEditing = true;
  s.activeBlock = activeBlock;
  return s;
}

struct Row {
  // Printed when the row fails, so each text names the situation and the command.
  const char* what;
  FrameCommandState state;
  int command;
  bool enabled;
};

TEST(FrameCommandUpdate, Table) {
  // The default state: no document, no permissions, no bars and no dialogs.
  const FrameCommandState none;
  // Each row holds a state of its own, built by the helpers above, so no row depends on another.
  // Pairs of rows mark the limit of a rule, such as group with one object (off) and with two (on),
  // or superscript with a text block and without one.
  const Row rows[] = {
      // Without a document only what needs none is on.
      {"no document: open", none, cmd::kOpen, true},
      {"no document: manual", none, cmd::kUserManual, true},
      {"no document: go to page", none, cmd::kGoToPage, false},
      {"no document: zoom in", none, cmd::kZoomIn, false},
      {"no document: close", none, cmd::kCloseDocument, false},
      {"no document: copy", none, cmd::kCopy, false},
      {"no document: delete pages", none, cmd::kDeletePages, false},
      {"no document: hand tool", none, cmd::kToolHand, false},
      {"no document: save", none, cmd::kSave, false},
      {"no document: quick start without its file", none, cmd::kQuickStart, false},
      // Navigation on page 2 of 3.
      {"first page", openDocument(), cmd::kFirstPage, true},
      {"next page", openDocument(), cmd::kNextPage, true},
      {"go to page", openDocument(), cmd::kGoToPage, true},
      {"back without history", openDocument(), cmd::kHistoryBack, false},
      // Tools.
      {"hand", openDocument(), cmd::kToolHand, true},
      {"toggle pictures", openDocument(), cmd::kTogglePictures, true},
      {"toggle pictures without a page", FrameCommandState{}, cmd::kTogglePictures, false},
      {"rotate without a selection", openDocument(), cmd::kToolRotate, false},
      {"rotate with a selection", withSelection(1), cmd::kToolRotate, true},
      {"pencil", openDocument(), cmd::kDrawFirst, true},
      // Without modify permission.
      {"no modify: crop tool", noModify(), cmd::kToolCrop, false},
      {"no modify: text tool", noModify(), cmd::kToolText, false},
      {"no modify: zoom tool", noModify(), cmd::kToolZoom, true},
      {"no modify: pen", noModify(), cmd::kDrawPen, false},
      {"no modify: paste", noModify(), cmd::kPaste, false},
      {"no modify: show all", noModify(), cmd::kShowAll, false},
      {"no modify: replace", noModify(), cmd::kReplace, false},
      {"no modify: find", noModify(), cmd::kFind, true},
      {"no modify: object attributes", noModify(), cmd::kObjectAttributes, false},
      {"no modify: delete pages with assembly", noModify(), cmd::kDeletePages, true},
      {"no modify: export", noModify(), cmd::kExportAs, true},
      // Link mode turns the page commands off.
      {"link mode: delete pages", linkMode(), cmd::kDeletePages, false},
      {"link mode: rotate pages", linkMode(), cmd::kRotatePages, false},
      {"link mode: copy", linkMode(), cmd::kCopy, false},
      {"link mode: find", linkMode(), cmd::kFind, true},
      // The edit rule follows the selection.
      {"copy without a selection", openDocument(), cmd::kCopy, false},
      {"copy with one", withSelection(1), cmd::kCopy, true},
      {"group of one", withSelection(1), cmd::kGroupSelection, false},
      {"group of two", withSelection(2), cmd::kGroupSelection, true},
      {"align one", withSelection(1), cmd::kAlignTop, false},
      {"align two", withSelection(2), cmd::kAlignObjectsRight, true},
      {"ungroup without a group", withSelection(2), cmd::kUngroupSelection, false},
      {"add to clip without a clipping path", withSelection(2), cmd::kAddToClip, false},
      {"undo", withSelection(1), cmd::kUndo, true},
      {"second undo", withSelection(1), cmd::kUndoSecond, true},
      {"undo without a record", openDocument(), cmd::kUndo, false},
      {"remap characters", withSelection(1), cmd::kRemapCharacters, false},
      {"create bookmarks", openDocument(), cmd::kCreateBookmarks, true},
      {"no modify: create bookmarks", noModify(), cmd::kCreateBookmarks, false},
      {"no document: create bookmarks", none, cmd::kCreateBookmarks, false},
      // Text editing: the text rule needs a text block.
      {"text: superscript", textEditing(true), cmd::kSuperscript, true},
      {"text: a size", textEditing(true), cmd::kSizeFirst + 3, true},
      {"text: a font", textEditing(true), cmd::kFontFirst + 2, true},
      {"text: letter spacing without a selection", textEditing(true), cmd::kLetterSpacing, false},
      {"text without a block: superscript", textEditing(false), cmd::kSuperscript, false},
      {"text without a block: word left", textEditing(false), cmd::kWordLeft, false},
      {"spelling", openDocument(), cmd::kSpelling, true},
      {"no document: spelling", none, cmd::kSpelling, false},
      {"not editing: paragraph spacing", openDocument(), cmd::kParagraphSpacing, false},
      // Document commands.
      {"revert", openDocument(), cmd::kRevert, true},
      {"security", openDocument(), cmd::kSecurity, true},
      {"line colour opens the attributes", openDocument(), cmd::kLineColour, true},
      {"suggestions, with or without a document", none, cmd::kSuggestions, true},
      {"split blocks without connecting", openDocument(), cmd::kSplitBlocks, false},
  };
  for (const Row& row : rows) EXPECT_EQ(frameCommandUpdate(row.command, row.state).enabled, row.enabled) << row.what;
}

TEST(FrameCommandUpdate, PageEndsAndCounts) {
  FrameCommandState s = openDocument();
  // The first of three pages: there is nothing before it, so first and previous are off while last
  // stays on.
  s.pageNumber = 0;
  EXPECT_FALSE(frameCommandUpdate(cmd::kFirstPage, s).enabled);
  EXPECT_FALSE(frameCommandUpdate(cmd::kPreviousPage, s).enabled);
  EXPECT_TRUE(frameCommandUpdate(cmd::kLastPage, s).enabled);
  // The last page is pageCount - 1, here 2, which turns next and last off.
  s.pageNumber = 2;
  EXPECT_TRUE(frameCommandUpdate(cmd::kPreviousPage, s).enabled);
  EXPECT_FALSE(frameCommandUpdate(cmd::kNextPage, s).enabled);
  EXPECT_FALSE(frameCommandUpdate(cmd::kLastPage, s).enabled);
  // Count and number change together, since a page number of 2 would lie outside a document of one
  // page.
  s.pageCount = 1;
  s.pageNumber = 0;
  EXPECT_FALSE(frameCommandUpdate(cmd::kGoToPage, s).enabled) << "one page: nowhere to go";
  // History does not depend on the number of pages, and each direction has its own flag: going
  // back is on here, going forward is not.
  s.canGoBack = true;
  EXPECT_TRUE(frameCommandUpdate(cmd::kHistoryBack, s).enabled);
  EXPECT_FALSE(frameCommandUpdate(cmd::kHistoryForward, s).enabled);
}

TEST(FrameCommandUpdate, PageRuleAndOwnerPassword) {
  FrameCommandState s = openDocument();
  // All the permissions are still there, modify among them, so this flag alone turns the
  // reordering off.
  s.canAssemble = false;
  EXPECT_FALSE(frameCommandUpdate(cmd::kReorderPages, s).enabled);
  // Makes up for the missing assembly right, which stays false.
  s.ownerPassword = true;
  EXPECT_TRUE(frameCommandUpdate(cmd::kReorderPages, s).enabled);
  s.mouseMode = cmd::kModeLink;
  EXPECT_FALSE(frameCommandUpdate(cmd::kReorderPages, s).enabled) << "Link mode even with the owner password";
  s.mouseMode = cmd::kModeHand;
  // No permission bit is left, so what is allowed from here on comes from the owner password
  // alone.
  s.permissions = 0;
  EXPECT_TRUE(HasPermission(s, kPermModify)) << "the owner password gives every permission";
  EXPECT_TRUE(frameCommandUpdate(cmd::kToolCrop, s).enabled);
}

// An item names what choosing it will do, so a shown bar reads Hide and a hidden one Show. The
// part after the tab is the key; the drawing bar keeps the tab with no key behind it.
TEST(FrameCommandUpdate, ItemTextsFollowTheBars) {
  FrameCommandState s = openDocument();
  EXPECT_EQ(frameCommandUpdate(cmd::kToggleToolBar, s).text, "Hide &Toolbar\tF10");
  EXPECT_EQ(frameCommandUpdate(cmd::kToggleStatusBar, s).text, "Hide &Status Bar\tF11");
  EXPECT_EQ(frameCommandUpdate(cmd::kDrawingBar, s).text, "Show Drawing Toolbar\t");
  EXPECT_EQ(frameCommandUpdate(cmd::kFormatBar, s).text, "Show For&mat Bar");
  // The text and the enabling are worked out apart: the item still has its wording while no text
  // is being edited.
  EXPECT_FALSE(frameCommandUpdate(cmd::kFormatBar, s).enabled) << "the text rule";
  s.toolBar = BarShowing::Hidden;
  s.drawingBar = BarShowing::Shown;
  EXPECT_EQ(frameCommandUpdate(cmd::kToggleToolBar, s).text, "Show &Toolbar\tF10");
  EXPECT_EQ(frameCommandUpdate(cmd::kDrawingBar, s).text, "Hide Drawing Toolbar\t");
  // In the default state the bar does not exist, so there is nothing to show or hide.
  EXPECT_TRUE(frameCommandUpdate(cmd::kToggleToolBar, FrameCommandState{}).enabled == false)
      << "a bar that is not there";
  FrameCommandState none;
  none.toolBar = BarShowing::Shown;
  EXPECT_TRUE(frameCommandUpdate(cmd::kToggleToolBar, none).enabled) << "always, with or without a document";
  // The drawing bar exists here, so what turns its item off is the missing document.
  none.drawingBar = BarShowing::Shown;
  EXPECT_FALSE(frameCommandUpdate(cmd::kDrawingBar, none).enabled) << "needs a toolkit document";
  s.bookmarkPane = true;
  // The bookmark item takes its word from bookmarksShown, while bookmarkPane says that there is a
  // pane at all.
  EXPECT_EQ(frameCommandUpdate(cmd::kShowBookmarks, s).text, "Show &Bookmarks\tF9");
  s.bookmarksShown = true;
  EXPECT_EQ(frameCommandUpdate(cmd::kShowBookmarks, s).text, "Hide &Bookmarks\tF9");
}

TEST(FrameCommandUpdate, UndoTextNamesTheLastGroup) {
  FrameCommandState s = withSelection(1);
  EXPECT_EQ(frameCommandUpdate(cmd::kUndo, s).text, "&Undo group\tCtrl+Z");
  // With an empty name the blank in front of it goes too, so the item reads Undo and not Undo with
  // a space behind it.
  s.edit.undoLabel.clear();
  EXPECT_EQ(frameCommandUpdate(cmd::kUndo, s).text, "&Undo\tCtrl+Z");
  std::string text;
  // The text is filled in even when the answer is false, so a disabled item still has its wording.
  EXPECT_FALSE(GetEditCommandState(cmd::kUndo, FrameCommandState{}, &text));
  EXPECT_EQ(text, "&Undo\tCtrl+Z");
}

TEST(FrameCommandUpdate, RedoNeedsAnUndoneGroupAndNamesIt) {
  // Nothing is selected, but there is an undo record and every permission, so the redo flag
  // decides alone.
  FrameCommandState s = withSelection(0);
  CommandUpdate update = frameCommandUpdate(cmd::kRedo, s);
  EXPECT_FALSE(update.enabled) << "nothing undone";
  EXPECT_EQ(update.text, "Red&o\tCtrl+Shift+Z");
  // Still no selection: redo needs an undone group and the right to change the document, not a
  // selected object.
  s.edit.canRedo = true;
  s.edit.redoLabel = "Move";
  update = frameCommandUpdate(cmd::kRedo, s);
  EXPECT_TRUE(update.enabled);
  EXPECT_EQ(update.text, "Red&o Move\tCtrl+Shift+Z");
  EXPECT_EQ(frameCommandUpdate(cmd::kUndo, s).text, "&Undo group\tCtrl+Z") << "each item names its own group";
  // Clears the one bit and leaves the undone group in place, so the missing permission is what
  // turns the item off.
  s.permissions &= ~kPermModify;
  EXPECT_FALSE(frameCommandUpdate(cmd::kRedo, s).enabled) << "a document that may not be changed";
}

// The Note tool: the annotation permission, or the owner password.
TEST(FrameCommandUpdate, NotesNeedTheAnnotationPermission) {
  FrameCommandState s = openDocument();
  EXPECT_TRUE(CanAddNotes(s));
  EXPECT_TRUE(frameCommandUpdate(cmd::kToolNote, s).enabled);
  // The modify permission stays set, which shows that it does not stand in for the annotation
  // permission.
  s.permissions &= ~kPermAnnotate;
  EXPECT_FALSE(CanAddNotes(s));
  EXPECT_FALSE(frameCommandUpdate(cmd::kToolNote, s).enabled);
  // The annotation bit is still cleared, so the owner password replaces it here as it does for the
  // other permissions.
  s.ownerPassword = true;
  EXPECT_TRUE(CanAddNotes(s));
  EXPECT_TRUE(frameCommandUpdate(cmd::kToolNote, s).enabled);
}

}  // namespace
