#pragma once
// The page view's rules without a window: which page is shown, at what zoom
// and fit mode, the scroll sizes and position, the centring margins, page
// moves and scroll steps across pages, and the conversions between page,
// scroll, view and client coordinates. The window class keeps one and
// repaints and moves its scroll bars after each change.
#include <functional>

#include "core/geometry/geometry_types.h"

// Fit modes.
enum ViewFitMode : int { kFitActualSize = 0, kFitInWindow = 1, kFitWidth = 2, kFitExplicit = 3 };

// Scroll steps.
enum ViewScrollStep : int {
  kStepLineUp = 0,
  kStepLineDown = 1,
  kStepPageUp = 2,
  kStepPageDown = 3,
  kStepTop = 6,
  kStepBottom = 7,
};

constexpr float kMinZoom = 0.0833f;
constexpr float kMaxZoom = 32.0f;

struct ViewPoint {
  float x, y;
};

// Integer rectangle, right and bottom exclusive (y down).
struct ViewRect {
  int left, top, right, bottom;
  bool empty() const { return right <= left || bottom <= top; }
};

ViewRect intersectRects(const ViewRect& a, const ViewRect& b);

// True when a page of w x h fitted into a client area of cw x ch is limited
// by the width (its height then leaves room).
bool aspectFitsWidth(float cw, float ch, float w, float h);

class PageViewModel {
 public:
  // The upright crop box of page `index` (from 0).
  using PageBoxes = std::function<FPRect(int index)>;

  PageViewModel() = default;
  // A document of `pageCount` pages; shows none until LoadPage.
  void SetDocument(int pageCount, PageBoxes boxes);
  void SetClientSize(int width, int height);

  // Makes page `index` current; false (nothing changed) out of range.
  bool LoadPage(int index);
  bool HasPage() const { return page_ >= 0; }
  int GetPageNumber() const { return page_; }
  int GetPageCount() const { return pageCount_; }

  // Page moves keeping zoom and fit mode, scrolled to the top left; false
  // when nothing changed (out of range, already there).
  bool GoToPage(int number);  // from 1
  bool GoToFirstPage();
  bool GoToPreviousPage();
  bool GoToNextPage();
  bool GoToLastPage();

  float GetZoom() const { return zoom_; }
  int GetFitMode() const { return fitMode_; }
  // Clamps the zoom to [0.0833, 32]; applies it when the mode differs or the
  // zoom moves by 0.0001 or more.
  void SetZoom(float zoom, int mode, const ViewPoint* anchor = nullptr);
  void ApplyZoom(float zoom, int mode, const ViewPoint* anchor);
  // Zoom by 1.5 (or 2/3) up to the limits, never landing on one; false when
  // nothing changed.
  bool ZoomIn(const ViewPoint* anchor = nullptr);
  bool ZoomOut(const ViewPoint* anchor = nullptr);
  // Zoom In (or Out) keeping the page point under `client` (client
  // coordinates) there, as far as the scroll range allows; false when
  // nothing changed.
  bool ZoomAbout(bool in, ViewPoint client);
  void FitInWindow();
  void FitWidth(const ViewPoint* anchor = nullptr);
  void ZoomAt(float zoom, const ViewPoint* anchor = nullptr);

  // Page and window sizes in pixels; scroll sizes follow.
  void UpdateScrollSizes();
  int PixelWidth() const { return pixelWidth_; }
  int PixelHeight() const { return pixelHeight_; }
  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }
  int TotalWidth() const { return totalWidth_; }
  int TotalHeight() const { return totalHeight_; }
  int ScrollX() const { return scrollX_; }
  int ScrollY() const { return scrollY_; }
  int ScrollLimitX() const;
  int ScrollLimitY() const;
  // Scrolls there, each coordinate clamped to [0, limit].
  void ScrollToPosition(int x, int y);
  // Scrolls by the distance (clamped); false when nothing moved.
  bool ScrollBy(int dx, int dy);
  // One step (ViewScrollStep); line and page steps cross into the next or
  // previous page at the ends. 1, or 0 for an unknown kind.
  int ScrollStep(int kind);

  // The upright crop box of the current page (zeros without one), its width
  // and height in points.
  FPRect GetPageBox() const { return box_; }
  float GetPageWidth() const { return box_.right - box_.left; }
  float GetPageHeight() const { return box_.top - box_.bottom; }

  // Centring margins of the page in the client area.
  ViewPoint GetMargins() const;
  // The whole-pixel margins and page rectangle (view coordinates) of a paint.
  struct PaintFrame {
    int marginX, marginY;
    ViewRect page;
  };
  PaintFrame GetPaintFrame() const;

  // Conversions (page space is the upright crop box's, y up).
  ViewPoint PagePointToScroll(ViewPoint page) const;
  ViewPoint ScrollPointToPage(ViewPoint scroll) const;
  FPRect ScrollRectToPage(const ViewRect& scroll) const;
  FPRect ViewRectToPage(const ViewRect& view) const;  // margins of the paint
  ViewRect PageRectToScroll(const FPRect& page, bool margins) const;
  ViewPoint ClientToScroll(ViewPoint client) const;
  ViewPoint ScrollToClient(ViewPoint scroll) const;
  // The conversions the tools use (page_view_geometry.cpp). Those taking
  // the paint's margins use GetPaintFrame's whole pixels.
  ViewPoint PagePointToScroll(ViewPoint page, bool margins) const;
  ViewPoint PagePointToView(ViewPoint page) const;
  ViewPoint ScrollPointToView(ViewPoint scroll) const;
  ViewRect ScrollRectToView(const ViewRect& scroll) const;
  ViewRect ScrollToClientRect(const ViewRect& scroll) const;  // margins of the paint
  ViewRect ClientToScrollRect(const ViewRect& client) const;
  // The four corners of `quad` (page space) in scroll coordinates.
  void PageQuadToScroll(const FPQuad& quad, ViewPoint out[4]) const;
  // `quad` moved by the paint's margins.
  FPQuad OffsetQuadByMargins(const FPQuad& quad) const;
  // Zooms so that `page` (upright page space) fills the window in its
  // longer direction, centred on it; the zoom clamped to [0.0833, 32].
  void ZoomToPageRect(const FPRect& page);

 private:
  void ShowPage(int index);

  int pageCount_ = 0;
  PageBoxes boxes_;
  int page_ = -1;
  FPRect box_ = {};
  float zoom_ = 2.0f;
  int fitMode_ = kFitExplicit;
  int clientWidth_ = 0, clientHeight_ = 0;
  int pixelWidth_ = 0, pixelHeight_ = 0;
  int lineWidth_ = 0, lineHeight_ = 0;
  int totalWidth_ = 0, totalHeight_ = 0;
  int scrollX_ = 0, scrollY_ = 0;
};
