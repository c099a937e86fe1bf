#pragma once
// One text frame (galley) of the story being edited as the Text tool shows
// it: the outline of the galley's box with four edge handles and, for a
// galley that a new box may continue, a link handle, and for a galley
// whose text runs past its foot the overset mark (a boxed plus at its
// bottom right corner, in red); a press on an edge
// handle drags that edge (an oblique frame's edge moves parallel to itself)
// with guide lines along it and its size on the status bar. The tracker
// knows nothing of text: the tool gives it the galley's box and commits
// the dragged box itself. Drawn from its state on every paint.
#include <string>

#include "core/geometry/geometry_types.h"
#include "view/guide_drawing.h"
#include "view/tools/tool_host.h"

struct TextGalley;

// The galley a frame shows and its box (upright page space) when the frame
// was set.
struct GalleyRec {
  TextGalley* galley = nullptr;
  FPRect box{};
};

// A galley's box in the page's upright space, as the view shows it.
FPRect fpTLGetCharPageBox(const TextGalley* galley);

// Handle kinds: 0 none, 1 left, 2 right, 3 bottom, 4 top edge, 6 the link
// handle.
enum TextFrameHandle : int {
  kFrameNone = 0,
  kFrameLeft = 1,
  kFrameRight = 2,
  kFrameBottom = 3,
  kFrameTop = 4,
  kFrameLink = 6,
};

class TextFrameTracker {
 public:
  // The view (its geometry) and the galley; rectangles empty, idle.
  void Init(const ToolHost* view, const GalleyRec& galley);
  // The frame's window rectangle, the galley box it came from and its
  // quadrilateral (upright page space, bottom-left, top-left, top-right,
  // bottom-right); clears the linkable flag.
  void SetGeometry(const ViewRect& rect, const FPRect& box, const FPQuad& quad);
  // SetGeometry from a galley box: the box grown by 1 point, its window
  // rectangle grown by 1 pixel, the quadrilateral the grown box's corners.
  void SetGeometryFromBox(const FPRect& box);
  void SetLinkable(bool linkable) { linkable_ = linkable; }
  // The galley hides text below its foot: the frame shows the overset mark.
  void SetOverset(bool overset) { overset_ = overset; }
  bool Overset() const { return overset_; }

  // The handle at the window point (client pixels), bounds inclusive,
  // tested left, right, top, bottom, then link (only when linkable); 0 for
  // none or an empty frame.
  int HitTest(ViewPoint client) const;
  // Records the hit kind; an edge handle starts its drag. True for any hit.
  bool ButtonDown(ViewPoint client);
  void StartDrag(ViewPoint client, int kind);
  void EndDrag();
  // The frame rectangle differs from the one before the drag.
  bool HasChanged() const;
  // Moves the dragged edge to the point (client pixels).
  void DragTo(ViewPoint client);
  // The outline, the handles (not while dragging) and the guide lines of a
  // drag, in client pixels.
  void Draw(GuideCanvas& canvas) const;

  bool IsDragging() const { return state_ == kDragging; }
  int Kind() const { return kind_; }
  int HitKind() const { return hitKind_; }
  bool Linkable() const { return linkable_; }
  const GalleyRec& Galley() const { return galley_; }
  const ViewRect& Rect() const { return rect_; }
  const ViewRect& RectBefore() const { return rectBefore_; }
  const FPQuad& Quad() const { return quad_; }
  const FPQuad& QuadBefore() const { return quadBefore_; }
  // The handle rectangles: top, bottom, left, right edge, link, overset mark.
  const ViewRect& HandleRect(int slot) const { return handles_[slot]; }
  // The galley box the drag gives: the quadrilateral's bounds shrunk by
  // the point SetGeometryFromBox grew them by.
  FPRect DraggedBox() const;

 private:
  static constexpr int kDragging = 2;
  ViewPoint ToClient(FPPoint page) const;
  FPPoint ToPage(ViewPoint client) const;
  // Rectangle and handles from the quadrilateral.
  void Place();
  void DrawGuides(GuideCanvas& canvas) const;

  int state_ = 0;
  int kind_ = 0;
  bool linkable_ = false;
  bool overset_ = false;
  FPRect galleyBox_{};
  ViewRect rect_{};
  FPQuad quad_{};
  ViewRect rectBefore_{};
  FPQuad quadBefore_{};
  GalleyRec galley_;
  ViewRect handles_[6]{};
  int hitKind_ = 0;
  FPPoint dragStart_{};
  const ToolHost* view_ = nullptr;
};

// The quadrilateral with the edge `kind` (1-4) moved to the page point, as
// a drag does: an upright edge takes the point's x or y, an oblique one
// moves parallel to itself onto the point's projection.
void dragFrameEdge(FPQuad* quad, int kind, FPPoint point);

// The size readout of a drag: the top edge's length for a left or right
// edge, the left edge's for a top or bottom one, in ruler unit
// `unitIndex` ("2.00 in"); an unknown unit counts as inches.
std::string frameSizeText(const FPQuad& quad, int kind, int unitIndex);
