#pragma once
// One mouse mode's tool as the page view drives it: the view makes the
// tool of the mode chosen (view/tools/tool_registry.h) and hands it the
// presses, drags, releases, double clicks and keys, the scrolling during a
// drag and the paints, until the mode is left. Points are scroll
// coordinates; a message a tool takes makes the view repaint its overlays.
#include <cstdint>
#include <vector>

#include "shell/commands/command_ids.h"
#include "view/guide_drawing.h"
#include "view/page_frames.h"
#include "view/tools/tool_host.h"

struct AnnotItem;
struct FPFont;
class CSollexVantaDoc;
class NoteWidgetList;
class PageBoxes;
struct TLine;
struct TLSelect;
struct TRVPage;
class VantaSelectObj;

// Keys the tools take; the Word and Story keys are the arrows and Home/End
// with Control, the word deletions Backspace and Delete with Control.
enum class ToolKey {
  Left, Right, Up, Down, Shift, Enter, Escape, Back, Delete, Home, End,
  WordLeft, WordRight, StoryStart, StoryEnd, DeleteWordBack, DeleteWordForward, Other
};

// The view's cursors (the numbers of the program's cursor resources; 0 the
// standard arrow).
enum ToolCursor : int {
  kCursorArrow = 0,
  kCursorHandOpen = 228,
  kCursorHandClosed = 229,
  kCursorCross = 233,
  kCursorCrop = 235,
  kCursorZoomIn = 238,
  kCursorZoomOut = 240,
  kCursorZoomLimit = 242,
  kCursorConnect = 442,
  kCursorText = 445,
  kCursorSelect = 639,
  kCursorPen = 644,
  kCursorPencil = 649,
  kCursorPlacePage = 652,
  kCursorExtendThread = 249,
  kCursorRotate = 655,
  // The system's sizing arrows, over the object tracker's handles.
  kCursorSizeNWSE = 32642,
  kCursorSizeNESW = 32643,
  kCursorSizeWE = 32644,
  kCursorSizeNS = 32645,
};

// The font and size a format bar shows.
struct FormatBarChoice {
  FPFont* font = nullptr;
  float size = 0;
};

// What the tools need of the view beyond what a drawing tool needs.
class ToolViewHost : public ToolHost {
 public:
  // The document's object selection, null without a document.
  virtual FPSelect* GetDocumentSelect() const = 0;
  // Sets `mode` and presses its tool button (the frame's tool command).
  virtual void SetModeAndTool(int mode) = 0;
  void SelectHandTool() { SetModeAndTool(cmd::kModeHand); }
  void SelectLinkTool() { SetModeAndTool(cmd::kModeLink); }
  virtual void InvalidateAll() = 0;
  // The fill/line colour button follows the selection.
  virtual void UpdateColourButtons() = 0;
  // The view's geometry, which the Hand and Zoom tools scroll and zoom;
  // ViewChanged tells the window that it changed.
  virtual PageViewModel& ViewModel() = 0;
  virtual void ViewChanged() = 0;
  // The sticky notes of the page shown; null where the view has none.
  virtual NoteWidgetList* NoteWidgets() const = 0;
  // The pointer's cursor while the tool says so (until the next message).
  virtual void SetPointerCursor(ToolCursor cursor) = 0;
  // The text cursor, while the user types.
  void SetTextCursor() { SetPointerCursor(kCursorText); }
  // The document shown, with its annotation items; null without one.
  virtual CSollexVantaDoc* GetAppDocument() const { return nullptr; }
  // Link Properties for `link` of the page shown (null: a new link over
  // the frame from `first` to `second`, scroll coordinates).
  virtual void ShowLinkDialog(AnnotItem* link, ViewPoint first, ViewPoint second) {
    (void)link, (void)first, (void)second;
  }
  // The page's links changed: the view reads them again.
  virtual void LinksChanged() {}
  virtual int GetMouseMode() const = 0;
  // Shows page `number` (from 1).
  virtual void GoToPage(int number) = 0;
  // The sizes or turns of the `count` pages listed changed (an undo): the
  // view reads them again.
  virtual void PagesChanged(const int32_t* pages, int32_t count) = 0;
  // The analysed page of the page shown, whose text the Text tool edits;
  // null without one.
  virtual TRVPage* CurrentLayoutPage() = 0;
  // The format bar and the ruler while text is edited: shown or hidden,
  // enabled or disabled, and made to show the text at the caret (with the
  // Text menu's checks). Nothing where the view has no frame.
  virtual void ShowFormatBars(bool shown) { (void)shown; }
  virtual void EnableFormatBars(bool enabled) { (void)enabled; }
  virtual void SyncFormatControls() {}
  // The font and size the format bar shows (what new text takes): null
  // and 0 where it shows none.
  virtual FormatBarChoice ChosenFormat() { return {}; }
};

// What a tool reaches besides the view: the selection tool, which every
// mode shares (the object commands work through it), and the hand-over of
// a new object to the Select mode.
class ToolContext {
 public:
  virtual ~ToolContext() = default;
  virtual ToolViewHost& Host() = 0;
  // Made when first needed; null without a document.
  virtual VantaSelectObj* GetSelectTool() = 0;
  // The selection tool of the document shown when it was made; never makes one.
  virtual VantaSelectObj* ExistingSelectTool() = 0;
  // The Select mode takes over with `made` (null: nothing) selected, and
  // the colour button follows. The calling tool may be gone from its mode
  // on return: it must not start anything after this.
  virtual void SelectMade(VisObj* made) = 0;
  // The view's link/box frame and article frame (view/tools/page_boxes.h),
  // which outlive the tools of the modes.
  virtual PageBoxes& Boxes() = 0;
};

// What the status bar tells of a tool: an article bead marked, and a
// thread being extended.
struct ToolStatus {
  bool beadMarked = false;
  bool extendingThread = false;
};

// Each call returns true when the tool took the message.
class PageTool {
 public:
  virtual ~PageTool() = default;
  // The left button went down (the page's display list is read).
  virtual bool Press(int flags, ViewPoint point) = 0;
  // The pointer moved with the button down; `inside` the window's client
  // area (beyond it the edge scrolling moves a drag on).
  virtual bool Drag(int flags, ViewPoint point, bool inside) = 0;
  // The pointer moved with the button up.
  virtual bool Hover(int, ViewPoint) { return false; }
  // The button went up; `wasDown` false when its press went elsewhere.
  virtual bool Release(int flags, ViewPoint point, bool wasDown) = 0;
  virtual bool DoubleClick(int, ViewPoint) { return false; }
  // A double click that the view hands to Press instead.
  virtual bool DoubleClickIsPress() const { return false; }
  virtual bool KeyDown(ToolKey) { return false; }
  virtual bool KeyUp(ToolKey) { return false; }
  // A character typed (Unicode; 8 Backspace, 13 Enter), after its key
  // went down untaken.
  virtual bool OnChar(int) { return false; }
  // The view scrolled during a drag (a ToolScrollDirection): what the tool
  // drags follows to that edge.
  virtual void FollowScroll(int) {}
  // Draws the tool's bands, marquees and lines (client coordinates).
  virtual void Draw(GuideCanvas&) const {}
  // Draws the frames the tool shows over the page (page boxes, article
  // beads) into the paint's target; their texts go to `labels`, which the
  // window writes over the picture.
  virtual void DrawFrames(PaintTarget, std::vector<FrameLabel>*) const {}
  virtual ToolStatus Status() const { return {}; }
  // Completes the object in progress, where one waits for a gesture to end
  // (a Pen shape); nothing else changes.
  virtual void Finish() {}
  // Drops what the tool holds without making anything (a drag ends, a
  // preview leaves the page), as when the mode is left.
  virtual void Cancel() {}
  // A menu command the tool runs itself (the Text tool's clipboard and
  // selection commands): true when it took `id`.
  virtual bool RunCommand(int) { return false; }
  virtual bool HasTextCaret() const { return false; }
  virtual bool HasTextSelection() const { return false; }
  // The picked text block's line (the Connect Text Blocks mode), null
  // when none is picked.
  virtual TLine* PickedBlock() const { return nullptr; }
  bool HasPickedBlock() const { return PickedBlock() != nullptr; }
  // Editing begins with the caret at the start of the block of `line`
  // (the block picked in the mode left); tools that edit no text ignore it.
  virtual void BeginEditAt(TLine*) {}
  // Forgets a text caret and selection, whose lines an undo step may
  // replace.
  virtual void ForgetCaret() {}
  // An undo or redo step is about to replace the text's records: the tool
  // lets go of its caret's lines, keeping its character and place, and
  // after the step finds the caret there again, still editing.
  virtual void HoldCaret() { ForgetCaret(); }
  virtual void FindHeldCaret() {}
  // The text caret's page and place (upright page space), kept while the
  // document is saved and opened again; false without a caret.
  virtual bool CaretPlace(int* page, FPPoint* upright) const {
    (void)page, (void)upright;
    return false;
  }
  // Editing begins with the caret at that place of the page shown, as a
  // click there begins it.
  virtual void PlaceCaretAt(FPPoint upright) { (void)upright; }
  // Text found by Find becomes the text selection: false where the tool
  // edits no text.
  virtual bool ShowFound(TLSelect*) { return false; }
  // Whether the user moved the caret since the last ShowFound.
  virtual bool MovedSinceFind() const { return true; }
  // The text caret's line and index; false without one.
  virtual bool TextCaretPosition(TLine**, int32_t*) const { return false; }
  // Another page is shown: what the tool holds on the page left goes, by
  // default as when the mode is left.
  virtual void LeavePage() { Cancel(); }
  // An object is being drawn.
  virtual bool IsDrawing() const { return false; }
};
