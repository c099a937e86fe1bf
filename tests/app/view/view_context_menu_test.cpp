// The page view's context menu: the items for no selection, an object
// selection, edited text with and without a caret line, an image, and the
// connect mode; greyed items and the unlock item's two texts.
#include "view/view_context_menu.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "shell/commands/command_ids.h"

namespace {

// "text" for an enabled item, "(text)" for a greyed one, "-" a separator.
std::string menuText(const std::vector<ContextMenuItem>& items) {
  std::string out;
  for (const ContextMenuItem& item : items) {
    if (!out.empty()) out += "|";
    // An id of 0 marks a separator and is tested first, so its text and enabled state are not
    // looked at.
    out += item.id == 0 ? "-" : item.enabled ? item.text : "(" + item.text + ")";
  }
  return out;
}

ContextMenuFacts factsWith(int mode, std::set<int> enabled) {
  ContextMenuFacts facts;
  facts.mode = mode;
  facts.mayModify = true;
  // The set is captured by value, because the function stored in the facts is called after this
  // parameter is gone.
  facts.commandEnabled = [enabled](int id) { return enabled.count(id) != 0; };
  return facts;
}

TEST(ViewContextMenu, NothingSelectedInTheHandModeOffersNoMenu) {
  EXPECT_TRUE(contextMenuItems(factsWith(cmd::kModeHand, {})).empty());
  // The mode alone is not enough: selectTool is still at its default, and without the tool no
  // object items are offered.
  ContextMenuFacts select = factsWith(cmd::kModeSelection, {});
  EXPECT_TRUE(contextMenuItems(select).empty()) << "no selection tool yet";
}

TEST(ViewContextMenu, AnObjectSelection) {
  ContextMenuFacts facts =
      factsWith(cmd::kModeSelection, {cmd::kCut, cmd::kCopy, cmd::kLockSelection, cmd::kSaveSelection});
  facts.selectTool = true;
  EXPECT_EQ(menuText(contextMenuItems(facts)),
            "Cut|Copy|(Paste)|(Select All)|Select None|-|Delete Selection|Lock Selection|(Unlock object/s)|"
            "(Unlock All)|(Group Selection)|(UnGroup Selection)|-|Save Selection as PDF...");
  facts.lockedUnderPoint = facts.pageHasLocked = true;
  // Now only Ungroup is allowed, which swaps its text from "UnGroup" to "Ungroup". The unlock
  // items follow the two locked flags instead and are enabled without being asked for here.
  facts.commandEnabled = [](int id) { return id == cmd::kUngroupSelection; };
  EXPECT_EQ(menuText(contextMenuItems(facts)),
            "(Cut)|(Copy)|(Paste)|(Select All)|(Select None)|-|(Delete Selection)|(Lock Selection)|"
            "Unlock Object/s|Unlock All|(Group Selection)|Ungroup Selection|-|(Save Selection as PDF...)");
  facts.image = true;
  const std::vector<ContextMenuItem> items = contextMenuItems(facts);
  // Guards the iterator arithmetic below, which would step before the start of a shorter list.
  ASSERT_GE(items.size(), 3u);
  EXPECT_EQ(menuText({items.end() - 3, items.end()}), "-|Image Properties...|Replace Image...");
  facts.imageLocked = true;
  EXPECT_FALSE(contextMenuItems(facts).back().enabled) << "a locked image is not replaced";
}

TEST(ViewContextMenu, EditedText) {
  ContextMenuFacts facts = factsWith(cmd::kModeText, {cmd::kCopy, cmd::kCut, cmd::kPaste, cmd::kSelectAll});
  facts.textTool = true;
  EXPECT_EQ(menuText(contextMenuItems(facts)), "Cut|Copy|Paste|Select All|Select None|-|Delete Selection")
      << "without a caret line the text items are missing";
  // With a caret line the spacing, line width and underline items are added after the same first
  // seven entries.
  facts.caretLine = true;
  EXPECT_EQ(menuText(contextMenuItems(facts)),
            "Cut|Copy|Paste|Select All|Select None|-|Delete Selection|-|(Letter Spacing...)|Line Spacing...|"
            "Paragraph Spacing...|-|Fix Line Widths|Unfix Line Widths|-|Underline|Strikethrough");
  facts.textSelection = true;
  facts.mayModify = false;
  for (const ContextMenuItem& item : contextMenuItems(facts)) {
    // Only ids 12 to 17, the text items, are held to the ban on changes; others such as Copy may
    // stay enabled.
    if (item.id < 12 || item.id > 17) continue;
    EXPECT_FALSE(item.enabled) << item.text << ": the document forbids changes";
  }
}

TEST(ViewContextMenu, ConnectModeAndItemCommands) {
  ContextMenuFacts facts = factsWith(cmd::kModeConnect, {});
  facts.blockTool = true;
  EXPECT_EQ(menuText(contextMenuItems(facts)), "Split Text Blocks|Join Text Blocks|Unlink Text Blocks|Select None")
      << "the text-block tool offers its items alone";
  // The image's item goes in front of the text-block items and does not replace them.
  facts.image = true;
  EXPECT_EQ(menuText(contextMenuItems(facts)),
            "Image Properties...|Split Text Blocks|Join Text Blocks|Unlink Text Blocks|Select None");
  facts.blockTool = false;
  EXPECT_EQ(menuText(contextMenuItems(facts)), "Image Properties...") << "no text-block tool: the image's item";
  // A separate table from menu id to command. The ids are fixed numbers, so renumbering an item
  // means changing this mapping as well.
  EXPECT_EQ(contextMenuCommand(1), cmd::kCut);
  EXPECT_EQ(contextMenuCommand(14), cmd::kLineSpacing);
  EXPECT_EQ(contextMenuCommand(16), cmd::kUnderline);
  EXPECT_EQ(contextMenuCommand(26), cmd::kUngroupSelection);
  EXPECT_EQ(contextMenuCommand(17), 0) << "the view toggles the strike-through itself";
  // 0 means that no command belongs to the id, so a caller must not run the result unchecked.
  EXPECT_EQ(contextMenuCommand(7), 0);
}

}  // namespace
