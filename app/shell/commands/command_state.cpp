/*
 * Decides from a snapshot alone whether a command is enabled and what its item reads.
 * frameCommandUpdate finds the command's row and calls that row's rule, and the rules combine the
 * small helpers at the top. An empty CommandUpdate means disabled with the label unchanged. The
 * rules change nothing in the snapshot, so the same id and state reach the same decision here.
 */
#include "shell/commands/command_state.h"

#include "shell/commands/command_ids.h"
#include "shell/commands/command_rows.h"
#include "shell/commands/view_command_state.h"
#include "shell/tool_tables.h"

namespace {

using State = FrameCommandState;

CommandUpdate when(bool enabled) { return {enabled, {}}; }

bool pageWith(const State& s, uint32_t bits) { return s.page && HasPermission(s, bits); }

// Shared by the text commands and the format bar, so a change here moves both.
bool textRule(const State& s) { return s.textEditing && s.activeBlock && HasPermission(s, kPermModify); }

// Whether the view has the tool of mouse mode `mode` (-1: none).
bool offersMode(const State& s, int mode) { return mode >= 0 && mode < 32 && (s.toolModes >> mode) & 1u; }

// The text names what choosing the item will do, so a shown bar gets the `hide` text. A missing
// bar gives no text, and the item keeps its label.
CommandUpdate barToggle(BarShowing bar, const char* hide, const char* show) {
  if (bar == BarShowing::Missing) return {};
  return {true, bar == BarShowing::Shown ? hide : show};
}

}  // namespace

bool HasPermission(const FrameCommandState& state, uint32_t bits) {
  // Comparing with `bits`, not with zero, demands the full set: asking for binary 110 with
  // permissions 010 leaves 010, which is refused.
  return state.ownerPassword || (state.permissions & bits) == bits;
}

bool CanAddNotes(const FrameCommandState& state) { return HasPermission(state, kPermAnnotate); }

bool GetEditCommandState(int id, const FrameCommandState& state, std::string* undoText) {
  // Called before the page is tested, so `undoText` can be filled in even when the answer is false
  // for want of a page.
  const bool allowed = IsCommandEnabled(id, state, undoText);
  return state.page && allowed;
}

namespace rules {

CommandUpdate always(int, const State&) { return when(true); }

CommandUpdate document(int, const State& s) { return when(s.toolkitDocument); }

CommandUpdate page(int, const State& s) { return when(s.page); }

CommandUpdate navigation(int id, const State& s) {
  // Back and Forward need a page too, even when the history has a place to go.
  if (!s.page) return {};
  switch (id) {
    case cmd::kFirstPage: case cmd::kPreviousPage: return when(s.pageNumber > 0);
    // Page numbers start at 0, so in a five-page document page 3 passes (3 < 4) and page 4, the
    // last, does not.
    case cmd::kNextPage: case cmd::kLastPage: return when(s.pageNumber < s.pageCount - 1);
    case cmd::kHistoryBack: return when(s.canGoBack);
    case cmd::kHistoryForward: return when(s.canGoForward);
    case cmd::kGoToPage: return when(s.pageCount > 1);
    default: return when(true);
  }
}

CommandUpdate tool(int id, const State& s) {
  // offersMode tests one bit of toolModes: with 8 there, mode 3 is offered and mode 2 is not. It
  // refuses modes outside 0 to 31 before shifting, since a shift by a negative count or by 32 is
  // undefined.
  if (!s.page || !offersMode(s, toolModeForCommand(id))) return {};
  switch (id) {
    case cmd::kToolCrop: case cmd::kToolTableBox: case cmd::kToolLink: case cmd::kToolImageBox:
    case cmd::kToolSelection: case cmd::kToolText: case cmd::kToolConnect:
      return when(HasPermission(s, kPermModify));
    case cmd::kToolNote: return when(CanAddNotes(s));
    case cmd::kToolArticle: return when(HasPermission(s, kPermPrint));
    // Rotate needs selected items with geometry on the page shown; a selection that lies elsewhere
    // leaves it disabled.
    case cmd::kToolRotate: return when(s.edit.shown && s.edit.items > 0);
    default: return when(true);
  }
}

CommandUpdate drawingTool(int id, const State& s) {
  return when(pageWith(s, kPermModify) && offersMode(s, drawingToolMode(id)));
}

// Undo and Redo also name the group they act on.
CommandUpdate edit(int id, const State& s) {
  CommandUpdate update;
  const bool named = id == cmd::kUndo || id == cmd::kUndoSecond || id == cmd::kRedo;
  // The other edit commands pass null and so keep their labels.
  update.enabled = GetEditCommandState(id, s, named ? &update.text : nullptr);
  return update;
}

CommandUpdate pageCommand(int, const State& s) {
  // A document is enough here; no page has to be shown.
  if (!s.toolkitDocument || s.mouseMode == cmd::kModeLink) return {};
  return when(s.ownerPassword || s.canAssemble);
}

CommandUpdate text(int id, const State& s) {
  if (id == cmd::kLetterSpacing) return when(textRule(s) && s.textSelection);
  return when(textRule(s));
}

CommandUpdate connect(int, const State& s) { return when(s.connectingBlocks); }

CommandUpdate toolBar(int, const State& s) { return barToggle(s.toolBar, "Hide &Toolbar\tF10", "Show &Toolbar\tF10"); }

CommandUpdate statusBar(int, const State& s) {
  return barToggle(s.statusBar, "Hide &Status Bar\tF11", "Show &Status Bar\tF11");
}

CommandUpdate drawingBar(int, const State& s) {
  // The label follows the bar even while no document is open; the next line narrows the enabling
  // alone.
  CommandUpdate update = barToggle(s.drawingBar, "Hide Drawing Toolbar\t", "Show Drawing Toolbar\t");
  update.enabled = update.enabled && s.toolkitDocument;
  return update;
}

CommandUpdate formatBar(int, const State& s) {
  CommandUpdate update = barToggle(s.formatBar, "Hide For&mat Bar", "Show For&mat Bar");
  update.enabled = update.enabled && textRule(s);
  return update;
}

CommandUpdate bookmarks(int, const State& s) {
  // Without a page or a pane the text stays empty, so the item keeps the label it last had.
  if (!s.page || !s.bookmarkPane) return {};
  return {true, s.bookmarksShown ? "Hide &Bookmarks\tF9" : "Show &Bookmarks\tF9"};
}

CommandUpdate save(int, const State& s) { return when(s.toolkitDocument && s.needsSave); }

CommandUpdate revert(int, const State& s) { return when(s.toolkitDocument && !s.untitled); }

CommandUpdate extraction(int, const State& s) { return when(s.toolkitDocument && HasPermission(s, kPermCopy)); }

CommandUpdate pageExtraction(int, const State& s) { return when(s.page && HasPermission(s, kPermCopy)); }

CommandUpdate articles(int id, const State& s) {
  // Starts from the copying rule, so a change to extraction also reaches the article commands.
  CommandUpdate update = extraction(id, s);
  update.enabled = update.enabled && s.articleThreads;
  return update;
}

CommandUpdate security(int, const State& s) { return when(s.toolkitDocument && s.securityDialog); }

CommandUpdate quickStart(int, const State& s) { return when(s.quickStartExists); }

CommandUpdate preferences(int, const State& s) { return when(s.preferencesDialog); }

CommandUpdate find(int, const State& s) { return when(s.page && s.findDialog); }

// Unlike find, this asks for no page, just the dialog and an earlier search.
CommandUpdate findAgain(int, const State& s) { return when(s.findDialog && s.findHasSearch); }

CommandUpdate replace(int, const State& s) { return when(pageWith(s, kPermModify) && s.findDialog); }

CommandUpdate colours(int, const State& s) { return when(pageWith(s, kPermModify) && s.colourDialog); }

}  // namespace rules

CommandUpdate frameCommandUpdate(int id, const FrameCommandState& s) {
  const CommandRow* row = findCommandRow(id);
  // The rule gets `id`, not the row's own number, because one row can stand for a range of
  // commands. A row's rule defaults to null and is called without a test, so each row must name
  // one.
  return row ? row->rule(id, s) : CommandUpdate{};
}
