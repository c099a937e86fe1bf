#include "view/view_context_menu.h"

#include "shell/commands/command_ids.h"

namespace {

struct ItemCommand {
  int item;
  int command;
};

constexpr ItemCommand kItemCommands[] = {
    {1, cmd::kCut},          {2, cmd::kCopy},           {3, cmd::kPaste},          {4, cmd::kDeleteSelection},
    {6, cmd::kFixLineWidth}, {10, cmd::kSelectAll},     {11, cmd::kSelectNone},    {12, cmd::kUnfixLineWidth},
    {13, cmd::kLetterSpacing}, {14, cmd::kLineSpacing}, {15, cmd::kParagraphSpacing}, {16, cmd::kUnderline},
    {18, cmd::kLockSelection}, {20, cmd::kUnlockAll},   {21, cmd::kSplitBlocks},   {22, cmd::kJoinBlocks},
    {24, cmd::kSaveSelection}, {25, cmd::kGroupSelection}, {26, cmd::kUngroupSelection},
};

class MenuBuilder {
 public:
  explicit MenuBuilder(const ContextMenuFacts& facts) : facts_(facts) {}
  void Add(int id, const char* text, bool enabled) { items_.push_back({id, text, enabled}); }
  void Separator() { items_.push_back({0, "ignored", true}); }
  bool On(int command) const { return facts_.commandEnabled && facts_.commandEnabled(command); }
  std::vector<ContextMenuItem> Take() { return std::move(items_); }

 private:
  const ContextMenuFacts& facts_;
  std::vector<ContextMenuItem> items_;
};

void addEditItems(MenuBuilder& menu) {
  menu.Add(1, "Cut", menu.On(cmd::kCut));
  menu.Add(2, "Copy", menu.On(cmd::kCopy));
  menu.Add(3, "Paste", menu.On(cmd::kPaste));
  menu.Add(10, "Select All", menu.On(cmd::kSelectAll));
  menu.Add(11, "Select None", menu.On(cmd::kCopy));
  menu.Separator();
  menu.Add(4, "Delete Selection", menu.On(cmd::kCut));
}

void addObjectItems(MenuBuilder& menu, const ContextMenuFacts& facts) {
  menu.Add(18, "Lock Selection", menu.On(cmd::kLockSelection));
  const bool unlock = facts.selectTool && facts.lockedUnderPoint;
  menu.Add(19, unlock ? "Unlock Object/s" : "Unlock object/s", unlock);
  menu.Add(20, "Unlock All", facts.selectTool && facts.pageHasLocked);
  menu.Add(25, "Group Selection", menu.On(cmd::kGroupSelection));
  const bool ungroup = menu.On(cmd::kUngroupSelection);
  menu.Add(26, ungroup ? "Ungroup Selection" : "UnGroup Selection", ungroup);
  menu.Separator();
  menu.Add(24, "Save Selection as PDF...", menu.On(cmd::kSaveSelection));
}

void addTextItems(MenuBuilder& menu, const ContextMenuFacts& facts) {
  const bool on = facts.caretLine && facts.mayModify;
  menu.Separator();
  menu.Add(13, "Letter Spacing...", on && facts.textSelection);
  menu.Add(14, "Line Spacing...", on);
  menu.Add(15, "Paragraph Spacing...", on);
  menu.Separator();
  menu.Add(6, "Fix Line Widths", on);
  menu.Add(12, "Unfix Line Widths", on);
  menu.Separator();
  menu.Add(16, "Underline", on);
  menu.Add(17, "Strikethrough", on);
}

}  // namespace

std::vector<ContextMenuItem> contextMenuItems(const ContextMenuFacts& facts) {
  const bool textEditing = facts.mode == cmd::kModeText && facts.textTool;
  const bool selecting = facts.mode == cmd::kModeSelection && facts.selectTool;
  if (!facts.image && !facts.textTool && !selecting) return {};
  MenuBuilder menu(facts);
  const bool edit = textEditing || selecting;
  if (edit) addEditItems(menu);
  if (selecting) addObjectItems(menu, facts);
  if (facts.image) {
    if (edit) menu.Separator();
    menu.Add(7, "Image Properties...", true);
    if (facts.mode == cmd::kModeSelection)
      menu.Add(5, "Replace Image...", facts.selectTool && !facts.imageLocked && facts.mayModify);
  }
  if (textEditing && facts.caretLine) addTextItems(menu, facts);
  if (facts.mode == cmd::kModeConnect && facts.mayModify) {
    menu.Add(21, "Split Text Blocks", true);
    menu.Add(22, "Join Text Blocks", true);
    menu.Add(23, "Unlink Text Blocks", true);
    menu.Add(11, "Select None", true);
  }
  return menu.Take();
}

int contextMenuCommand(int id) {
  for (const ItemCommand& row : kItemCommands)
    if (row.item == id) return row.command;
  return 0;
}
