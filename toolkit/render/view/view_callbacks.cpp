// The rotation glue between the rasteriser's bands and the window device.
#include <algorithm>
#include <cstring>
#include <vector>

#include "render/context/rend_struct.h"
#include "render/view/view_device.h"

namespace {

const ViewDeviceOps* gDevice = nullptr;

struct WindowPoint {
  int x, y;
};

// Where band pixel (x, y) of band row F lands in the window, for an
// unturned output W wide and H high.
template <int kRotation>
WindowPoint toWindow(const RendStruct* context, int x, int y) {
  const int w = context->outWidth, h = context->outHeight, f = context->firstRow;
  switch (kRotation) {
    case 1: return {h - y - f - 1, x};
    case 2: return {w - x - 1, h - f - y - 1};
    case 3: return {y + f, w - x - 1};
    default: return {x, y + f};
  }
}

// A run along a band row turns into a window column for quarter turns, and
// runs backwards for half and three-quarter turns: its window start is the
// image of its last pixel then.
constexpr bool kRunIsColumn[4] = {false, true, false, true};
constexpr bool kRunReversed[4] = {false, false, true, true};

template <int kRotation>
WindowPoint runStart(const RendStruct* context, int x, int y, int count) {
  return toWindow<kRotation>(context, kRunReversed[kRotation] ? x + count - 1 : x, y);
}

template <int kRotation>
void pixelCallback(RendStruct* context, int x, int y, const FPColour* colour) {
  if (!gDevice) return;
  const WindowPoint p = toWindow<kRotation>(context, x, y);
  gDevice->pixel(p.x, p.y, colour);
}

template <int kRotation>
void spanCallback(RendStruct* context, int x, int y, int count, const FPColour* colour) {
  if (!gDevice || count <= 0) return;
  const WindowPoint p = runStart<kRotation>(context, x, y, count);
  (kRunIsColumn[kRotation] ? gDevice->vLine : gDevice->hLine)(p.x, p.y, count, colour);
}

// Columns x0 to x1 - 1 of rows y0 to y1 - 1 (an empty range still covers its
// one pixel): the window rectangle spanned by the images of the corners.
template <int kRotation>
void rectCallback(RendStruct* context, int x0, int x1, int y0, int y1, const FPColour* colour) {
  if (!gDevice) return;
  const int lastX = std::max(x0, x1 - 1), lastY = std::max(y0, y1 - 1);
  const WindowPoint a = toWindow<kRotation>(context, x0, y0);
  const WindowPoint b = toWindow<kRotation>(context, lastX, lastY);
  gDevice->fillRect(std::min(a.x, b.x), std::max(a.x, b.x) + 1, std::min(a.y, b.y), std::max(a.y, b.y) + 1, colour);
}

template <int kRotation>
void rowBytesCallback(RendStruct* context, const uint8_t* bytes, int count, int x, int y) {
  if (!gDevice || count <= 0) return;
  const WindowPoint p = runStart<kRotation>(context, x, y, count);
  const auto draw = kRunIsColumn[kRotation] ? gDevice->imageColumn : gDevice->imageRow;
  if (!kRunReversed[kRotation]) {
    draw(bytes, count, p.x, p.y);
    return;
  }
  std::vector<uint8_t> reversed(static_cast<std::size_t>(count) * 4);
  for (int i = 0; i < count; ++i) std::memcpy(&reversed[std::size_t(i) * 4], bytes + std::size_t(count - 1 - i) * 4, 4);
  draw(reversed.data(), count, p.x, p.y);
}

template <int kRotation>
void fillFor(RenderDeviceCallbacks* out) {
  out->pixel = pixelCallback<kRotation>;
  out->span = spanCallback<kRotation>;
  out->rect = rectCallback<kRotation>;
  out->rowBytes = rowBytesCallback<kRotation>;
}

}  // namespace

void ripSetViewDevice(const ViewDeviceOps* ops) { gDevice = ops; }

RenderRequest* ripFillDeviceCallbacks(RenderRequest* request, int rotation) {
  request->callbacks = RenderDeviceCallbacks{};
  switch (rotation) {
    case 0: fillFor<0>(&request->callbacks); break;
    case 1: fillFor<1>(&request->callbacks); break;
    case 2: fillFor<2>(&request->callbacks); break;
    case 3: fillFor<3>(&request->callbacks); break;
    default: break;
  }
  return request;
}

RenderRequest* fpRenderSetDeviceCallbacks(RenderRequest* request, int rotation) {
  return ripFillDeviceCallbacks(request, rotation);
}

int fpRenderPage(const RenderRequest* request) { return ripRenderToDevice(request); }
