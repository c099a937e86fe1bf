#pragma once
// The renderer's output device for the view: receives the rasteriser's
// drawing (through the rotation glue of the toolkit) and draws it into the
// picture it is attached to, at an origin offset. One device is current at a
// time; the C entry points forward to it and draw nothing without one.
#include <cstdint>

#include "doc/colour/colour_record.h"
#include "view/page_picture.h"

class WinDevice {
 public:
  WinDevice() = default;
  ~WinDevice();
  WinDevice(const WinDevice&) = delete;
  WinDevice& operator=(const WinDevice&) = delete;

  // Draws into `picture` from now on, window point (x, y) landing at
  // (x + originX, y + originY); becomes the current device.
  void Attach(PagePicture* picture, int originX, int originY);
  // The device stops being current (the picture is the caller's).
  void ReleasePen();

  void DrawPixel(int x, int y, const FPColour* colour);
  // `length` pixels from (x, y) rightwards, or downwards when `vertical`.
  void DrawLine(int x, int y, int length, const FPColour* colour, bool vertical);
  // Columns left to right - 1 of rows top to bottom - 1.
  void FillRect(int left, int right, int top, int bottom, const FPColour* colour);
  // `count` 4-byte pixels (blue, green, red, spare) from (x, y) rightwards,
  // or downwards when `column`.
  void DrawImageLine(const uint8_t* bytes, int count, int x, int y, bool column);

 private:
  PagePicture* picture_ = nullptr;
  int originX_ = 0, originY_ = 0;
};

// The colour value of a rasteriser colour: its first three components,
// truncated.
PageRGB winColourOf(const FPColour* colour);

// Registers the device's entry points with the renderer; once, at start.
void winRegisterDevice();
