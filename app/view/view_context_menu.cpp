/*
 * Builds the page's right-click menu and carries out the item chosen from it.
 * locateContextMenuPress turns the press into the page's own space and finds the image there,
 * readContextMenuFacts condenses the targets into facts, and contextMenuItems makes the list from
 * those. The chosen id goes to runContextMenuItem with the same targets, which passes a frame
 * command on or acts on a tool or the image itself. Item ids tie the list, the command table and
 * that last switch together, so a change to one must be made in the others.
 */
#include "view/view_context_menu.h"

#include "core/base/error_status.h"
#include "core/geometry/quad_space.h"
#include "core/security/security.h"
#include "core/security/security_settings.h"
#include "doc/content/vis_flags.h"
#include "doc/page/page_boxes.h"
#include "doc/page/page_list.h"
#include "doc/page/page_record.h"
#include "edit/decor/text_decoration.h"
#include "export/pictures/image_attributes.h"
#include "shell/commands/command_ids.h"
#include "shell/image_properties.h"
#include "shell/prompt.h"
#include "view/tools/block_tool.h"
#include "view/tools/select_tool.h"
#include "view/tools/text_tool.h"

namespace {

struct ItemCommand {
  int item;
  int command;
};

// An id without a row here, such as 17, makes contextMenuCommand return 0 and so reaches the
// switch in runContextMenuItem; a row added for it would bypass its case there.
constexpr ItemCommand kItemCommands[] = {
    {1, cmd::kCut},          {2, cmd::kCopy},           {3, cmd::kPaste},          {4, cmd::kDeleteSelection},
    {6, cmd::kFixLineWidth}, {10, cmd::kSelectAll},     {11, cmd::kSelectNone},    {12, cmd::kUnfixLineWidth},
    {13, cmd::kLetterSpacing}, {14, cmd::kLineSpacing}, {15, cmd::kParagraphSpacing}, {16, cmd::kUnderline},
    {18, cmd::kLockSelection}, {20, cmd::kUnlockAll},   {21, cmd::kSplitBlocks},   {22, cmd::kJoinBlocks},
    {24, cmd::kSaveSelection}, {25, cmd::kGroupSelection}, {26, cmd::kUngroupSelection},
};

// Keeps a reference to the facts, so they must outlive the builder; Take moves the list out and
// ends its use.
class MenuBuilder {
 public:
  explicit MenuBuilder(const ContextMenuFacts& facts) : facts_(facts) {}
  void Add(int id, const char* text, bool enabled) { items_.push_back({id, text, enabled}); }
  void Separator() { items_.push_back({0, "ignored", true}); }
  // Without a commandEnabled function the answer is false, which greys each item that asks through
  // here.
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
  // Takes Copy's state, as Delete Selection below takes Cut's, so commandEnabled is not asked
  // about kSelectNone or kDeleteSelection.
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
  // Letter spacing needs selected text, while the others make do with the caret's line.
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
  const bool connecting = facts.mode == cmd::kModeConnect && facts.blockTool;
  // Passing this test does not ensure a menu: the connect tool without the right to modify, and
  // with no image under the pointer, adds nothing below and the list comes back empty.
  if (!facts.image && !facts.textTool && !selecting && !connecting) return {};
  MenuBuilder menu(facts);
  const bool edit = textEditing || selecting;
  if (edit) addEditItems(menu);
  if (selecting) addObjectItems(menu, facts);
  if (facts.image) {
    if (edit) menu.Separator();
    menu.Add(7, "Image Properties...", true);
    // Tests the mode and not `selecting`, so in the Select mode without a selection tool the item
    // is still listed, only greyed.
    if (facts.mode == cmd::kModeSelection)
      menu.Add(5, "Replace Image...", facts.selectTool && !facts.imageLocked && facts.mayModify);
  }
  if (textEditing && facts.caretLine) addTextItems(menu, facts);
  if (connecting && facts.mayModify) {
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

void locateContextMenuPress(ContextMenuTargets* targets, FPPoint upright) {
  targets->point = upright;
  // Without a page the point stays upright and the image is left as it was. Otherwise the point is
  // turned before the lookup, which works in the page's own space.
  if (!targets->page) return;
  QuadSpace space{};
  fpPageCopyQuadSpace(targets->page, &space);
  quadSpacePointToPage(&space, &targets->point);
  targets->image = fpPageImageAtPoint(targets->page, &targets->point);
  // Whatever error the lookup left is dropped, so that a later check does not take it for its own.
  trvClearError();
}

ContextMenuFacts readContextMenuFacts(int mode, const ContextMenuTargets& targets) {
  ContextMenuFacts facts;
  FPPage* page = targets.page;
  auto* text = dynamic_cast<VantaTextObj*>(targets.modeTool);
  facts.mode = mode;
  facts.textTool = text != nullptr;
  facts.blockTool = dynamic_cast<VantaBlockObj*>(targets.modeTool) != nullptr;
  facts.selectTool = mode == cmd::kModeSelection && targets.selectTool != nullptr;
  facts.caretLine = text && text->HasTextCaret();
  facts.textSelection = text && text->HasTextSelection();
  facts.image = targets.image != nullptr;
  facts.imageLocked = targets.image && fpVisIsLocked(targets.image);
  FPDoc* doc = page ? page->doc : nullptr;
  // Without a page there is no document and so no right to modify; a valid owner password is
  // enough whatever the permission says.
  facts.mayModify = doc && (fpDocOwnerPasswordValid(doc) || fpDocCanModify(doc));
  facts.lockedUnderPoint = page && fpPageLockedObjectAtPoint(page, &targets.point) != nullptr;
  facts.pageHasLocked = page && fpPageHasLockedObjects(page) != 0;
  trvClearError();
  return facts;
}

void runContextMenuItem(int id, const ContextMenuTargets& targets) {
  // Frame commands come first and end the call. An id found neither in the table nor in the
  // switch, such as a separator's 0, does nothing.
  if (const int command = contextMenuCommand(id)) {
    if (targets.runFrameCommand) targets.runFrameCommand(command);
    return;
  }
  switch (id) {
    case 5:
      if (targets.image && targets.replaceImage) targets.replaceImage(targets.image);
      break;
    case 7:
      if (targets.image) appPrompt().imageProperties(imagePropertyRows(getImageAttributes(targets.page, targets.image)));
      break;
    case 17:
      if (auto* text = dynamic_cast<VantaTextObj*>(targets.modeTool)) text->ToggleDecoration(kTDStrikeThrough);
      break;
    case 19:
      // The locked object is looked up afresh at the stored point, since the facts kept only
      // whether there was one.
      if (targets.selectTool && targets.page)
        targets.selectTool->UnlockAt(targets.page, fpPageLockedObjectAtPoint(targets.page, &targets.point));
      break;
    case 23:
      if (auto* blocks = dynamic_cast<VantaBlockObj*>(targets.modeTool)) blocks->SelectNone();
      break;
    default: break;
  }
}
