#pragma once
// Whether each main-window command is enabled, and the text some items show,
// decided from a snapshot of the document, its page view and the bars. The
// window layer fills the snapshot (command_snapshot.h reads the toolkit's
// part of it) and applies the answer; tests script it.
#include <cstdint>
#include <string>

#include "core/security/security_settings.h"  // the permission bits

// The object selection's facts behind the edit rule, on the page shown.
struct EditFacts {
  int selected = 0;  // selected display objects (a group counts its leaves)
  int items = 0;     // selected items (a group counts once)
  bool shown = false;  // the selection has geometry on the page shown
  bool canUndo = false;
  bool canRedo = false;
  bool canPaste = false;  // copied objects in the selection or on the clipboard
  bool hasGroup = false;
  bool hasClipPath = false;    // a clip group is selected
  bool hasClipMember = false;  // a clipped object is selected
  bool canMakeClip = false;    // the top-most selected object is a path
  bool atFront = true, atBack = true;
  bool singleImage = false;
  bool pageHasLocked = false;  // the page shown has locked objects
  std::string undoLabel;  // the last undo group's name
  std::string redoLabel;  // the name of the group a redo re-applies
};

// A bar of the main window: not built yet, hidden or shown.
enum class BarShowing { Missing, Hidden, Shown };


struct FrameCommandState {
  bool document = false;         // an active document
  bool toolkitDocument = false;  // it has an open PDF document
  bool page = false;             // the view shows a page
  int pageNumber = -1;           // from 0
  int pageCount = 0;
  bool ownerPassword = false;
  uint32_t permissions = 0;
  bool canAssemble = false;  // the security settings allow page assembly
  int mouseMode = 0;
  bool textEditing = false;  // the Text tool with its text tool
  bool activeBlock = false;
  bool textSelection = false;
  bool connectingBlocks = false;  // connecting text blocks, a source block picked
  // The view's tools: the selection tool (made for every document), the
  // text tool and what it holds.
  bool selectTool = false;
  bool textTool = false;
  bool textCanPaste = false;
  bool editingInStory = false;
  bool findHasSearch = false;
  bool canGoBack = false, canGoForward = false;
  bool untitled = false;
  bool articleThreads = false;  // the document has article threads
  bool needsSave = false;  // modified, or marked as needing a save
  bool quickStartExists = false;
  BarShowing toolBar = BarShowing::Missing, statusBar = BarShowing::Missing;
  BarShowing formatBar = BarShowing::Missing, drawingBar = BarShowing::Missing;
  // What the window offers so far: the mouse modes whose tools the page
  // view has (bit m for mode m), the bookmark pane and the dialogs some
  // commands open.
  uint32_t toolModes = 0;
  bool bookmarkPane = false;
  bool bookmarksShown = false;  // the bookmark column shows
  bool findDialog = false;
  bool colourDialog = false;
  bool securityDialog = false;
  bool preferencesDialog = false;
  EditFacts edit;
};

struct CommandUpdate {
  bool enabled = false;
  std::string text;  // the item's new text; empty keeps it
};

// HasPermission: the owner password was given, or every bit of `bits` is set.
bool HasPermission(const FrameCommandState& state, uint32_t bits);

// CanAddNotes: the owner password was given, or the document allows
// annotations.
bool CanAddNotes(const FrameCommandState& state);

// GetEditCommandState: the edit rule: a page, and the page view's own
// rule (IsCommandEnabled, view_command_state.h) allows command `id`;
// `*undoText` gets the Undo item's text (the Redo item's for Redo).
bool GetEditCommandState(int id, const FrameCommandState& state, std::string* undoText);

// A command's enabling rule (command_rows.h names one for each command):
// whether command `id` is enabled in `state`, and the text its item shows
// now (empty: the label stays).
using CommandRule = CommandUpdate (*)(int id, const FrameCommandState& state);

namespace rules {
CommandUpdate always(int id, const FrameCommandState& state);
// A PDF document is open.
CommandUpdate document(int id, const FrameCommandState& state);
// The view shows a page.
CommandUpdate page(int id, const FrameCommandState& state);
// A page, not the first page for First and Previous, not the last for Next
// and Last, a place in the history for Back and Forward, more than one
// page for Go To Page.
CommandUpdate navigation(int id, const FrameCommandState& state);
// A page, the view offers the tool, and the tool's permission.
CommandUpdate tool(int id, const FrameCommandState& state);
CommandUpdate drawingTool(int id, const FrameCommandState& state);
// GetEditCommandState; Undo and Redo name their groups.
CommandUpdate edit(int id, const FrameCommandState& state);
// The page commands: not in Link mode, and the document allows page
// assembly unless the owner password was given.
CommandUpdate pageCommand(int id, const FrameCommandState& state);
// Text editing with an active block and the modify permission; Letter
// Spacing also needs a text selection.
CommandUpdate text(int id, const FrameCommandState& state);
// Connecting text blocks with a source block picked.
CommandUpdate connect(int id, const FrameCommandState& state);
// The bars: always (the drawing bar with a document, the format bar under
// the text rule), the item saying what choosing it does.
CommandUpdate toolBar(int id, const FrameCommandState& state);
CommandUpdate statusBar(int id, const FrameCommandState& state);
CommandUpdate drawingBar(int id, const FrameCommandState& state);
CommandUpdate formatBar(int id, const FrameCommandState& state);
CommandUpdate bookmarks(int id, const FrameCommandState& state);
// A document that is modified or marked as needing a save.
CommandUpdate save(int id, const FrameCommandState& state);
// A document that came from a file.
CommandUpdate revert(int id, const FrameCommandState& state);
// A document whose permissions allow copying.
CommandUpdate extraction(int id, const FrameCommandState& state);
// The same, for a page shown.
CommandUpdate pageExtraction(int id, const FrameCommandState& state);
// The same, for a document with article threads.
CommandUpdate articles(int id, const FrameCommandState& state);
CommandUpdate security(int id, const FrameCommandState& state);
CommandUpdate quickStart(int id, const FrameCommandState& state);
CommandUpdate preferences(int id, const FrameCommandState& state);
CommandUpdate find(int id, const FrameCommandState& state);
CommandUpdate findAgain(int id, const FrameCommandState& state);
CommandUpdate replace(int id, const FrameCommandState& state);
// The colour dialog on a page the user may change.
CommandUpdate colours(int id, const FrameCommandState& state);
}  // namespace rules

// The update of command `id` by its row's rule; a command without a row
// is disabled.
CommandUpdate frameCommandUpdate(int id, const FrameCommandState& state);
