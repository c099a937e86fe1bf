/*
 * Draws what the rasteriser produces (pixels, lines, rectangles, image strips and glyphs) into a
 * page picture through GDI calls. winRegisterDevice hands over the table of callbacks; these carry
 * no device argument, so they go to the one device that Attach made current. Between
 * BeginOffscreen and EndOffscreen target_ points to a small bitmap filled with a key colour, which
 * is then copied to the window without the key. Grey glyphs take another path and are blended with
 * the background pixel by pixel.
 */
#include "view/win_device.h"

#include <algorithm>
#include <cmath>

#include "core/base/error_status.h"
#include "render/context/rend_struct.h"
#include "render/view/view_device.h"

namespace {

// The device attached last. The destructor clears it only when it is still its own, and callbacks
// without a current device draw nothing.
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

int glyphCorner(float value) {
  // Halves go up: 10.5 gives 11 and -1.5 gives -1. The limit comes before the cast and stays well
  // inside int, which leaves room for the origin and row count applied later.
  const double v = std::trunc(double{value} + 0.5);
  return v < -1e9 ? -1000000000 : v > 1e9 ? 1000000000 : static_cast<int>(v);
}

uint8_t blend(uint8_t ink, uint8_t background, uint8_t coverage) {
  // Coverage counts background, not ink: 0 is pure ink and 255 pure background. Ink 0 on
  // background 200 at coverage 51 gives 0.2 * 200 = 40.
  return static_cast<uint8_t>(std::trunc(ink + coverage / 255.0 * (background - ink) + 0.5));
}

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
  if (gCurrent) gCurrent->BeginOffscreen(colourValueOf(winColourOf(colour)), windowPosition(context, position), rows, width);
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

// Copies `bitmap` to (x, y) except where it holds `key`. The bitmap itself is overwritten on the
// way and restored from a copy, and must not be selected into another DC meanwhile.
bool winTransparentBlt(MemoryDC* target, PagePicture* bitmap, int x, int y, COLORREF key) {
  BITMAP info;
  if (!GetObject(bitmap, &info)) return false;
  GdiPoint size = {info.bmWidth, info.bmHeight};
  DPtoLP(target, &size, 1);
  const int w = size.x, h = size.y;
  const auto back = CreateCompatibleDC(target), object = CreateCompatibleDC(target), mem = CreateCompatibleDC(target),
             save = CreateCompatibleDC(target), source = CreateCompatibleDC(target);
  back->monochrome = object->monochrome = true;
  const auto andBack = CreateCompatibleBitmap(back.get(), w, h), andObject = CreateCompatibleBitmap(object.get(), w, h),
             andMem = CreateCompatibleBitmap(target, w, h), saved = CreateCompatibleBitmap(target, w, h);
  // Checked before the first blit, so a failure here leaves both the target and the source as they
  // were.
  if (!andBack || !andObject || !andMem || !saved) {
    trvSetError(kErrSystem, "Cannot create DCs for transparent Blit");
    return false;
  }
  SelectObject(back.get(), andBack.get());
  SelectObject(object.get(), andObject.get());
  SelectObject(mem.get(), andMem.get());
  SelectObject(save.get(), saved.get());
  SelectObject(source.get(), bitmap);
  BitBlt(save.get(), 0, 0, w, h, source.get(), 0, 0, SRCCOPY);
  // The mask: 1 where the source holds the key, and its inverse.
  SetBkColor(source.get(), key);
  BitBlt(object.get(), 0, 0, w, h, source.get(), 0, 0, SRCCOPY);
  BitBlt(back.get(), 0, 0, w, h, object.get(), 0, 0, NOTSRCCOPY);
  // The result is put together in mem, so that the target changes in a single blit.
  BitBlt(mem.get(), 0, 0, w, h, target, x, y, SRCCOPY);
  BitBlt(mem.get(), 0, 0, w, h, object.get(), 0, 0, SRCAND);
  BitBlt(source.get(), 0, 0, w, h, back.get(), 0, 0, SRCAND);
  BitBlt(mem.get(), 0, 0, w, h, source.get(), 0, 0, SRCPAINT);
  BitBlt(target, x, y, w, h, mem.get(), 0, 0, SRCCOPY);
  // Puts back the caller's pixels, which the SRCAND into the source has changed.
  BitBlt(source.get(), 0, 0, w, h, save.get(), 0, 0, SRCCOPY);
  return true;
}

void winRegisterDevice() { ripSetViewDevice(&kWinDeviceOps); }

WinDevice::~WinDevice() {
  ReleasePen();
  if (gCurrent == this) gCurrent = nullptr;
}

void WinDevice::Attach(PagePicture* picture, int originX, int originY) {
  // A fresh DC no longer has the old pen selected, so pen_ can be dropped below without putting
  // previousPen_ back. The picture is held by pointer and must outlive its use here.
  attached_ = MemoryDC{};
  attached_.bitmap = picture;
  target_ = &attached_;
  originX_ = originX;
  originY_ = originY;
  gCurrent = this;
  pen_.reset();
  previousPen_ = nullptr;
  penColour_ = CLR_INVALID;
}

void WinDevice::ReleasePen() {
  if (!pen_) return;
  // A pen must leave the DC before it is destroyed.
  if (target_) SelectObject(target_, previousPen_);
  pen_.reset();
  penColour_ = CLR_INVALID;
}

bool WinDevice::SetPen(COLORREF colour) {
  if (pen_ && penColour_ == colour) return true;
  std::unique_ptr<GdiPen> pen = CreatePen(PS_SOLID, 1, colour);
  if (!pen) return false;
  const GdiPen* previous = SelectObject(target_, pen.get());
  // Only the first pen replaces the DC's own, so only that one is remembered for ReleasePen. The
  // new pen is selected before the move below destroys the old one, which is then out of the DC.
  if (!pen_) previousPen_ = previous;
  pen_ = std::move(pen);
  penColour_ = colour;
  return true;
}

MemoryDC* WinDevice::TargetOf(int* x, int* y) {
  // Offscreen, coordinates become relative to the glyph bitmap: with its corner at (100, 40), the
  // pixel (103, 42) goes to (3, 2). Otherwise the origin is added. The caller's x and y are
  // changed in place.
  if (offscreenMode_) {
    *x -= glyphX_;
    *y -= glyphY_;
  } else {
    *x += originX_;
    *y += originY_;
  }
  return target_;
}

void WinDevice::DrawPixel(int x, int y, const FPColour* colour) {
  MemoryDC* target = TargetOf(&x, &y);
  if (!target) return;
  const COLORREF value = colourValueOf(winColourOf(colour));
  // The result can be ignored, since SetPixelV takes the colour directly.
  SetPen(value);
  SetPixelV(target, x, y, value);
}

void WinDevice::DrawLine(int x, int y, int length, const FPColour* colour, bool vertical) {
  MemoryDC* target = TargetOf(&x, &y);
  if (!target || length <= 0 || !SetPen(colourValueOf(winColourOf(colour)))) return;
  MoveToEx(target, x, y);
  // LineTo leaves out its end point, so x 5 with length 3 draws 5, 6 and 7.
  LineTo(target, vertical ? x : x + length, vertical ? y + length : y);
}

void WinDevice::FillRect(int left, int right, int top, int bottom, const FPColour* colour) {
  // TargetOf shifts this corner only; the differences x - left and y - top carry the same shift to
  // the other.
  int x = left, y = top;
  MemoryDC* target = TargetOf(&x, &y);
  if (!target) return;
  // A negative extent is the rectangle between the two rows.
  const int y2 = bottom + (y - top);
  FillSolidRect(target, {x, std::min(y, y2), right + (x - left), std::max(y, y2)}, colourValueOf(winColourOf(colour)));
}

void WinDevice::DrawImageLine(const uint8_t* bytes, int count, int x, int y, bool column) {
  if (!target_ || count <= 0) return;
  // A negative height means rows from the top down. Pixels of 32 bits need no row padding, so the
  // same bytes serve as one row or one column.
  const BITMAPINFOHEADER header = {column ? 1 : count, -(column ? count : 1), 32};
  std::unique_ptr<PagePicture> line = CreateDIBitmap(header, bytes);
  if (!line) {
    trvSetError(kErrCreateFailed, "Win CallBack: Cannot create prefilled image line Bitmap");
    return;
  }
  const std::unique_ptr<MemoryDC> mem = CreateCompatibleDC(target_);
  SelectObject(mem.get(), line.get());
  if (!BitBlt(target_, x + originX_, y + originY_, line->width(), line->height(), mem.get(), 0, 0, SRCCOPY))
    trvSetError(kErrCreateFailed, "Win CallBack: Cannot create offscreen for image line Blit");
}

void WinDevice::BeginOffscreen(uint32_t colour, FPPoint position, int rows, int width) {
  if (!target_) return;
  // The pen is selected in the present target and must leave it before target_ changes. Begin and
  // End pair up and do not nest: a second Begin would overwrite savedTarget_.
  ReleasePen();
  savedTarget_ = target_;
  keyColour_ = colour ? 0xFFFFFF : 0;
  offscreenMode_ = false;
  glyphX_ = glyphCorner(position.x);
  // The position gives the bottom row: at y 50 with 12 rows the top is 50 - 12 + 1 = 39.
  glyphY_ = glyphCorner(position.y) - rows + 1;
  offscreenWidth_ = width;
  offscreenHeight_ = rows;
  offscreenDC_ = CreateCompatibleDC(target_);
  offscreenBitmap_ = CreateCompatibleBitmap(target_, width, rows);
  // On failure target_ and offscreenMode_ stay as for direct drawing, so what follows goes
  // straight to the window.
  if (!offscreenBitmap_) {
    offscreenDC_.reset();
    trvSetError(kErrCreateFailed, "Win CallBack: Cannot create offscreen Bitmap");
    return;
  }
  savedBitmap_ = SelectObject(offscreenDC_.get(), offscreenBitmap_.get());
  FillSolidRect(offscreenDC_.get(), {0, 0, width, rows}, keyColour_);
  SetBkColor(offscreenDC_.get(), keyColour_);
  target_ = offscreenDC_.get();
  offscreenMode_ = true;
}

void WinDevice::EndOffscreen() {
  target_ = savedTarget_ ? savedTarget_ : target_;
  if (!offscreenMode_) return;
  // The bitmap has to leave this DC before winTransparentBlt selects it into its own, as GDI
  // allows a bitmap in one DC at a time.
  SelectObject(offscreenDC_.get(), savedBitmap_);
  offscreenDC_.reset();
  winTransparentBlt(target_, offscreenBitmap_.get(), glyphX_ + originX_, glyphY_ + originY_, keyColour_);
  offscreenBitmap_.reset();
  offscreenMode_ = false;
  ReleasePen();
}

void WinDevice::DrawGreyChar(FPPoint position, int rows, int width, const uint8_t* bitmap, PageRGB colour) {
  if (!target_ || !bitmap || rows <= 0 || width <= 0) return;
  const int left = glyphCorner(position.x) + originX_;
  const int top = glyphCorner(position.y) - rows + 1 + originY_;
  const std::unique_ptr<MemoryDC> mem = CreateCompatibleDC(target_);
  const std::unique_ptr<PagePicture> glyph = CreateCompatibleBitmap(target_, width, rows);
  if (!glyph) {
    trvSetError(kErrCreateFailed, "Win CallBack: Cannot create offscreen for character blit");
    return;
  }
  SelectObject(mem.get(), glyph.get());
  // Blending needs the pixels already there, so when they cannot be copied the glyph is not drawn.
  if (!BitBlt(mem.get(), 0, 0, width, rows, target_, left, top, SRCCOPY)) {
    trvSetError(kErrSystem, "Win CallBack: Cannot copy background display into offscreen for character blit");
    return;
  }
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < width; ++column) {
      const uint8_t coverage = bitmap[std::size_t(row) * std::size_t(width) + std::size_t(column)];
      // Full background: the copied pixel already stands.
      if (coverage == 0xFF) continue;
      const PageRGB back = rgbOfColourValue(GetPixel(mem.get(), column, row));
      SetPixel(mem.get(), column, row,
               colourValueOf({blend(colour.r, back.r, coverage), blend(colour.g, back.g, coverage),
                              blend(colour.b, back.b, coverage)}));
    }
  }
  if (!BitBlt(target_, left, top, width, rows, mem.get(), 0, 0, SRCCOPY))
    trvSetError(kErrSystem, "Win CallBack: Cannot copy offscreen into screen display for character blit");
}
