#pragma once
// The object tracker: the outline with eight handles around the selected
// objects (and around the crop and place-page rectangles), in the upright
// space of the page shown. It tells which handle lies under the pointer and
// follows the pointer while the user moves, scales or rotates; its owner
// turns the final geometry into an edit. One selected object scales in its
// own axes, so a turned object keeps its shape. Points come in scroll
// coordinates; the tracker is drawn from its state on every paint.
#include <optional>

#include "edit/select/select_record.h"
#include "view/guide_drawing.h"
#include "view/tools/page_tool.h"
#include "view/tools/tool_host.h"

enum TrackerKind : int { kTrackIdle = 0, kTrackMoving = 1, kTrackScaling = 2, kTrackRotating = 3 };

class ObjectTracker {
 public:
  // The view, the document's selection (null for a rectangle of a tool),
  // the tracked box and quadrilateral (upright page space), the rotation
  // centre kept from the tracker before (or none; one given is kept for
  // the next tracker in turn) and, during a nudge, the quadrilateral from
  // before it.
  void Init(ToolHost* view, FPSelect* select, const FPRect& box, const FPQuad& quad,
            std::optional<FPPoint> centre, const FPQuad* quadBefore);
  // A plain rectangle of a tool: its corners make the quadrilateral.
  void InitFromRect(ToolHost* view, const FPRect& box, const FPQuad* quadBefore);
  void Reset();

  // 1 when the point lies on one of the handles (edges included); 0 when
  // there is none or the outline is empty.
  int HitAnyHandle(ViewPoint point) const;
  // The handle under the point, corners first (1, 2, 3, 4, then 5, 6, 8,
  // 7); 0 for none.
  int HitHandle(ViewPoint point) const;
  // The cursor of corner handle 1-4: 1 left of and above the outline's
  // left and top, 2 right and above, 3 left and below, 4 right and below.
  int CornerCursorKind(int handle) const;
  // The cursor of edge handle 5-8: 5 at or left of the left side; else 6
  // below the top reaching the right side, 7 below the top short of it, 8
  // at or above the top.
  int EdgeCursorKind(int handle) const;
  // The cursor kind of the handle under `point`, or of the handle being
  // dragged while scaling: the corner kinds 1-4, the edge kinds 5-8; 0
  // for none.
  int HandleCursorKind(ViewPoint point) const;
  // The outline differs from the one before the drag.
  bool HasChanged() const;

  // The outline, with the handles unless `duringDrag` (or a drag is on);
  // turned about the centre while a rotation has an angle; the centre's
  // marker while it is shown.
  void Draw(GuideCanvas& canvas, bool duringDrag) const;
  void DrawRotated(GuideCanvas& canvas) const;
  void ToggleCentreMarker() { centreShown_ = !centreShown_; }
  void SetCentreShown(bool shown) { centreShown_ = shown; }
  bool IsCentreShown() const { return centreShown_; }

  // A press: a handle starts scaling (2), a point on a selected object
  // moving (1); else 0. `page` is the point in upright page space.
  int ButtonDown(ViewPoint point, FPPoint page);
  // A point inside the quadrilateral starts moving: 1, else 0.
  int InsideQuad(ViewPoint point);
  // A handle starts scaling, else a point inside the quadrilateral moving;
  // 0 otherwise and for an empty outline.
  int ButtonDownOnRect(ViewPoint point);
  void StartMove(ViewPoint point);
  // The outline follows the pointer from where the move started.
  void MoveBy(ViewPoint point);
  // Offsets the outline by (dx, dy) points of the upright page (a nudge).
  void OffsetBy(float dx, float dy);
  void EndMove();
  void StartScale(int handle);
  void ScaleTo(ViewPoint point, bool proportional);
  void EndScale();
  void StartRotate(ViewPoint point);
  void RotateTo(ViewPoint point, bool snap);
  // The centre moves to where the rotation started.
  void SetCentre();
  void EndRotate();
  // The outline turned by the angle in use, in scroll coordinates.
  ViewRect RotatedBounds() const;
  // The centre when a rotation kept it (the flag then clears), else none.
  std::optional<FPPoint> TakeCentre();

  int GetKind() const { return kind_; }
  void SetKind(int kind) { kind_ = kind; }
  int GetHandle() const { return handle_; }
  const FPQuad& GetQuad() const { return quad_; }
  const FPQuad& GetQuadBefore() const { return quadBefore_; }
  void KeepQuadAsBefore() { quadBefore_ = quad_; }
  void RestoreQuadBefore() { quad_ = quadBefore_; }
  const FPRect& GetBox() const { return box_; }
  // The point a scale keeps (upright page space).
  FPPoint GetAnchor() const { return anchor_; }
  std::optional<FPPoint> GetCentre() const { return centre_; }
  // The rotation in radians, counter-clockwise: the snapped angle when the
  // last step snapped, else the pointer's.
  float AngleInUse() const { return snappedInUse_ ? snapped_ : angle_; }
  // The outline in scroll coordinates, in order.
  ViewRect Rect() const;

 private:
  ViewPoint ToScroll(FPPoint page) const;
  FPPoint ToPage(ViewPoint scroll) const;
  ViewRect HandleRect(int handle) const;
  ViewRect ScrollBounds(const FPQuad& quad) const;
  void DrawOutline(GuideCanvas& canvas, const FPQuad& quad) const;
  void DrawHandles(GuideCanvas& canvas) const;
  void DrawCentreMarker(GuideCanvas& canvas) const;
  // The space the scaling rules work in: one object's own (mapped into
  // the upright page), else the upright page; false for a singular one.
  bool TakeScaleSpace();

  ToolHost* view_ = nullptr;
  FPSelect* select_ = nullptr;
  int kind_ = kTrackIdle;
  int handle_ = 0;
  FPRect box_ = {};
  FPQuad quad_ = {}, quadBefore_ = {};
  bool empty_ = true;
  // Scaling: the rule space to the upright page and back, the box before
  // the drag in it, and the two working boxes.
  FPMatrix toUpright_ = {1, 0, 0, 1, 0, 0}, fromUpright_ = {1, 0, 0, 1, 0, 0};
  bool scalable_ = true;
  FPQuad ruleBefore_ = {}, freeQuad_ = {}, proportionalQuad_ = {};
  FPPoint anchor_ = {};
  FPPoint moveStart_ = {};
  // Rotating.
  bool snappedInUse_ = false;
  float angle_ = 0, snapped_ = 0;
  FPPoint rotateStart_ = {};
  std::optional<FPPoint> centre_;
  bool keepCentre_ = false;
  bool centreShown_ = false;
};

// The sizing arrow of a handle's cursor kind (ObjectTracker::HandleCursorKind),
// `none` for kind 0.
ToolCursor trackerCursor(int kind, ToolCursor none);
