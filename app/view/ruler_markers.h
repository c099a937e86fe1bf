#pragma once
// The markers of the ruler: a marker stands at a place in twips (from the
// ruler's zero point, the left margin) and is drawn as a small picture
// anchored there; the two-part left-indent marker drags either its lower
// part alone or, by its box, the first-line marker with it; a tab marker
// at 0 stands for no tab. Hit tests and drawing are in the ruler's client
// pixels, through the owner's mapping of twips to pixels.
#include <cstdint>

#include "view/page_view_model.h"

// Where twips fall on the ruler: x = origin + twips in pixels at the zoom,
// the origin being the zero point less the horizontal scroll position.
struct RulerMapping {
  float zoom = 1;
  int origin = 0;
  int XOfTwips(int64_t twips) const;
  int64_t TwipsOfX(int x) const;
};

// Anchorings: centred on the place, left edge at it, else right edge at it.
constexpr int kMarkerCentred = 6;
constexpr int kMarkerLeftEdge = 0;
constexpr int kMarkerRightEdge = 1;

// The pictures of the markers (their masks are the picture's id + 1).
constexpr int kMarkerLeftBox = 726;
constexpr int kMarkerIndent = 728;
constexpr int kMarkerFirstLine = 730;
constexpr int kMarkerTab = 732;

// What draws a marker's picture: the window layer, or a test.
class RulerPainter {
 public:
  virtual ~RulerPainter() = default;
  virtual void DrawMarkerImage(int image, const ViewRect& at) = 0;
};

class RulerMarker {
 public:
  RulerMarker(int image, int width, int height) : image_(image), width_(width), height_(height) {}
  virtual ~RulerMarker() = default;
  virtual bool HitTest(ViewPoint point);
  virtual void Draw(RulerPainter& dc) const;
  virtual void SetPosition(int32_t twips) { position_ = twips; }
  // The place held to the range; `inside` is whether the pointer lies in
  // the ruler's strip (a tab marker leaves the ruler outside it).
  virtual void SetPositionClamped(int32_t twips, bool inside);
  virtual void SetY(int y) { y_ = y; }
  virtual void SetAnchoring(int anchoring) { anchoring_ = anchoring; }
  virtual void SetOwner(const RulerMapping* owner) { owner_ = owner; }
  virtual void SetRange(int32_t minimum, int32_t maximum);

  int32_t Position() const { return position_; }
  int32_t Minimum() const { return minimum_; }
  int32_t Maximum() const { return maximum_; }
  // The picture's rectangle in the ruler's client pixels.
  ViewRect Bounds() const;
  int Image() const { return image_; }
  bool Tracking() const { return tracking_; }
  void SetTracking(bool on) { tracking_ = on; }

 protected:
  int32_t Clamp(int32_t twips) const;

  int image_;
  int width_;
  int height_;
  int y_ = 0;
  int32_t position_ = 0;
  int anchoring_ = kMarkerCentred;
  bool tracking_ = false;
  const RulerMapping* owner_ = nullptr;
  int32_t minimum_ = INT32_MIN / 2;
  int32_t maximum_ = INT32_MAX / 2;
};

// The left-indent marker: its box (the "top" picture, drawn under the
// lower part) moves the linked first-line marker by the same distance.
class RulerDoubleMarker final : public RulerMarker {
 public:
  RulerDoubleMarker(int topImage, int lowerImage, int width, int height);
  void Link(RulerMarker* linked) { linked_ = linked; }
  void SetLinked(bool linked) { linkedOn_ = linked; }
  bool HitTest(ViewPoint point) override;
  void Draw(RulerPainter& dc) const override { DrawBoth(dc, true); }
  // The lower part, and the box under it when `drawTop`.
  void DrawBoth(RulerPainter& dc, bool drawTop) const;
  void SetPosition(int32_t twips) override;
  void SetPositionClamped(int32_t twips, bool inside) override;
  void SetY(int y) override;
  void SetAnchoring(int anchoring) override;
  void SetOwner(const RulerMapping* owner) override;
  void SetRange(int32_t minimum, int32_t maximum) override;
  // Whether the last hit took the box.
  bool TopHit() const { return topHit_; }

 private:
  RulerMarker lower_;
  RulerMarker* linked_ = nullptr;
  bool linkedOn_ = true;
  bool topHit_ = false;
};

// A tab stop: no picture of its own size rules; at 0 it is not there.
class RulerTabMarker final : public RulerMarker {
 public:
  RulerTabMarker() : RulerMarker(kMarkerTab, kTabWidth, kTabHeight) {}
  bool HitTest(ViewPoint point) override { return position_ != 0 && RulerMarker::HitTest(point); }
  void Draw(RulerPainter& dc) const override {
    if (position_ != 0) RulerMarker::Draw(dc);
  }
  void SetPositionClamped(int32_t twips, bool inside) override;

  static constexpr int kTabWidth = 7;
  static constexpr int kTabHeight = 5;
};
