#pragma once
// The page view's page boxes: frames the user draws, moves and resizes on
// the page with the mouse. PageBox keeps the frame (scroll coordinates)
// and its drag: creating (the second corner follows the pointer outside a
// 10-pixel dead zone), moving (only while the frame stays strictly inside
// the page) and resizing (the corner opposite the handle pressed stays).
// Its kinds say what the frame marks and what a new or moved frame makes:
// AnnotBox (view/tools/annot_box.h) a link or a private box of the
// annotation list, ArticleBox (view/tools/article_box.h) an article bead.
// Frames and the rubber band are drawn from the box's state on each paint.
#include "core/text/page_range.h"
#include "view/guide_drawing.h"
#include "view/page_frames.h"
#include "view/tools/tool_host.h"

// The drag of a box.
enum BoxDragState : int { kBoxIdle = 0, kBoxCreating = 1, kBoxMoving = 2, kBoxResizing = 3 };

// Error 31 with no message: nothing was made or changed, and the user is
// told nothing.
int quietCancel();

// A new frame's second corner following the pointer from its first corner
// (left, top): outside 10 pixels of the first corner vertically the
// bottom takes the pointer's y (inside, an unset bottom becomes the top);
// within 10 pixels horizontally the right edge stays on the left one,
// else it takes the pointer's x. A click therefore makes no frame.
void trackFrameCorner(ViewRect* frame, ViewPoint point);

// Each side of `rect` outside the page shown moved to the page's nearest edge.
void clampRectToPage(const PageViewModel& model, ViewRect* rect);

// All four sides of a frame set and, unless `smallAllowed`, at least 40
// pixels wide or high.
bool isValidFrame(const ViewRect& frame, bool smallAllowed);

// `rect` with left <= right and top <= bottom.
ViewRect normalisedRect(const ViewRect& rect);

class PageBox {
 public:
  explicit PageBox(ToolHost* host) : host_(host) {}
  virtual ~PageBox() = default;
  PageBox(const PageBox&) = delete;
  PageBox& operator=(const PageBox&) = delete;

  // What the box marks: its rectangle (upright page space), its pages and
  // whether it is shown. False when it marks nothing.
  virtual bool GetRect(FPRect* rect, PageRange* range, bool* visible) const = 0;
  virtual PageRGB GetColour() const { return boxKindColour(""); }
  // Makes the object of a new frame in mouse mode `mode` on page `page`
  // (from 0), which the box then marks: 0, or the toolkit's error (31:
  // nothing made, quietly).
  virtual int Create(int mode, int page) = 0;
  // Writes the moved or resized frame into what the box marks: 0 or the error.
  virtual int Commit() = 0;
  // The frame of what the box marks on the page shown (its corner handles
  // when `handles`); false when it is not on this page or, unless `force`,
  // hidden. True only for a solid frame: on a later page of the box's
  // pages `*frame` is hatched and the result false.
  virtual bool Draw(bool handles, bool force, BoxFrame* frame) const;
  // The frame as InvalidateFrame repaints it: with its handles and every
  // label the box may show, forced.
  virtual bool DrawAll(BoxFrame* frame) const { return Draw(true, true, frame); }
  virtual bool HasObject() const { return false; }

  // No frame, no drag.
  void Reset();
  // A new frame from `point` (its first corner).
  void BeginCreate(ViewPoint point);
  // The second corner follows `point` (trackFrameCorner), kept on the page.
  void TrackCreate(ViewPoint point);
  void BeginMove();
  // Moves the frame by `delta` when it then lies strictly inside the page.
  void TrackMove(ViewPoint delta);
  // The pointer dragged from `previous` to `point`: a move follows it by
  // whole pixels (so that slow drags add up), a new frame's or a resized
  // frame's corner goes to it.
  void TrackBoxDrag(ViewPoint point, ViewPoint previous);
  // The corner handle under `point`: 1 top left, 2 top right, 3 bottom
  // right, 4 bottom left (10 x 10 squares inside the frame's corners), 0 none.
  int HitHandle(ViewPoint point) const;
  // A resize from the handle under `point`: the opposite corner stays and
  // the pressed one follows the pointer as a new frame's second corner.
  void BeginResize(ViewPoint point);
  // Ends a move: 31 (quietly) when the frame did not change, else Commit's result.
  int EndMove();
  // Ends a resize: a pointer that never left the dead zone puts the frame
  // back; the frame is put in order, then as EndMove.
  int EndResize();
  // Ends a new frame: 31 when it never changed, else Create's result.
  int FinishCreate(int mode, int page);
  // All four sides set and, unless `smallAllowed`, at least 40 pixels wide
  // or high.
  bool IsValid(bool smallAllowed = false) const;
  bool IsCreating() const { return drag_ == kBoxCreating; }
  bool IsMoving() const { return drag_ == kBoxMoving; }
  bool IsResizing() const { return drag_ == kBoxResizing; }
  // The rubber band of the drag shows (DrawDragFrame) or goes (EraseDragFrame).
  void DrawDragFrame() { bandShown_ = true; }
  void EraseDragFrame() { bandShown_ = false; }
  // Repaints the frame of what the box marks when it applies to the page
  // shown, with its labels (which may stand beyond it).
  void InvalidateFrame();
  // Whether the page (scroll coordinates) strictly holds `rect`.
  bool IsInsidePage(const ViewRect& rect) const;
  void ClampToPage(ViewRect* rect) const { clampRectToPage(Host().Model(), rect); }
  // The frame from two corners (scroll coordinates, in any order).
  void SetFrameFromPoints(ViewPoint first, ViewPoint second);
  // The frame in upright page space, in order (bottom below top).
  FPRect FramePageRect() const;
  // Where the labels of what the box marks were last drawn (client
  // coordinates; empty when none): that place is repainted with the frame.
  void SetLabelRect(const ViewRect& rect) { labelRect_ = rect; }
  const ViewRect& LabelRect() const { return labelRect_; }
  // The rubber band while a drag shows it (client coordinates), on the
  // page the drag began on.
  void DrawBand(GuideCanvas& canvas) const;

  const ViewRect& Frame() const { return frame_; }
  bool IsChanged() const { return changed_; }
  void SetChanged(bool changed) { changed_ = changed; }
  bool IsVisible() const { return visible_; }

 protected:
  ToolHost& Host() const { return *host_; }
  void SetFrame(const ViewRect& frame) { frame_ = frame; }
  void SetVisible(bool visible) { visible_ = visible; }
  int CurrentPage() const { return host_->Model().GetPageNumber(); }
  int PageCount() const { return host_->Model().GetPageCount(); }

 private:
  ToolHost* host_;
  bool visible_ = false;
  int drag_ = kBoxIdle;
  int savedDrag_ = kBoxIdle;
  bool changed_ = false;
  bool bandShown_ = false;
  int bandPage_ = -1;
  ViewRect frame_ = {-1, -1, -1, -1};
  ViewRect start_ = {-1, -1, -1, -1};
  ViewRect labelRect_ = {0, 0, 0, 0};
};
