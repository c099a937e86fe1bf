#include "view/win_device.h"

#include "render/view/view_device.h"

namespace {

WinDevice* gCurrent = nullptr;

uint8_t truncComponent(float value) {
  if (!(value > 0)) return 0;
  return value >= 255 ? 255 : static_cast<uint8_t>(value);
}

void winPixelCallback(int x, int y, const FPColour* colour) {
  if (gCurrent) gCurrent->DrawPixel(x, y, colour);
}

void winHLineCallback(int x, int y, int length, const FPColour* colour) {
  if (gCurrent) gCurrent->DrawLine(x, y, length, colour, false);
}

void winVLineCallback(int x, int y, int length, const FPColour* colour) {
  if (gCurrent) gCurrent->DrawLine(x, y, length, colour, true);
}

void winFillRectCallback(int left, int right, int top, int bottom, const FPColour* colour) {
  if (gCurrent) gCurrent->FillRect(left, right, top, bottom, colour);
}

void winImageRowCallback(const uint8_t* bytes, int count, int x, int y) {
  if (gCurrent) gCurrent->DrawImageLine(bytes, count, x, y, false);
}

void winImageColumnCallback(const uint8_t* bytes, int count, int x, int y) {
  if (gCurrent) gCurrent->DrawImageLine(bytes, count, x, y, true);
}

const ViewDeviceOps kWinDeviceOps = {winPixelCallback,    winHLineCallback,       winVLineCallback,
                                     winFillRectCallback, winImageRowCallback, winImageColumnCallback};

}  // namespace

PageRGB winColourOf(const FPColour* colour) {
  return {truncComponent(colour->comps[0]), truncComponent(colour->comps[1]), truncComponent(colour->comps[2])};
}

void winRegisterDevice() { ripSetViewDevice(&kWinDeviceOps); }

WinDevice::~WinDevice() { ReleasePen(); }

void WinDevice::Attach(PagePicture* picture, int originX, int originY) {
  picture_ = picture;
  originX_ = originX;
  originY_ = originY;
  gCurrent = this;
}

void WinDevice::ReleasePen() {
  if (gCurrent == this) gCurrent = nullptr;
}

void WinDevice::DrawPixel(int x, int y, const FPColour* colour) {
  if (picture_) picture_->set(x + originX_, y + originY_, winColourOf(colour));
}

void WinDevice::DrawLine(int x, int y, int length, const FPColour* colour, bool vertical) {
  if (!picture_ || length <= 0) return;
  const int left = x + originX_, top = y + originY_;
  picture_->fill(vertical ? ViewRect{left, top, left + 1, top + length} : ViewRect{left, top, left + length, top + 1},
                 winColourOf(colour));
}

void WinDevice::FillRect(int left, int right, int top, int bottom, const FPColour* colour) {
  if (!picture_) return;
  picture_->fill({left + originX_, top + originY_, right + originX_, bottom + originY_}, winColourOf(colour));
}

void WinDevice::DrawImageLine(const uint8_t* bytes, int count, int x, int y, bool column) {
  if (!picture_) return;
  for (int i = 0; i < count; ++i) {
    const uint8_t* p = bytes + std::size_t(i) * 4;
    const int px = x + originX_ + (column ? 0 : i), py = y + originY_ + (column ? i : 0);
    picture_->set(px, py, {p[2], p[1], p[0]});
  }
}
