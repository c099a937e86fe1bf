#include "shell/commands/command_state.h"

#include "shell/commands/command_ids.h"

namespace {

using State = FrameCommandState;

bool pageWith(const State& s, uint32_t bits) { return s.page && hasPermission(s, bits); }

// The page commands: not in Link mode, and the document allows page
// assembly unless the owner password was given.
bool pageRule(const State& s) {
  if (!s.toolkitDocument || s.mouseMode == kModeLink) return false;
  return s.ownerPassword || s.canAssemble;
}

bool textRule(const State& s) {
  return s.textEditing && s.activeBlock && s.textEngineReady && hasPermission(s, kPermModify);
}

bool isTool(int id) { return id >= kCmdToolFirst && id <= kCmdToolLast; }
bool isDrawingTool(int id) { return id >= kCmdDrawFirst && id <= kCmdDrawLast; }
bool isAlign(int id) { return id >= kCmdAlignTop && id <= kCmdAlignObjectsRight; }
bool isFont(int id) { return id >= kCmdFontFirst && id <= kCmdFontLast; }
bool isSize(int id) { return id >= kCmdSizeFirst && id <= kCmdSizeOther; }

bool toolEnabled(int id, const State& s) {
  if (!s.page || !s.viewTools || id == kCmdToolNone) return false;
  switch (id) {
    case kCmdToolCrop: case kCmdToolTableBox: case kCmdToolLink: case kCmdToolImageBox:
    case kCmdToolSelection: case kCmdToolText: case kCmdToolConnect:
      return hasPermission(s, kPermModify);
    case kCmdToolNote: return s.canAddNotes;
    case kCmdToolArticle: return hasPermission(s, kPermPrint);
    case kCmdToolRotate: return s.edit.selected > 0;
    default: return true;
  }
}

// The edit rule's selection facts, by command.
bool selectionAllows(int id, const State& s) {
  const EditFacts& e = s.edit;
  const bool modify = hasPermission(s, kPermModify);
  if (isAlign(id)) return modify && e.selected > 1;
  switch (id) {
    case kCmdUndo: case kCmdUndoSecond: return modify && e.canUndo;
    case kCmdCopy: return hasPermission(s, kPermCopy) && e.selected > 0;
    case kCmdCut: return modify && hasPermission(s, kPermCopy) && e.selected > 0;
    case kCmdSaveSelection: return hasPermission(s, kPermCopy) && e.selected > 0;
    case kCmdPaste: return modify && e.canPaste;
    case kCmdHideSelection: case kCmdLockSelection: case kCmdBringToFront: case kCmdSendToBack:
    case kCmdConvertToClip: case kCmdDeleteSelection:
      return modify && e.selected > 0;
    case kCmdGroupSelection: case kCmdAddToClip: return modify && e.selected > 1;
    case kCmdUngroupSelection: return modify && e.hasGroup;
    case kCmdConvertFromClip: return modify && e.hasClipPath;
    case kCmdRemoveFromClip: return modify && e.hasClipMember;
    case kCmdShowAll: case kCmdUnlockAll: case kCmdUnlockObjects: case kCmdInsertImage: return modify;
    case kCmdReplaceImage: return modify && e.singleImage;
    case kCmdSelectAll: return true;
    case kCmdSelectNone: return e.selected > 0;
    case kCmdExtractPages: return hasPermission(s, kPermCopy);
    // The remap and character-map commands reach nothing; Create Bookmarks
    // waits for the automatic bookmark builder.
    default: return false;
  }
}

std::string shownText(bool shown, const char* hide, const char* show) { return shown ? hide : show; }

CommandUpdate barToggle(BarState bar, const char* hide, const char* show) {
  if (bar == BarState::Missing) return {};
  return {true, shownText(bar == BarState::Shown, hide, show)};
}

CommandUpdate textUpdate(int id, const State& s) {
  if (id == kCmdLetterSpacing) return {textRule(s) && s.textSelection, {}};
  return {textRule(s), {}};
}

bool navigationEnabled(int id, const State& s) {
  if (!s.page) return false;
  switch (id) {
    case kCmdFirstPage: case kCmdPreviousPage: return s.pageNumber > 0;
    case kCmdNextPage: case kCmdLastPage: return s.pageNumber < s.pageCount - 1;
    case kCmdHistoryBack: return s.canGoBack;
    case kCmdHistoryForward: return s.canGoForward;
    case kCmdGoToPage: return s.pageCount > 1;
    default: return true;
  }
}

// Commands with a rule of their own, or -1 when `id` is not one of them.
int documentRule(int id, const State& s) {
  switch (id) {
    case kCmdProperties: case kCmdChangeLog: case kCmdCloseDocument: case kCmdSaveAs: case kCmdPrint:
      return s.toolkitDocument;
    case kCmdSecurity: return s.toolkitDocument && s.securityDialog;
    case kCmdRevert: return s.toolkitDocument && !s.untitled;
    case kCmdSave: return s.toolkitDocument && s.needsSave;
    case kCmdExportAs: return s.toolkitDocument && hasPermission(s, kPermCopy);
    case kCmdQuickStart: return s.quickStartExists;
    case kCmdUserManual: case kCmdFaq: case kCmdOpen: case kCmdOpenInNewWindow: return 1;
    case kCmdPreferences: return s.preferencesDialog;
    case kCmdFind: return s.page && s.findDialog;
    case kCmdFindAgain: return s.findDialog && s.findHasSearch;
    case kCmdReplace: return pageWith(s, kPermModify) && s.findDialog;
    case kCmdSpelling: return s.page && s.textEngineReady;
    case kCmdObjectAttributes: case kCmdFillColour: return pageWith(s, kPermModify) && s.colourDialog;
    case kCmdNoFill: case kCmdNoLine: return pageWith(s, kPermModify) && s.edit.selected > 0;
    case kCmdShowBookmarks: return s.page && s.bookmarkPane;
    default: return -1;
  }
}

}  // namespace

bool hasPermission(const FrameCommandState& state, uint32_t bits) {
  return state.ownerPassword || (state.permissions & bits) == bits;
}

bool editCommandState(int id, const FrameCommandState& state, std::string* undoText) {
  if (undoText) {
    const std::string& label = state.edit.undoLabel;
    *undoText = label.empty() ? "&Undo\tCtrl+Z" : "&Undo " + label + "\tCtrl+Z";
  }
  return state.page && selectionAllows(id, state);
}

CommandUpdate frameCommandUpdate(int id, const FrameCommandState& s) {
  if (isTool(id)) return {toolEnabled(id, s), {}};
  if (isDrawingTool(id)) return {pageWith(s, kPermModify) && s.viewTools, {}};
  if (isAlign(id)) return {editCommandState(id, s, nullptr), {}};
  if (isFont(id) || isSize(id)) return textUpdate(id, s);
  const int own = documentRule(id, s);
  if (own >= 0) return {own != 0, {}};
  switch (id) {
    case kCmdPageUp: case kCmdPageDown: case kCmdLineUp: case kCmdLineDown: case kCmdZoomIn: case kCmdZoomOut:
    case kCmdActualSize: case kCmdFitInWindow: case kCmdFitWidth: case kCmdZoomBox: case kCmdFirstPage:
    case kCmdPreviousPage: case kCmdNextPage: case kCmdLastPage: case kCmdHistoryBack: case kCmdHistoryForward:
    case kCmdGoToPage:
      return {navigationEnabled(id, s), {}};
    case kCmdToggleToolBar: return barToggle(s.toolBar, "Hide &Toolbar\tF10", "Show &Toolbar\tF10");
    case kCmdToggleStatusBar: return barToggle(s.statusBar, "Hide &Status Bar\tF11", "Show &Status Bar\tF11");
    case kCmdFormatBar: {
      CommandUpdate update = barToggle(s.formatBar, "Hide For&mat Bar", "Show For&mat Bar");
      update.enabled = update.enabled && textRule(s);
      return update;
    }
    case kCmdDrawingBar: {
      CommandUpdate update = barToggle(s.drawingBar, "Hide Drawing Toolbar\t", "Show Drawing Toolbar\t");
      update.enabled = update.enabled && s.toolkitDocument;
      return update;
    }
    case kCmdUndo: case kCmdUndoSecond: {
      CommandUpdate update;
      update.enabled = editCommandState(id, s, &update.text);
      return update;
    }
    case kCmdCut: case kCmdCopy: case kCmdPaste: case kCmdHideSelection: case kCmdShowAll: case kCmdSaveSelection:
    case kCmdGroupSelection: case kCmdUngroupSelection: case kCmdBringToFront: case kCmdSendToBack:
    case kCmdLockSelection: case kCmdUnlockAll: case kCmdUnlockObjects: case kCmdConvertToClip:
    case kCmdConvertFromClip: case kCmdAddToClip: case kCmdRemoveFromClip: case kCmdDeleteSelection:
    case kCmdSelectAll: case kCmdSelectNone: case kCmdInsertImage: case kCmdReplaceImage: case kCmdCreateBookmarks:
    case kCmdExtractPages: case kCmdRemapCharacters: case kCmdRemapSelection: case kCmdCharacterMap:
      return {editCommandState(id, s, nullptr), {}};
    case kCmdInsertDocument: case kCmdNewPage: case kCmdPlacePdf: case kCmdDeletePages: case kCmdRotatePages:
    case kCmdResizePages: case kCmdReorderPages: case kCmdRemoveCrop:
      return {pageRule(s), {}};
    case kCmdAlignLeft: case kCmdAlignCentreKey: case kCmdAlignCentre: case kCmdAlignRight: case kCmdAlignJustify:
    case kCmdSuperscript: case kCmdSubscript: case kCmdUnderlineOptions: case kCmdStrikethroughOptions:
    case kCmdFixLineWidth: case kCmdUnfixLineWidth: case kCmdLineSpacing: case kCmdParagraphSpacing:
    case kCmdLetterSpacing: case kCmdUnderline: case kCmdFitText: case kCmdWordLeft: case kCmdWordRight:
    case kCmdStoryStart: case kCmdStoryEnd: case kCmdSelectWordLeft: case kCmdSelectWordRight:
    case kCmdSelectStoryStart: case kCmdSelectStoryEnd:
      return textUpdate(id, s);
    case kCmdSplitBlocks: case kCmdJoinBlocks: return {s.connectingBlocks, {}};
    default: return {};  // no handler: Line Colour, Suggestions
  }
}
