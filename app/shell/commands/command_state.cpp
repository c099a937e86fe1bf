#include "shell/commands/command_state.h"

#include "shell/commands/command_ids.h"
#include "shell/commands/view_command_state.h"
#include "shell/tool_tables.h"

namespace {

using State = FrameCommandState;

bool pageWith(const State& s, uint32_t bits) { return s.page && HasPermission(s, bits); }

// The page commands: not in Link mode, and the document allows page
// assembly unless the owner password was given.
bool pageRule(const State& s) {
  if (!s.toolkitDocument || s.mouseMode == cmd::kModeLink) return false;
  return s.ownerPassword || s.canAssemble;
}

bool textRule(const State& s) {
  return s.textEditing && s.activeBlock && HasPermission(s, kPermModify);
}

bool isTool(int id) { return id >= cmd::kToolFirst && id <= cmd::kToolLast; }
bool isDrawingTool(int id) { return id >= cmd::kDrawFirst && id <= cmd::kDrawLast; }
bool isAlign(int id) { return id >= cmd::kAlignTop && id <= cmd::kAlignObjectsRight; }
bool isFont(int id) { return id >= cmd::kFontFirst && id <= cmd::kFontLast; }
bool isSize(int id) { return id >= cmd::kSizeFirst && id <= cmd::kSizeOther; }

// Whether the view has the tool of mouse mode `mode` (-1: none).
bool offersMode(const State& s, int mode) { return mode >= 0 && mode < 32 && (s.toolModes >> mode) & 1u; }

bool toolEnabled(int id, const State& s) {
  if (!s.page || !offersMode(s, toolModeForCommand(id))) return false;
  switch (id) {
    case cmd::kToolCrop: case cmd::kToolTableBox: case cmd::kToolLink: case cmd::kToolImageBox:
    case cmd::kToolSelection: case cmd::kToolText: case cmd::kToolConnect:
      return HasPermission(s, kPermModify);
    case cmd::kToolNote: return CanAddNotes(s);
    case cmd::kToolArticle: return HasPermission(s, kPermPrint);
    case cmd::kToolRotate: return s.edit.shown && s.edit.items > 0;
    default: return true;
  }
}

std::string shownText(bool shown, const char* hide, const char* show) { return shown ? hide : show; }

CommandUpdate barToggle(BarShowing bar, const char* hide, const char* show) {
  if (bar == BarShowing::Missing) return {};
  return {true, shownText(bar == BarShowing::Shown, hide, show)};
}

CommandUpdate textUpdate(int id, const State& s) {
  if (id == cmd::kLetterSpacing) return {textRule(s) && s.textSelection, {}};
  return {textRule(s), {}};
}

bool navigationEnabled(int id, const State& s) {
  if (!s.page) return false;
  switch (id) {
    case cmd::kFirstPage: case cmd::kPreviousPage: return s.pageNumber > 0;
    case cmd::kNextPage: case cmd::kLastPage: return s.pageNumber < s.pageCount - 1;
    case cmd::kHistoryBack: return s.canGoBack;
    case cmd::kHistoryForward: return s.canGoForward;
    case cmd::kGoToPage: return s.pageCount > 1;
    default: return true;
  }
}

// Commands with a rule of their own, or -1 when `id` is not one of them.
int documentRule(int id, const State& s) {
  switch (id) {
    case cmd::kProperties: case cmd::kChangeLog: case cmd::kCloseDocument: case cmd::kSaveAs: case cmd::kPrint:
      return s.toolkitDocument;
    case cmd::kSecurity: return s.toolkitDocument && s.securityDialog;
    case cmd::kRevert: return s.toolkitDocument && !s.untitled;
    case cmd::kSave: return s.toolkitDocument && s.needsSave;
    case cmd::kExportAs: return s.toolkitDocument && HasPermission(s, kPermCopy);
    case cmd::kQuickStart: return s.quickStartExists;
    case cmd::kUserManual: case cmd::kFaq: case cmd::kSuggestions: case cmd::kOpen: case cmd::kOpenInNewWindow: return 1;
    case cmd::kPreferences: return s.preferencesDialog;
    case cmd::kFind: return s.page && s.findDialog;
    case cmd::kFindAgain: return s.findDialog && s.findHasSearch;
    case cmd::kReplace: return pageWith(s, kPermModify) && s.findDialog;
    case cmd::kSpelling: return s.page;
    case cmd::kObjectAttributes: case cmd::kFillColour: case cmd::kLineColour: case cmd::kLineColourKey:
      return pageWith(s, kPermModify) && s.colourDialog;
    case cmd::kNoFill: case cmd::kNoLine: return s.page;
    case cmd::kShowBookmarks: return s.page && s.bookmarkPane;
    default: return -1;
  }
}

}  // namespace

bool HasPermission(const FrameCommandState& state, uint32_t bits) {
  return state.ownerPassword || (state.permissions & bits) == bits;
}

bool CanAddNotes(const FrameCommandState& state) { return HasPermission(state, kPermAnnotate); }

bool GetEditCommandState(int id, const FrameCommandState& state, std::string* undoText) {
  const bool allowed = IsCommandEnabled(id, state, undoText);
  return state.page && allowed;
}

CommandUpdate frameCommandUpdate(int id, const FrameCommandState& s) {
  if (isTool(id)) return {toolEnabled(id, s), {}};
  if (isDrawingTool(id)) return {pageWith(s, kPermModify) && offersMode(s, drawingToolMode(id)), {}};
  if (isAlign(id)) return {GetEditCommandState(id, s, nullptr), {}};
  if (isFont(id) || isSize(id)) return textUpdate(id, s);
  const int own = documentRule(id, s);
  if (own >= 0) return {own != 0, {}};
  switch (id) {
    case cmd::kPageUp: case cmd::kPageDown: case cmd::kLineUp: case cmd::kLineDown: case cmd::kZoomIn: case cmd::kZoomOut:
    case cmd::kActualSize: case cmd::kFitInWindow: case cmd::kFitWidth: case cmd::kZoomBox: case cmd::kFirstPage:
    case cmd::kPreviousPage: case cmd::kNextPage: case cmd::kLastPage: case cmd::kHistoryBack: case cmd::kHistoryForward:
    case cmd::kGoToPage:
      return {navigationEnabled(id, s), {}};
    case cmd::kToggleToolBar: return barToggle(s.toolBar, "Hide &Toolbar\tF10", "Show &Toolbar\tF10");
    case cmd::kToggleStatusBar: return barToggle(s.statusBar, "Hide &Status Bar\tF11", "Show &Status Bar\tF11");
    case cmd::kFormatBar: {
      CommandUpdate update = barToggle(s.formatBar, "Hide For&mat Bar", "Show For&mat Bar");
      update.enabled = update.enabled && textRule(s);
      return update;
    }
    case cmd::kDrawingBar: {
      CommandUpdate update = barToggle(s.drawingBar, "Hide Drawing Toolbar\t", "Show Drawing Toolbar\t");
      update.enabled = update.enabled && s.toolkitDocument;
      return update;
    }
    case cmd::kUndo: case cmd::kUndoSecond: case cmd::kRedo: {
      CommandUpdate update;
      update.enabled = GetEditCommandState(id, s, &update.text);
      return update;
    }
    case cmd::kCut: case cmd::kCopy: case cmd::kPaste: case cmd::kHideSelection: case cmd::kShowAll: case cmd::kSaveSelection:
    case cmd::kGroupSelection: case cmd::kUngroupSelection: case cmd::kBringToFront: case cmd::kSendToBack:
    case cmd::kLockSelection: case cmd::kUnlockAll: case cmd::kUnlockObjects: case cmd::kConvertToClip:
    case cmd::kConvertFromClip: case cmd::kAddToClip: case cmd::kRemoveFromClip: case cmd::kDeleteSelection:
    case cmd::kSelectAll: case cmd::kSelectNone: case cmd::kInsertImage: case cmd::kReplaceImage: case cmd::kCreateBookmarks:
    case cmd::kExtractPages:
      return {GetEditCommandState(id, s, nullptr), {}};
    // The remap and character-map commands reach nothing.
    case cmd::kRemapCharacters: case cmd::kRemapSelection: case cmd::kCharacterMap: return {};
    case cmd::kInsertDocument: case cmd::kNewPage: case cmd::kPlacePdf: case cmd::kDeletePages: case cmd::kRotatePages:
    case cmd::kResizePages: case cmd::kReorderPages: case cmd::kRemoveCrop:
      return {pageRule(s), {}};
    case cmd::kAlignLeft: case cmd::kAlignCentreKey: case cmd::kAlignCentre: case cmd::kAlignRight: case cmd::kAlignJustify:
    case cmd::kSuperscript: case cmd::kSubscript: case cmd::kUnderlineOptions: case cmd::kStrikethroughOptions:
    case cmd::kFixLineWidth: case cmd::kUnfixLineWidth: case cmd::kLineSpacing: case cmd::kParagraphSpacing:
    case cmd::kLetterSpacing: case cmd::kUnderline: case cmd::kFitText: case cmd::kWordLeft: case cmd::kWordRight:
    case cmd::kStoryStart: case cmd::kStoryEnd: case cmd::kSelectWordLeft: case cmd::kSelectWordRight:
    case cmd::kSelectStoryStart: case cmd::kSelectStoryEnd:
      return textUpdate(id, s);
    case cmd::kSplitBlocks: case cmd::kJoinBlocks: return {s.connectingBlocks, {}};
    default: return {};
  }
}
