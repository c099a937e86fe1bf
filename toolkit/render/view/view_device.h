#pragma once
// Rendering a page for a window: the render entry whose output goes to the
// view's device callbacks instead of a file, and the callbacks that turn the
// rasteriser's band coordinates into window coordinates for each page
// rotation. The window's own drawing functions are the application's: it
// registers them here (the toolkit never calls the application by name).
#include <cstdint>

#include "render/context/render_request.h"

// The window device's drawing entries, in window coordinates (x to the
// right, y down from the top of the rendered area). Colours carry components
// 0..255; image pixels are 4 bytes each, blue, green, red and a spare byte.
struct ViewDeviceOps {
  void (*pixel)(int x, int y, const FPColour* colour);
  // `length` pixels from (x, y) to the right, or downwards.
  void (*hLine)(int x, int y, int length, const FPColour* colour);
  void (*vLine)(int x, int y, int length, const FPColour* colour);
  // Columns left to right - 1 of rows top to bottom - 1.
  void (*fillRect)(int left, int right, int top, int bottom, const FPColour* colour);
  // `count` pixels from (x, y) to the right, or downwards.
  void (*imageRow)(const uint8_t* bytes, int count, int x, int y);
  void (*imageColumn)(const uint8_t* bytes, int count, int x, int y);
};

// Registers the window device's entries (null: none; the callbacks then
// draw nothing).
void ripSetViewDevice(const ViewDeviceOps* ops);

// Fills the request's callbacks for the page rotation (0 to 3 quarter turns
// clockwise): pixel, span, rectangle and row bytes, each mapping band
// coordinates of the unturned render (its output width W and height H, the
// band's first row F) onto the turned window. Any other rotation leaves
// every drawing callback empty. Returns the request.
RenderRequest* ripFillDeviceCallbacks(RenderRequest* request, int rotation);

// Renders the request's area of its page at its zoom (pixels per point,
// when above 0; else the device size sets the scale) into an output of the
// request's device width and height, band by band within the memory
// budget. Each finished band is drawn exactly as a file render of the same
// area and scale draws it (text, images, transparency) and handed row by row
// to the request's row-bytes callback. 0 or the error code: error 19 "zero
// height or width of output" for an empty output (nothing drawn), 27 while
// another render runs, the page's parse error with "An error occured when
// parsing the page, the page may not display correctly".
int ripRenderToDevice(const RenderRequest* request);

// The page view's entries: the two above under the names the view calls.
RenderRequest* fpRenderSetDeviceCallbacks(RenderRequest* request, int rotation);
int fpRenderPage(const RenderRequest* request);
