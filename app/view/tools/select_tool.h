#pragma once
// The object tool of the Select and Rotate modes: it selects graphic
// objects, images and text blocks of the page shown by click, Shift-click
// or band, shows them in the object tracker, moves, scales and rotates them with
// the mouse, nudges them with the arrow keys, and runs the object commands
// (delete, the clipboard, groups, stacking order, clipping paths, locks,
// hiding, colours and width) and the program's Undo. Every change goes
// through the document's selection, which records its own undo groups; the
// tool repaints what changed and marks the document modified. Points come
// in scroll coordinates with the key flags of the mouse message.
#include <memory>
#include <optional>
#include <string>

#include "doc/colour/colour_record.h"
#include "doc/content/vis_obj.h"
#include "edit/select/select_record.h"
#include "shell/commands/object_attributes.h"
#include "view/tools/band_tools.h"
#include "view/tools/object_tracker.h"
#include "view/tools/page_tool.h"

struct FPUndoInfo;

class VantaSelectObj {
 public:
  VantaSelectObj(ToolViewHost* host, FPSelect* select);
  ~VantaSelectObj();
  VantaSelectObj(const VantaSelectObj&) = delete;
  VantaSelectObj& operator=(const VantaSelectObj&) = delete;

  // The mouse in the Select mode: a press picks, toggles (Shift) or starts
  // a band, a move or a scale; the release selects what the band met or
  // commits the move or scale as one undo step. A double click is a press.
  void OnButtonDown(int flags, ViewPoint point);
  void OnMouseMove(int flags, ViewPoint point);
  void OnButtonUp(int flags);
  void OnDoubleClick(int flags, ViewPoint point) { OnButtonDown(flags, point); }
  // The mouse in the Rotate mode: a drag turns the selection about the
  // rotation centre (Shift snaps to 45 degrees), the status bar reading
  // the angle; a click moves the centre.
  void OnRotateButtonDown(int flags, ViewPoint point);
  void OnRotateMouseMove(int flags, ViewPoint point);
  void OnRotateButtonUp(int flags);
  // Delete and Backspace delete; an arrow nudges by 1 point (10 with
  // Shift) until it is released, then the selection moves as one "Move".
  // True when the key was taken.
  bool OnKeyDown(ToolKey key);
  bool OnKeyUp(ToolKey key);
  // The view scrolled during a drag: the drag goes on from that edge.
  void FollowScroll(int side);
  // The cursor kind of the handle under the point (1-4 corners, 5-8
  // edges; the dragged one while scaling), 0 for none.
  int GetHandleAtPoint(ViewPoint point) const;
  // The tracker and the band (client coordinates).
  void Draw(GuideCanvas& canvas) const;
  bool IsDragging() const;
  // A drag, band or nudge in progress ends without changing anything (the
  // mode is left).
  void CancelDrag();

  // The commands. Each works on the page shown, shows its failure, repaints
  // and marks the document modified after a change; 0 or the error.
  int Undo();
  // Re-applies the group the last undo took back.
  int Redo();
  int Copy();
  int Cut();
  // Pastes what this instance copied, else the objects another instance
  // put on the clipboard, centred in the visible part of the page.
  int Paste();
  bool CanPaste() const;
  int Delete();
  int Group();
  int Ungroup();
  int SendToBack();
  int BringToFront();
  int ConvertToClip();
  int ConvertFromClip();
  int AddToClip();
  int RemoveFromClip();
  int Lock();
  // Unlocks `node` of `page`, or every object of `page`.
  int UnlockAt(FPPage* page, VisObj* node);
  int UnlockAll(FPPage* page);
  int SelectAll();
  int Hide();
  int ShowAll();
  int Align(char side);  // 'T', 'M', 'B', 'L', 'C' or 'R'
  int Extract(const std::string& path);
  int SaveRotatePages(const int32_t* pages, int32_t count);
  // Colours and width; `flag` as the engine's colour edits take it.
  int SetLineWidth(float width);
  int SetFillColour(const FPColour& colour, int flag);
  int SetStrokeColour(const FPColour& colour, int flag);
  int RemoveFill(int flag);
  int RemoveStroke(int flag);
  bool GetColours(SelectionColours* out) const;

  // Selection changes made by other tools and commands.
  void ClearSelection();
  void RebuildTracker();
  // Selects `node` of the page shown alone (a drawing tool's new object).
  int SelectObject(VisObj* node);
  int ToggleObject(VisObj* node);
  void SetShown(bool shown) { shown_ = shown; }

  // The rotation centre's marker: shown in the Rotate mode.
  void HideCentreMarker();
  void ShowCentreMarker();
  void ForgetRotationCentre();

  // Queries for the menus.
  bool HasSelection() const;
  int Count() const;
  bool HasGroup() const;
  bool IsAtBack() const;
  bool IsAtFront() const;
  bool HasClipGroup() const;
  bool HasClippedObject() const;
  bool CanMakeClip() const;
  bool HasSingleImage() const;
  VisObj* GetFirstObject() const;
  VisObj* GetFirstImage() const;
  bool CanUndo() const;
  FPSelect* GetSelect() const { return select_; }
  // The selection's box on the page shown (upright page space), a lone
  // level or upright line widened to 16 points; false without one.
  bool SelectionBox(FPRect* box) const;
  const ObjectTracker* GetTracker() const { return tracker_.get(); }

 private:
  FPPage* Page() const { return host_->CurrentPage(); }
  int PageIndex() const;
  // The tracker of another page than the one shown is made anew.
  void SyncPage();
  bool MayModify() const;
  bool SelectionGeometry(FPRect* box, FPQuad* quad) const;
  // Repaints an upright page box grown by 2 points and `pixels`.
  void InvalidateBox(const FPRect& box, int pixels);
  // After a change: the tracker anew, the old and new boxes repainted and
  // the document marked modified.
  void Changed(const std::optional<FPRect>& before);
  // Takes the newest group of an undo or redo stack back by `step` and
  // shows the page and mode it changed; `failure` heads a failure's text.
  int StepBack(FPUndoInfo* (*step)(FPSelect*), const char* failure);
  // Shows a failure: `text` with the error (null: the engine's error alone).
  int Report(int rc, const char* text);
  // One edit of the page shown (`edit` takes the page's index), in an undo
  // group `label` (null: the edit groups itself).
  template <typename Edit>
  int GroupedEdit(const char* label, Edit edit, const char* failure);
  int OnPage(const char* label, int (*edit)(FPSelect*, int32_t), const char* failure = nullptr);
  // Locks and unlocks need the document's leave (a message otherwise).
  bool LockAllowed() const;
  int DeleteAs(const char* label);
  int PasteFile(const std::string& path, const FPRect& target);
  void FinishBand(int flags);
  // On a page whose text is not laid out as blocks, a press on a character
  // picks the characters of the block the layout would make there.
  void PickUnbuiltBlock(FPPage* page, FPPoint upright, FPPoint onPage);
  // On such a page a band or Select All over `rect` (page space) adds the
  // characters of every block it meets; `note`: the pick is those blocks,
  // laid out as RealiseBlock says.
  void PickUnbuiltArea(FPPage* page, const FPRect& rect, bool note);
  // The one path of both: the characters of the blocks the layout would
  // make that meet `upright` (a point as an empty rectangle), found from
  // the page's analysis, are toggled; the page's content stays as it was.
  // False, nothing toggled, on a page laid out, or where no block is (or
  // the analysis failed, which is shown).
  bool ToggleUnbuiltBlocks(FPPage* page, const FPRect& upright);
  // Before such a pick changes, the page's text is laid out and the blocks
  // picked in place of their characters (the press's or the area's again);
  // false (shown) when that fails.
  bool RealiseBlock();
  void CommitScale();
  void CommitRotation();
  // Moves the selection from the tracker's box before to its box now.
  void MoveSelectionToTracker();
  void DragTo(ViewPoint point, bool shift);
  void SwitchAccelerators(bool objects);

  ToolViewHost* host_;
  FPSelect* select_;
  // The band, dragged and drawn as the rectangle tool's.
  VantaBandObj band_;
  bool shiftAtPress_ = false, ctrlAtPress_ = false;
  // The rotation readout's direction: -1 undecided, 1 anti-clockwise, 0 clockwise.
  int rotationDirection_ = -1;
  bool rotated_ = false;
  std::unique_ptr<ObjectTracker> tracker_;
  int trackerPage_ = -1;
  bool shown_ = false;
  // The arrow nudging (0 none; 1 left, 2 right, 3 up, 4 down).
  int keyMove_ = 0;
  bool shiftHeld_ = false;
  ViewPoint lastPoint_ = {};
  bool acceleratorsSwitched_ = false;
  bool centreMarkerWanted_ = false;
  // The blocks picked on a page not laid out: its page, the press (page
  // space) or the area, and how many characters stand for them.
  struct UnbuiltPick {
    int page;
    std::optional<FPPoint> press;
    FPRect area;
    int32_t count;
  };
  std::optional<UnbuiltPick> unbuilt_;
};

// The readout of a rotation of `radians` (counter-clockwise) on the status
// bar; `*direction` (-1 undecided, 1 anti-clockwise, 0 clockwise) is
// decided by the first angle that is not 0.
std::string rotationReadout(float radians, int* direction);

// The Select and Rotate modes' tools: the mouse and keys go to the
// selection tool.
std::unique_ptr<PageTool> makeSelectTool(ToolContext& context);
std::unique_ptr<PageTool> makeRotateTool(ToolContext& context);
