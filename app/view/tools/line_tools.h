#pragma once
// The line, freehand and connected-lines tools. The line tool drags one
// segment (45 degrees with Shift, or level or upright when one direction
// is over four times the other); the freehand tool samples the pointer at
// most every 30 ms into a polygon; the connected-lines tool adds a vertex
// on each press, shows the shape so far as a preview object on the page,
// and closes it when the last vertex lies within 5 pixels of the first.
// Each new object is one undo step in the drawing attributes.
#include <vector>

#include "doc/content/vis_obj.h"
#include "view/guide_drawing.h"
#include "view/tools/tool_host.h"

class VantaLineObj {
 public:
  explicit VantaLineObj(ToolHost* host) : host_(host) {}
  VantaLineObj(const VantaLineObj&) = delete;
  VantaLineObj& operator=(const VantaLineObj&) = delete;

  void Start(ViewPoint point);
  void Track(int flags, ViewPoint point);
  void AutoScroll(int direction);
  void Redraw(GuideCanvas& canvas) const;
  // The new line (a click makes one of zero length), or null.
  VisObj* Finish();

  FPPoint StartPoint() const { return start_; }
  FPPoint EndPoint() const { return end_; }

 protected:
  ToolHost* host_;
  bool done_ = false;
  bool shift_ = false;
  FPPoint start_ = {}, end_ = {};
};

// The end of a line from `start` toward `pointer` with Shift held.
FPPoint snappedLineEnd(FPPoint start, FPPoint pointer);

class VantaPencilObj {
 public:
  explicit VantaPencilObj(ToolHost* host) : host_(host) {}
  VantaPencilObj(const VantaPencilObj&) = delete;
  VantaPencilObj& operator=(const VantaPencilObj&) = delete;

  void Start(ViewPoint point);
  void Track(int flags, ViewPoint point);
  void AutoScroll(int direction);
  void Redraw(GuideCanvas& canvas) const;
  VisObj* Finish();

  // The samples so far, upright page space.
  const std::vector<FPPoint>& Points() const { return points_; }

 private:
  void Sample(FPPoint next);

  ToolHost* host_;
  bool done_ = false;
  FPPoint current_ = {};
  std::vector<FPPoint> points_;
  int64_t lastSample_ = 0;
};

class VantaPenObj : public VantaLineObj {
 public:
  explicit VantaPenObj(ToolHost* host) : VantaLineObj(host), tool_(host->GetDrawAttributes()) {}
  ~VantaPenObj();

  // The first vertex.
  void Start(ViewPoint point);
  // Each later press: the band's end becomes a vertex.
  void AddVertex(ViewPoint point);
  // The shape (closed when its ends meet within 5 pixels), or null.
  VisObj* Finish();
  // The pen is cancelled: the preview leaves the page.
  void RemovePreview();

  const std::vector<FPPoint>& Vertices() const { return vertices_; }
  VisObj* Preview() const { return preview_; }

 private:
  // The vertices in the page's own space.
  std::vector<FPPoint> PagePoints(FPPage* page) const;

  ShapeTool tool_;
  std::vector<FPPoint> vertices_;
  VisObj* preview_ = nullptr;
  FPRect previewBox_ = {};
};
