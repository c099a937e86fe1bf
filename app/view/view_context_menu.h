#pragma once
// The page view's context menu without a window: which items a right click
// offers for the mouse mode, the tools and what lies under the pointer,
// each greyed where its command would be, the frame command an item
// stands for, and the items the view runs itself.
#include <functional>
#include <string>
#include <vector>

#include "core/geometry/geometry_types.h"

struct FPPage;
struct VisObj;
class PageTool;
class VantaSelectObj;

// What the menu is built from.
struct ContextMenuFacts {
  int mode = 0;                 // the mouse mode
  bool textTool = false;        // a text tool exists (Text mode)
  bool selectTool = false;      // a selection tool exists
  bool blockTool = false;       // the Connect text blocks tool is in use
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

// What lies under the pointer of a right press and what the menu's items
// act on.
struct ContextMenuTargets {
  FPPage* page = nullptr;      // the page shown
  FPPoint point{};             // the press, in page space
  VisObj* image = nullptr;     // the image under the point
  PageTool* modeTool = nullptr;
  VantaSelectObj* selectTool = nullptr;
  std::function<void(int command)> runFrameCommand;
  // Replace Image... with the image under the point.
  std::function<void(VisObj* image)> replaceImage;
};

// Where a right press at `upright` (upright page space) stands on the
// page, through the page's rotation, and the image there.
void locateContextMenuPress(ContextMenuTargets* targets, FPPoint upright);

// The facts of a right press on `targets.page` in `mode`: the image and the
// locked objects under the point, the tools and their text, the document's
// permission to change content; the caller adds the commands' enabling.
ContextMenuFacts readContextMenuFacts(int mode, const ContextMenuTargets& targets);

// Runs item `id` chosen from the menu: a frame command through the
// frame, the others on the tools and the page.
void runContextMenuItem(int id, const ContextMenuTargets& targets);
