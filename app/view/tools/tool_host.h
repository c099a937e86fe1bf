#pragma once
// What the page view's mouse tools need of the view: its geometry (the
// pointer comes in scroll coordinates), the page shown, the drawing
// attributes, the pointer capture, the clock, and the repaint and
// modified marks after an edit. The window class and the tests implement it.
#include <cstdint>
#include <string>

#include "edit/arrange/select_arrange.h"
#include "view/page_view_model.h"

class ToolHost {
 public:
  virtual ~ToolHost() = default;
  virtual const PageViewModel& Model() const = 0;
  // The page shown (the view's reference), or null.
  virtual FPPage* CurrentPage() const = 0;
  // Line width and colours of new shapes.
  virtual ShapeTool GetDrawAttributes() const = 0;
  virtual void BeginDragCapture() = 0;
  virtual void EndDragCapture() = 0;
  virtual void SetModified() = 0;
  // Repaints `rect` (client coordinates).
  virtual void InvalidateClient(const ViewRect& rect) = 0;
  // Milliseconds of a steady clock.
  virtual int64_t NowMs() const = 0;
  // The Crop Pages dialog, with a rectangle (upright page space) or none.
  virtual void ShowCropDialogRect(const FPRect* rect) = 0;
  // The size in pixels of a frame's label as the window writes it; a
  // generous guess where no window measures it.
  virtual void MeasureLabel(const std::string& text, int* width, int* height) const {
    *width = 8 * static_cast<int>(text.size());
    *height = 16;
  }
};

// The key flags of a mouse message that hold Shift and Control.
constexpr int kToolShiftFlag = 4;
constexpr int kToolControlFlag = 8;

// Directions of AutoScroll.
enum ToolScrollDirection : int { kScrollLeft = 0, kScrollRight = 1, kScrollUp = 2, kScrollDown = 3 };

// Pointer (scroll coordinates) to upright page space.
FPPoint toolPagePoint(const ToolHost& host, ViewPoint scroll);
// An upright page rectangle in client coordinates, in order.
ViewRect toolClientRect(const ToolHost& host, const FPRect& page);
// The client area inset by one pixel, in upright page space.
FPRect toolVisiblePageRect(const ToolHost& host);
// Repaints an upright page rectangle grown by 8 points, then 12 pixels.
void toolInvalidateAround(ToolHost& host, const FPRect& page);
// The client point moved onto the window's edge in `direction`.
ViewPoint toolClientEdgePoint(const ToolHost& host, ViewPoint client, int direction);
// `corner` moved to the visible edge in `direction`: true when it moved.
bool toolFollowEdge(const ToolHost& host, int direction, FPPoint* corner);
