#pragma once
// The page view's context menu without a window: which items a right click
// offers for the mouse mode, the tools and what lies under the pointer,
// each greyed where its command would be, and the frame command an item
// stands for.
#include <functional>
#include <string>
#include <vector>

// What the menu is built from.
struct ContextMenuFacts {
  int mode = 0;                 // the mouse mode
  bool textTool = false;        // a text tool exists (Text mode)
  bool selectTool = false;      // a selection tool exists
  bool caretLine = false;       // the text tool has a caret line
  bool textSelection = false;   // ... and a selection
  bool image = false;           // an image lies under the pointer
  bool imageLocked = false;
  bool mayModify = false;       // the document's permission 8
  bool lockedUnderPoint = false;
  bool pageHasLocked = false;
  // Whether the view's command `id` is enabled (Cut, Copy, Paste, Select
  // All, Lock, Group, Ungroup, Save Selection).
  std::function<bool(int id)> commandEnabled;
};

// One item; a separator has id 0 and the text "ignored".
struct ContextMenuItem {
  int id;
  std::string text;
  bool enabled;
};

// The items in order; empty when the press offers no menu.
std::vector<ContextMenuItem> contextMenuItems(const ContextMenuFacts& facts);

// The frame command of item `id`, 0 for the items the view runs itself
// (5 Replace Image, 7 Image Properties, 17 Strikethrough, 19 Unlock
// Object/s, 23 Unlink Text Blocks).
int contextMenuCommand(int id);
