#pragma once
// The renderer's output device for the view: receives the rasteriser's
// drawing (through the rotation glue of the toolkit) and draws it with the
// device-context calls of view/win_gdi.h into the picture it is attached
// to, at an origin offset. One device is current at a time; the C entry
// points forward to it and draw nothing without one.
#include <cstdint>
#include <memory>

struct RendStruct;

#include "core/geometry/geometry_types.h"
#include "doc/colour/colour_record.h"
#include "view/page_picture.h"
#include "view/win_gdi.h"

class WinDevice {
 public:
  WinDevice() = default;
  ~WinDevice();
  WinDevice(const WinDevice&) = delete;
  WinDevice& operator=(const WinDevice&) = delete;

  // Draws into `picture` from now on, window point (x, y) landing at
  // (x + originX, y + originY); becomes the current device (until it is
  // destroyed or another one is attached).
  void Attach(PagePicture* picture, int originX, int originY);
  // Puts the context's previous pen back and deletes the device's.
  void ReleasePen();
  // Selects a 1-pixel solid pen of `colour` (the pen in use is kept when
  // it has that colour); false when no pen can be made.
  bool SetPen(COLORREF colour);

  void DrawPixel(int x, int y, const FPColour* colour);
  // `length` pixels from (x, y) rightwards, or downwards when `vertical`.
  void DrawLine(int x, int y, int length, const FPColour* colour, bool vertical);
  // Columns left to right - 1 of rows top to bottom - 1.
  void FillRect(int left, int right, int top, int bottom, const FPColour* colour);
  // `count` 4-byte pixels (blue, green, red, spare) from (x, y) rightwards,
  // or downwards when `column`.
  void DrawImageLine(const uint8_t* bytes, int count, int x, int y, bool column);

  // A glyph composed apart: from BeginOffscreen to EndOffscreen the pixel,
  // line and rectangle writers draw into a `width` x `rows` picture whose
  // bottom-left pixel is at `position` (window coordinates), filled with a
  // key colour that differs from the glyph's (`colour` is the glyph colour
  // inverted: white key unless it is 0, then black); EndOffscreen copies
  // the picture's non-key pixels into the target. A size beyond any window
  // records error 16 and the pixels go straight to the target.
  void BeginOffscreen(uint32_t colour, FPPoint position, int rows, int width);
  void EndOffscreen();
  bool InOffscreen() const { return offscreenMode_; }
  // An anti-aliased glyph at `position` (its bottom-left pixel): `bitmap`
  // holds `width` bytes a row, top row first, 0 full ink to 0xFF none; each
  // inked pixel is `colour` blended with what the target holds there.
  void DrawGreyChar(FPPoint position, int rows, int width, const uint8_t* bitmap, PageRGB colour);

 private:
  // Where window point (x, y) lands: the glyph's bitmap while composing,
  // else the target at the origin offset.
  MemoryDC* TargetOf(int* x, int* y);

  MemoryDC* target_ = nullptr;
  const GdiPen* previousPen_ = nullptr;
  std::unique_ptr<GdiPen> pen_;
  std::unique_ptr<MemoryDC> offscreenDC_;
  std::unique_ptr<PagePicture> offscreenBitmap_;
  COLORREF penColour_ = CLR_INVALID;
  int originY_ = 0, originX_ = 0;
  MemoryDC* savedTarget_ = nullptr;
  PagePicture* savedBitmap_ = nullptr;
  COLORREF keyColour_ = 0;
  int glyphX_ = 0, glyphY_ = 0;
  int offscreenWidth_ = 0, offscreenHeight_ = 0;
  bool offscreenMode_ = false;
  MemoryDC attached_;
};

// Copies `bitmap` onto `target` with its top-left at (x, y), leaving the
// target's pixels where the bitmap holds `key`; false (error 32) when the
// work contexts cannot be made.
bool winTransparentBlt(MemoryDC* target, PagePicture* bitmap, int x, int y, COLORREF key);

// The colour value of a rasteriser colour: its first three components,
// truncated.
PageRGB winColourOf(const FPColour* colour);

// The glyph entries of the view's render request (the rasteriser passes
// band positions and inverted colours), forwarding to the current device for
// an unturned page: BeginOffscreen, EndOffscreen and DrawGreyChar.
void winBeginOffscreenCallback(RendStruct* context, const FPPoint* position, int rows, int width,
                               const FPColour* colour);
void winEndOffscreenCallback();
void winGreyCharCallback(RendStruct* context, const FPPoint* position, int rows, int width, const uint8_t* bitmap,
                         const FPColour* colour);

// Registers the device's entry points with the renderer; once, at start.
void winRegisterDevice();
