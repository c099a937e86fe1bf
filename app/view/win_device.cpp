#include "view/win_device.h"

#include <cmath>

#include "core/base/error_status.h"
#include "render/context/rend_struct.h"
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

// No glyph is larger than this many pixels a side.
constexpr int kMaxGlyphSide = 1 << 14;

int glyphCorner(float value) {
  const double v = std::trunc(double{value} + 0.5);
  return v < -1e9 ? -1000000000 : v > 1e9 ? 1000000000 : static_cast<int>(v);
}

uint8_t blend(uint8_t ink, uint8_t background, uint8_t coverage) {
  return static_cast<uint8_t>(std::trunc(ink + coverage / 255.0 * (background - ink) + 0.5));
}

uint32_t colourValue(PageRGB c) { return uint32_t{c.r} | uint32_t{c.g} << 8 | uint32_t{c.b} << 16; }

// The band's position in window coordinates of an unturned render.
FPPoint windowPosition(const RendStruct* context, const FPPoint* position) {
  return {position->x, position->y + static_cast<float>(context->firstRow)};
}

const ViewDeviceOps kWinDeviceOps = {winPixelCallback,    winHLineCallback,       winVLineCallback,
                                     winFillRectCallback, winImageRowCallback, winImageColumnCallback};

}  // namespace

PageRGB winColourOf(const FPColour* colour) {
  return {truncComponent(colour->comps[0]), truncComponent(colour->comps[1]), truncComponent(colour->comps[2])};
}

void winBeginOffscreenCallback(RendStruct* context, const FPPoint* position, int rows, int width,
                               const FPColour* colour) {
  if (gCurrent) gCurrent->BeginOffscreen(colourValue(winColourOf(colour)), windowPosition(context, position), rows, width);
}

void winEndOffscreenCallback() {
  if (gCurrent) gCurrent->EndOffscreen();
}

void winGreyCharCallback(RendStruct* context, const FPPoint* position, int rows, int width, const uint8_t* bitmap,
                         const FPColour* colour) {
  if (!gCurrent) return;
  // The rasteriser hands the colour inverted; the glyph is drawn in its own.
  const PageRGB inverted = winColourOf(colour);
  const PageRGB ink = {uint8_t(255 - inverted.r), uint8_t(255 - inverted.g), uint8_t(255 - inverted.b)};
  gCurrent->DrawGreyChar(windowPosition(context, position), rows, width, bitmap, ink);
}

void winTransparentBlt(PagePicture* target, const PagePicture& bitmap, int x, int y, PageRGB key) {
  for (int row = 0; row < bitmap.height(); ++row) {
    for (int column = 0; column < bitmap.width(); ++column) {
      const PageRGB c = bitmap.at(column, row);
      if (c.r != key.r || c.g != key.g || c.b != key.b) target->set(x + column, y + row, c);
    }
  }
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

PagePicture* WinDevice::TargetOf(int* x, int* y) const {
  if (offscreen_) {
    *x -= glyphX_;
    *y -= glyphY_;
    return offscreen_.get();
  }
  *x += originX_;
  *y += originY_;
  return picture_;
}

void WinDevice::DrawPixel(int x, int y, const FPColour* colour) {
  if (PagePicture* target = TargetOf(&x, &y)) target->set(x, y, winColourOf(colour));
}

void WinDevice::DrawLine(int x, int y, int length, const FPColour* colour, bool vertical) {
  PagePicture* target = TargetOf(&x, &y);
  if (!target || length <= 0) return;
  target->fill(vertical ? ViewRect{x, y, x + 1, y + length} : ViewRect{x, y, x + length, y + 1}, winColourOf(colour));
}

void WinDevice::FillRect(int left, int right, int top, int bottom, const FPColour* colour) {
  int x = left, y = top;
  PagePicture* target = TargetOf(&x, &y);
  if (!target) return;
  target->fill({x, y, right + (x - left), bottom + (y - top)}, winColourOf(colour));
}

void WinDevice::DrawImageLine(const uint8_t* bytes, int count, int x, int y, bool column) {
  if (!picture_) return;
  for (int i = 0; i < count; ++i) {
    const uint8_t* p = bytes + std::size_t(i) * 4;
    const int px = x + originX_ + (column ? 0 : i), py = y + originY_ + (column ? i : 0);
    picture_->set(px, py, {p[2], p[1], p[0]});
  }
}

void WinDevice::BeginOffscreen(uint32_t colour, FPPoint position, int rows, int width) {
  if (!picture_) return;
  offscreen_.reset();
  key_ = colour ? PageRGB{255, 255, 255} : PageRGB{0, 0, 0};
  glyphX_ = glyphCorner(position.x);
  glyphY_ = glyphCorner(position.y) - rows + 1;
  if (rows <= 0 || width <= 0 || rows > kMaxGlyphSide || width > kMaxGlyphSide) {
    trvSetError(kErrCreateFailed, "Win CallBack: Cannot create offscreen Bitmap");
    return;
  }
  offscreen_ = std::make_unique<PagePicture>(width, rows);
  offscreen_->fill({0, 0, width, rows}, key_);
}

void WinDevice::EndOffscreen() {
  if (!offscreen_) return;
  const std::unique_ptr<PagePicture> glyph = std::move(offscreen_);
  winTransparentBlt(picture_, *glyph, glyphX_ + originX_, glyphY_ + originY_, key_);
}

void WinDevice::DrawGreyChar(FPPoint position, int rows, int width, const uint8_t* bitmap, PageRGB colour) {
  if (!picture_ || !bitmap || rows <= 0 || width <= 0 || rows > kMaxGlyphSide || width > kMaxGlyphSide) return;
  const int left = glyphCorner(position.x) + originX_;
  const int top = glyphCorner(position.y) - rows + 1 + originY_;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < width; ++column) {
      const uint8_t coverage = bitmap[std::size_t(row) * std::size_t(width) + std::size_t(column)];
      if (coverage == 0xFF) continue;
      const PageRGB back = picture_->at(left + column, top + row);
      picture_->set(left + column, top + row,
                    {blend(colour.r, back.r, coverage), blend(colour.g, back.g, coverage), blend(colour.b, back.b, coverage)});
    }
  }
}
