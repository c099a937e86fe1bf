#pragma once
// The ruler's rules without a window: what it takes from the page view on
// idle (page size, margins, indents, zoom, scroll), the scale and marks it
// paints, and the drag of an indent marker from the press to the indents
// handed back to the view. All places are in twips from the left margin;
// points are the ruler window's client pixels.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "shell/app_tables.h"
#include "view/ruler_markers.h"
#include "view/ruler_scale.h"

// The ruler window's borders and the height of its strip, in pixels.
constexpr int kRulerTopBorder = 4;
constexpr int kRulerBottomBorder = 6;
constexpr int kRulerStripHeight = 13;
constexpr int kRulerTabCount = 32;

// The indents of the edited paragraph as the view reports them: the
// record, whether the paragraph's own indents are known (else the first-
// line marker is hidden), and its tab stops.
struct RulerIndentReport {
  RulerIndents indents{};
  bool known = false;
  std::vector<int32_t> tabs;
};

// What the ruler asks the view on each idle pass.
struct RulerViewState {
  int unit = 0;                  // the "Ruler Units" index
  int32_t pageWidth = 0;         // twips
  int32_t pageHeight = 0;
  int32_t leftMargin = 0;        // twips from the page's left to the edited frame's
  int32_t rightMargin = 0;       // from the frame's right to the page's right
  RulerIndentReport indents;
  float zoom = 1;
  int pageOffset = 0;            // the view's left edge in the ruler's pixels
  float centring = 0;            // the view's horizontal centring margin
  int scroll = 0;                // the view's horizontal scroll position
};

// Which indent marker was dragged, as the view is told.
constexpr int kRulerFirstLineMarker = 0;
constexpr int kRulerLeftMarker = 1;
constexpr int kRulerRightMarker = 2;

// An indent marker let go: the indents from the markers, which one was
// dragged (kRuler*Marker).
struct RulerDrop {
  RulerIndents indents;
  std::vector<int32_t> tabs;
  int marker;
};

// One mark of the scale in client pixels.
struct RulerMark {
  int x;
  int height;  // 2 small, 5 medium, 0 labelled
  int label;   // -1 for none
};

// What a paint draws, in client pixels.
struct RulerPaint {
  enum Strip { kWindow, kLavender, kFace };
  int stripLeft, stripRight;  // the usable width between the margins
  Strip strip;
  int scaleRow;  // the row the ticks and labels centre on
  std::vector<RulerMark> marks;
  std::vector<int> defaultTabs;  // x of the 2-pixel default tab marks
};

class RulerBarModel {
 public:
  RulerBarModel();
  RulerBarModel(const RulerBarModel&) = delete;
  RulerBarModel& operator=(const RulerBarModel&) = delete;

  // The idle update: takes what changed; true when the ruler must be
  // repainted. Nothing while a marker is dragged.
  bool OnUpdateCmdUI(const RulerViewState& view);
  // A press: true when it took a marker (the window captures the mouse).
  bool ButtonDown(ViewPoint point);
  // A move while captured: true when the dragged marker moved.
  bool MouseMove(ViewPoint point);
  // The release: the indents for the view, none when nothing was dragged.
  std::optional<RulerDrop> ButtonUp(ViewPoint point);
  // The x of the guide line through the view while a marker is dragged,
  // in the ruler's pixels; none otherwise.
  std::optional<int> GuideX() const;
  bool Dragging() const { return dragged_ != nullptr; }

  RulerPaint Paint(bool enabled) const;
  // The markers to draw: the left indent (its box only while the first-
  // line marker shows), the first line, the right indent, the tabs.
  void DrawMarkers(RulerPainter& dc) const;

  int Height() const { return kRulerTopBorder + kRulerStripHeight + kRulerBottomBorder; }
  const RulerMeasure& Measure() const { return *measure_; }
  const RulerMapping& Mapping() const { return mapping_; }
  const RulerDoubleMarker& LeftMarker() const { return left_; }
  const RulerMarker& FirstLineMarker() const { return first_; }
  const RulerMarker& RightMarker() const { return right_; }
  bool ShowsFirstLine() const { return showFirstLine_; }

 private:
  int32_t UsableWidth() const { return pageWidth_ - leftMargin_ - rightMargin_; }
  bool Inside(ViewPoint point) const;

  const RulerMeasure* measure_;
  int unit_ = -2;
  int32_t pageWidth_ = 0;
  int32_t pageHeight_ = 0;
  int32_t leftMargin_ = 0;
  int32_t rightMargin_ = 0;
  float zoom_ = 1;
  int zeroPoint_ = 0;
  int scroll_ = 0;
  RulerMapping mapping_;
  RulerDoubleMarker left_;
  RulerMarker first_;
  RulerMarker right_;
  std::array<RulerTabMarker, kRulerTabCount> tabs_;
  RulerMarker* dragged_ = nullptr;
  bool showFirstLine_ = true;
  bool known_ = false;
};
