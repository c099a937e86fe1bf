#include "shell/commands/view_command_state.h"

#include "shell/commands/command_ids.h"
#include "shell/key_router.h"

namespace {

using State = FrameCommandState;

constexpr const char* kUndoPlain = "&Undo\tCtrl+Z";
constexpr const char* kRedoVerb = "Red&o";

bool isAlign(int id) { return id >= cmd::kAlignTop && id <= cmd::kAlignObjectsRight; }
bool isUndo(int id) { return id == cmd::kUndo || id == cmd::kUndoSecond; }

// Redo's item text, with the name of the group it re-applies.
std::string redoText(const std::string& label) {
  return (label.empty() ? std::string(kRedoVerb) : kRedoVerb + (" " + label)) + "\t" + menuShortcut(cmd::kRedo);
}

// HasSelection of the selection tool: items with geometry on the page shown.
bool hasSelection(const State& s) { return s.selectTool && s.edit.shown && s.edit.items > 0; }
bool hasTextSelection(const State& s) { return s.textTool && s.textSelection; }

// Copy and Select None: the object selection in the Select mode, else a
// text selection or a picked text block.
bool copyFromSelection(const State& s) {
  if (s.mouseMode == cmd::kModeSelection) return hasSelection(s);
  return hasTextSelection(s) || (s.mouseMode == cmd::kModeConnect && s.connectingBlocks);
}

bool undoEnabled(const State& s, std::string* text) {
  const bool enabled = s.mouseMode != cmd::kModeLink && s.selectTool && s.edit.canUndo;
  if (text) *text = enabled && !s.edit.undoLabel.empty() ? "&Undo " + s.edit.undoLabel + "\tCtrl+Z" : kUndoPlain;
  return enabled;
}

bool redoEnabled(const State& s, std::string* text) {
  const bool enabled = s.mouseMode != cmd::kModeLink && s.selectTool && s.edit.canRedo;
  if (text) *text = redoText(enabled ? s.edit.redoLabel : std::string());
  return enabled;
}

// The commands decided by their own test once the document may be
// changed: 1 or 0, or -1 for the others.
int byCommand(int id, const State& s, std::string* text) {
  if (isUndo(id)) return undoEnabled(s, text);
  if (id == cmd::kRedo) return redoEnabled(s, text);
  if (id >= cmd::kFontFirst && id < cmd::kFontLast) return s.textEditing && s.textSelection;
  switch (id) {
    case cmd::kUnlockAll: return s.selectTool && s.edit.pageHasLocked;
    case cmd::kRemapCharacters: case cmd::kCreateBookmarks: case cmd::kCharacterMap: return 1;
    case cmd::kInsertImage: case cmd::kInsertDocument: case cmd::kExtractPages: case cmd::kRotatePages:
    case cmd::kResizePages: case cmd::kPlacePdf: case cmd::kNewPage: case cmd::kRemoveCrop:
      return s.mouseMode != cmd::kModeLink;
    case cmd::kDeletePages: case cmd::kReorderPages: return s.pageCount >= 2 && s.mouseMode != cmd::kModeLink;
    default: return -1;
  }
}

// The Select mode with a selection: 1 or 0, or -1 for the others.
int withSelection(int id, const State& s) {
  const EditFacts& e = s.edit;
  if (isAlign(id)) return e.items > 1;
  switch (id) {
    case cmd::kLockSelection: case cmd::kHideSelection: case cmd::kCopy: case cmd::kCut: case cmd::kSelectNone:
    case cmd::kDeleteSelection:
      return 1;
    case cmd::kGroupSelection: return e.items > 1;
    case cmd::kUngroupSelection: return e.hasGroup;
    case cmd::kBringToFront: return !e.atFront;
    case cmd::kSendToBack: return !e.atBack;
    case cmd::kConvertToClip: return e.canMakeClip;
    case cmd::kConvertFromClip: return e.hasClipPath;
    case cmd::kAddToClip: return e.hasClipPath && e.items > 1;
    case cmd::kReplaceImage: return e.singleImage;
    case cmd::kRemoveFromClip: return e.hasClipMember;
    case cmd::kSaveSelection: return s.canAssemble;
    default: return -1;
  }
}

// The Select mode: 1 or 0, or -1 when still undecided.
int inSelectMode(int id, const State& s) {
  if (id == cmd::kShowAll) return 1;
  if (!s.selectTool) return 0;
  if (id == cmd::kPaste) return s.edit.canPaste;
  if (!hasSelection(s)) return 0;
  return withSelection(id, s);
}

// What no rule decided: the clipboard commands by the tools' selections.
bool lastly(int id, const State& s) {
  switch (id) {
    case cmd::kCopy: case cmd::kCut:
      return (s.mouseMode == cmd::kModeSelection && hasSelection(s)) || hasTextSelection(s);
    case cmd::kPaste:
      if (s.mouseMode == cmd::kModeText) return s.textCanPaste;
      return s.mouseMode != cmd::kModeLink && s.selectTool && s.edit.canPaste;
    case cmd::kDeleteSelection: return hasTextSelection(s);
    default: return false;
  }
}

bool decided(int answer, bool* enabled) {
  if (answer < 0) return false;
  *enabled = answer != 0;
  return true;
}

}  // namespace

bool IsCommandEnabled(int id, const FrameCommandState& s, std::string* undoText) {
  if (undoText && isUndo(id)) *undoText = kUndoPlain;
  if (undoText && id == cmd::kRedo) *undoText = redoText({});
  if (id == cmd::kProperties) return true;
  // Copy of selected text runs without the permission, to say why not.
  if (id == cmd::kCopy && hasTextSelection(s)) return true;
  // Cut and Copy put the objects on the clipboard as a PDF: only where the
  // document lets its content be copied.
  if ((id == cmd::kCut || id == cmd::kCopy) && !HasPermission(s, kPermCopy)) return false;
  if (HasPermission(s, kPermCopy)) {
    if (id == cmd::kSelectNone || id == cmd::kCopy) return copyFromSelection(s);
    if (id == cmd::kSelectAll) return s.editingInStory || s.mouseMode == cmd::kModeSelection;
  }
  if (!HasPermission(s, kPermModify)) return false;
  bool enabled = false;
  if (decided(byCommand(id, s, undoText), &enabled)) return enabled;
  if (s.mouseMode == cmd::kModeSelection && decided(inSelectMode(id, s), &enabled)) return enabled;
  if (s.mouseMode == cmd::kModeConnect && id == cmd::kSelectNone) return s.connectingBlocks;
  return lastly(id, s);
}
