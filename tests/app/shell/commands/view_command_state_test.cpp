// The page view's own enabling of the commands it serves, over state
// records of the document, the mouse mode and the selection.
#include "shell/commands/view_command_state.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/commands/command_ids.h"

namespace {

// Feeds hand-made state records to IsCommandEnabled and compares its answer with the expected one,
// with no window or document involved. viewState() builds a permissive base record, with()
// replaces its permissions, and single flags are then changed, so a row differs from the base only
// in what it tests. One table covers enabling by permission, mouse mode and selection. A second
// test covers the Undo menu text, which the function writes through its last argument.
constexpr uint32_t kAll = kPermPrint | kPermModify | kPermCopy | kPermAnnotate;

// A three-page document with every permission, in the Select mode, with
// `items` items selected on the page shown and an undo step "Move".
FrameCommandState viewState(int items, int mode = cmd::kModeSelection) {
  // Flags not set below, such as canPaste, canRedo and the clip and group flags, keep their
  // defaults; a row that needs one sets it itself.
  FrameCommandState s;
  s.document = s.toolkitDocument = s.page = true;
  // Counted from 0, so this is the first of the three pages.
  s.pageNumber = 0;
  s.pageCount = 3;
  s.permissions = kAll;
  s.canAssemble = true;
  s.mouseMode = mode;
  // Stays true whatever mode is passed in, so rows for other modes differ from the base in
  // mouseMode alone.
  s.selectTool = true;
  // Both counts are equal: viewState(2) is a page with two items, both selected.
  s.edit.items = s.edit.selected = items;
  // Says that the selection is on the page shown. It is false for an empty selection, and one row
  // clears it to place two selected items on another page.
  s.edit.shown = items > 0;
  // With items selected both are false, so there is room to move either way; with none selected
  // both are true and neither move applies.
  s.edit.atFront = s.edit.atBack = items == 0;
  s.edit.canUndo = true;
  s.edit.undoLabel = "Move";
  return s;
}

// Takes the record by value, so the caller's copy is unchanged. The mask is replaced, not added
// to: with(s, kPermCopy) has no modify permission, and with(s, 0) has none at all.
FrameCommandState with(FrameCommandState s, uint32_t permissions) {
  s.permissions = permissions;
  return s;
}

TEST(ViewCommandState, Table) {
  // One item that is a group; viewState(2) without the flag is the opposite case for Ungroup.
  FrameCommandState grouped = viewState(1);
  grouped.edit.hasGroup = true;
  // Serves all four clip commands. canMakeClip is what separates it from the plain viewState(2),
  // for which Convert to Clip is off.
  FrameCommandState clipped = viewState(2);
  clipped.edit.hasClipPath = true;
  clipped.edit.hasClipMember = true;
  clipped.edit.canMakeClip = true;
  // Replace Image needs the flag, not just a single selected item: viewState(1) has one item and
  // is refused.
  FrameCommandState oneImage = viewState(1);
  oneImage.edit.singleImage = true;
  // Nothing is selected and the mode is Hand, so Unlock All can depend only on the page having
  // locked objects.
  FrameCommandState locked = viewState(0, cmd::kModeHand);
  locked.edit.pageHasLocked = true;
  // Delete Pages and Re-order Pages are off here, since a document must keep a page and one page
  // has no order to change.
  FrameCommandState onePage = viewState(0);
  onePage.pageCount = 1;
  // Hand mode without a selection: Paste needs something copied, not the Select mode.
  FrameCommandState pasteable = viewState(0, cmd::kModeHand);
  pasteable.edit.canPaste = true;
  // No items are selected, so Copy, Cut and Delete are enabled by the text selection alone. The
  // same record turns Paste off and the font commands on.
  FrameCommandState textSelected = viewState(0, cmd::kModeText);
  textSelected.textEditing = textSelected.textTool = textSelected.textSelection = true;
  // Select None must be available for a picked block even though the item count is 0.
  FrameCommandState blockPicked = viewState(0, cmd::kModeConnect);
  blockPicked.connectingBlocks = true;
  // Overrides the value viewState(1) gives, so Send to Back has nothing left to do.
  FrameCommandState atBack = viewState(1);
  atBack.edit.atBack = true;
  // Save Selection needs the right to assemble as well as a selection; this record has only the
  // selection.
  FrameCommandState noAssembly = viewState(1);
  noAssembly.canAssemble = false;
  // Each row holds its own copy of the state, so the named records above can serve several rows.
  const struct Row {
    const char* what;
    FrameCommandState state;
    int command;
    bool enabled;
  } rows[] = {
      {"Properties without any permission", with(viewState(0), 0), cmd::kProperties, true},
      // Copying needs the copy permission alone.
      {"copy without modify", with(viewState(1), kPermCopy), cmd::kCopy, true},
      {"select none without modify", with(viewState(1), kPermCopy), cmd::kSelectNone, true},
      {"select all without modify", with(viewState(0), kPermCopy), cmd::kSelectAll, true},
      {"select all outside the Select mode", with(viewState(0, cmd::kModeHand), kPermCopy), cmd::kSelectAll, false},
      {"copy without a selection", viewState(0), cmd::kCopy, false},
      {"copy in the Hand mode", viewState(1, cmd::kModeHand), cmd::kCopy, false},
      {"copy of a text selection", textSelected, cmd::kCopy, true},
      {"select none with a block picked", blockPicked, cmd::kSelectNone, true},
      {"copy without the copy permission", with(viewState(1), kPermModify), cmd::kCopy, false},
      {"cut without the copy permission", with(viewState(1), kPermModify), cmd::kCut, false},
      {"lock without the copy permission", with(viewState(1), kPermModify), cmd::kLockSelection, true},
      {"select all without the copy permission", with(viewState(1), kPermModify), cmd::kSelectAll, false},
      // No modify permission: everything else is off.
      {"cut without modify", with(viewState(1), kPermCopy), cmd::kCut, false},
      {"paste without modify", with(pasteable, kPermCopy), cmd::kPaste, false},
      {"undo without modify", with(viewState(1), kPermCopy), cmd::kUndo, false},
      {"group without modify", with(viewState(2), kPermCopy), cmd::kGroupSelection, false},
      {"insert image without modify", with(viewState(0), kPermCopy), cmd::kInsertImage, false},
      {"show all without modify", with(viewState(0), kPermCopy), cmd::kShowAll, false},
      // By command.
      {"unlock all with locked objects", locked, cmd::kUnlockAll, true},
      {"unlock all without", viewState(0, cmd::kModeHand), cmd::kUnlockAll, false},
      {"create bookmarks", viewState(0, cmd::kModeHand), cmd::kCreateBookmarks, true},
      {"insert image", viewState(0, cmd::kModeHand), cmd::kInsertImage, true},
      {"insert image in Link mode", viewState(0, cmd::kModeLink), cmd::kInsertImage, false},
      {"rotate pages in Link mode", viewState(0, cmd::kModeLink), cmd::kRotatePages, false},
      {"delete pages of three", viewState(0), cmd::kDeletePages, true},
      {"delete pages of one", onePage, cmd::kDeletePages, false},
      {"re-order pages of one", onePage, cmd::kReorderPages, false},
      {"a font while text is selected", textSelected, cmd::kFontFirst + 3, true},
      {"a font without text", viewState(1), cmd::kFontFirst + 3, false},
      {"undo", viewState(0, cmd::kModeHand), cmd::kUndo, true},
      {"undo in Link mode", viewState(1, cmd::kModeLink), cmd::kUndo, false},
      {"second undo in Link mode", viewState(1, cmd::kModeLink), cmd::kUndoSecond, false},
      {"redo with an undone group", [] {
         // A lambda called on the spot lets a row change one field inside the initializer, without
         // another named record above.
         FrameCommandState s = viewState(0, cmd::kModeHand);
         s.edit.canRedo = true;
         return s;
       }(), cmd::kRedo, true},
      {"redo in Link mode", [] {
         // The same redo step as in the row above; only Link mode turns the answer to false.
         FrameCommandState s = viewState(0, cmd::kModeLink);
         s.edit.canRedo = true;
         return s;
       }(), cmd::kRedo, false},
      {"redo with nothing undone", viewState(1), cmd::kRedo, false},
      // The Select mode.
      {"show all without a selection", viewState(0), cmd::kShowAll, true},
      {"paste of copied objects", pasteable, cmd::kPaste, true},
      {"paste with nothing copied", viewState(1), cmd::kPaste, false},
      {"hide without a selection", viewState(0), cmd::kHideSelection, false},
      {"hide", viewState(1), cmd::kHideSelection, true},
      {"lock", viewState(1), cmd::kLockSelection, true},
      {"delete", viewState(1), cmd::kDeleteSelection, true},
      {"group of one", viewState(1), cmd::kGroupSelection, false},
      {"group of two", viewState(2), cmd::kGroupSelection, true},
      {"align one", viewState(1), cmd::kAlignTop, false},
      {"align two", viewState(2), cmd::kAlignObjectsRight, true},
      {"align two left", viewState(2), cmd::kAlignObjectsLeft, true},
      {"ungroup a group", grouped, cmd::kUngroupSelection, true},
      {"ungroup no group", viewState(2), cmd::kUngroupSelection, false},
      {"to front when not there", viewState(1), cmd::kBringToFront, true},
      {"to back when there", atBack, cmd::kSendToBack, false},
      {"convert to clip", clipped, cmd::kConvertToClip, true},
      {"convert to clip without a path on top", viewState(2), cmd::kConvertToClip, false},
      {"convert from clip", clipped, cmd::kConvertFromClip, true},
      {"add to clip", clipped, cmd::kAddToClip, true},
      {"remove from clip", clipped, cmd::kRemoveFromClip, true},
      {"replace one image", oneImage, cmd::kReplaceImage, true},
      {"replace no image", viewState(1), cmd::kReplaceImage, false},
      {"save selection as PDF", viewState(1), cmd::kSaveSelection, true},
      {"save selection without assembly", noAssembly, cmd::kSaveSelection, false},
      {"a selection on another page", [] {
         // Two items would allow grouping, but they are not on the page shown, so the command is
         // off.
         FrameCommandState s = viewState(2);
         s.edit.shown = false;
         return s;
       }(), cmd::kGroupSelection, false},
      // What no rule decides.
      {"paste outside the Select mode", pasteable, cmd::kPaste, true},
      {"paste in Link mode", [] {
         // Objects are ready to paste, so the refusal can come only from Link mode.
         FrameCommandState s = viewState(0, cmd::kModeLink);
         s.edit.canPaste = true;
         return s;
       }(), cmd::kPaste, false},
      {"paste while editing text", textSelected, cmd::kPaste, false},
      {"cut of a text selection", textSelected, cmd::kCut, true},
      {"delete of a text selection", textSelected, cmd::kDeleteSelection, true},
      {"delete in the Text mode without a selection", viewState(0, cmd::kModeText), cmd::kDeleteSelection, false},
      {"copy of a text selection without the copy permission", with(textSelected, kPermModify), cmd::kCopy, true},
      {"cut of a text selection without the copy permission", with(textSelected, kPermModify), cmd::kCut, false},
      {"open is not the view's", viewState(1), cmd::kOpen, false},
  };
  // The null pointer says that no menu text is wanted. EXPECT_EQ lets the remaining rows run after
  // a mismatch, and `what` names the row that failed.
  for (const Row& row : rows) EXPECT_EQ(IsCommandEnabled(row.command, row.state, nullptr), row.enabled) << row.what;
}

TEST(ViewCommandState, UndoTextFollowsTheGroupAndTheMode) {
  std::string text;
  EXPECT_TRUE(IsCommandEnabled(cmd::kUndo, viewState(1), &text));
  // The step's label goes between "&Undo" and the tab, which sets off the shortcut in the menu
  // text.
  EXPECT_EQ(text, "&Undo Move\tCtrl+Z");
  FrameCommandState unnamed = viewState(1);
  // There is still a step to undo, so the command stays enabled; without a label the text must not
  // keep the extra space.
  unnamed.edit.undoLabel.clear();
  EXPECT_TRUE(IsCommandEnabled(cmd::kUndo, unnamed, &text));
  EXPECT_EQ(text, "&Undo\tCtrl+Z");
  EXPECT_FALSE(IsCommandEnabled(cmd::kUndo, viewState(1, cmd::kModeLink), &text));
  EXPECT_EQ(text, "&Undo\tCtrl+Z") << "Link mode reads the plain text even with steps to undo";
  FrameCommandState empty = viewState(1);
  // The label "Move" is still set, but without a step to undo it must not appear in the text.
  empty.edit.canUndo = false;
  EXPECT_FALSE(IsCommandEnabled(cmd::kUndo, empty, &text));
  EXPECT_EQ(text, "&Undo\tCtrl+Z");
  // Without the modify permission both go together: the command is off and the text falls back to
  // the plain form.
  EXPECT_FALSE(IsCommandEnabled(cmd::kUndo, with(viewState(1), kPermCopy), &text));
  EXPECT_EQ(text, "&Undo\tCtrl+Z");
  // The mask is 0, so ownerPassword alone must enable Undo, where a missing modify permission
  // turned it off just above.
  FrameCommandState owner = with(viewState(1), 0);
  owner.ownerPassword = true;
  EXPECT_TRUE(IsCommandEnabled(cmd::kUndo, owner, &text)) << "the owner password gives every permission";
}

}  // namespace
