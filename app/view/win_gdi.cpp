/*
 * Implements the device-context calls over in-memory pictures that store three bytes a pixel.
 * Colours arrive packed as COLORREF and are unpacked to PageRGB before they are written. A context
 * keeps plain pointers to the bitmap and pen selected into it, so the caller must keep both alive
 * until they are replaced. Drawing uses picture coordinates; the viewport origin takes effect in
 * DPtoLP alone. BitBlt clips to the destination, then hands a plain copy to copyRuns or mixes
 * pixels one by one through sourcePixel and combine.
 */
#include "view/win_gdi.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Bounds of a bitmap: a side, and the pixels of the whole.
constexpr int kMaxBitmapSide = 1 << 16;
constexpr long long kMaxBitmapPixels = 1 << 24;

// The product is taken in 64 bits because two sides of 65536 would overflow an int. 65536 x 256 is
// exactly 2^24 and passes; 65536 x 257 does not.
bool sizeFits(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxBitmapSide && height <= kMaxBitmapSide &&
         static_cast<long long>(width) * height <= kMaxBitmapPixels;
}

bool inside(const PagePicture* bitmap, int x, int y) {
  return bitmap && x >= 0 && y >= 0 && x < bitmap->width() && y < bitmap->height();
}

constexpr PageRGB kMaskOne = {255, 255, 255};
constexpr PageRGB kMaskZero = {0, 0, 0};

PageRGB combine(uint32_t rop, PageRGB s, PageRGB d) {
  switch (rop) {
    case SRCAND: return {uint8_t(s.r & d.r), uint8_t(s.g & d.g), uint8_t(s.b & d.b)};
    case SRCPAINT: return {uint8_t(s.r | d.r), uint8_t(s.g | d.g), uint8_t(s.b | d.b)};
    case NOTSRCCOPY: return {uint8_t(~s.r), uint8_t(~s.g), uint8_t(~s.b)};
    case WHITENESS: return kMaskOne;
    default: return s;
  }
}

// combine treats an operation it does not list as a plain copy, so BitBlt must ask here first. A
// new operation has to be added in both places.
bool knownRop(uint32_t rop) {
  return rop == SRCCOPY || rop == SRCAND || rop == SRCPAINT || rop == NOTSRCCOPY || rop == WHITENESS;
}

// A source pixel as the destination sees it: colour onto a mask compares
// with the source's background colour.
PageRGB sourcePixel(const MemoryDC* src, const MemoryDC* dest, int x, int y) {
  const PageRGB c = src->bitmap->at(x, y);
  if (!dest->monochrome || src->monochrome) return c;
  // The packed pixel has a zero top byte, so a background with any of its upper eight bits set
  // matches nothing and the mask comes out all black.
  return colourValueOf(c) == src->background ? kMaskOne : kMaskZero;
}

// A plain copy between two pictures (colour from colour, or from a mask),
// a row's run at a time; source pixels outside the source read black, as
// one pixel at a time they do. `shift` is the source's offset from `part`.
void copyRuns(PagePicture* dest, ViewRect part, const PagePicture* src, GdiPoint shift) {
  const std::size_t width = std::size_t(part.right - part.left) * 3;
  for (int row = part.top; row < part.bottom; ++row) {
    uint8_t* out = dest->row(row) + std::size_t(part.left) * 3;
    const int from = row + shift.y;
    if (from < 0 || from >= src->height()) {
      std::memset(out, 0, width);
      continue;
    }
    // The destination columns whose source lies inside the source.
    const int first = std::clamp(-shift.x, part.left, part.right);
    // With part columns 0 to 10, shift.x -3 and a source 5 wide, first is 3 and last is 8: columns
    // 0-2 turn black, 3-7 take source columns 0-4, and 8-9 turn black. Using first as the lower
    // bound keeps the run from going negative when the source misses the part.
    const int last = std::clamp(src->width() - shift.x, first, part.right);
    std::memset(out, 0, std::size_t(first - part.left) * 3);
    // memcpy needs separate memory, which holds because BitBlt comes here only with two different
    // bitmaps.
    std::memcpy(dest->row(row) + std::size_t(first) * 3, src->row(from) + std::size_t(first + shift.x) * 3,
                std::size_t(last - first) * 3);
    std::memset(dest->row(row) + std::size_t(last) * 3, 0, std::size_t(part.right - last) * 3);
  }
}

}  // namespace

COLORREF colourValueOf(PageRGB c) { return COLORREF{c.r} | COLORREF{c.g} << 8 | COLORREF{c.b} << 16; }

// The top byte is dropped, so CLR_INVALID turns into white here.
PageRGB rgbOfColourValue(COLORREF v) {
  return {uint8_t(v & 0xFF), uint8_t(v >> 8 & 0xFF), uint8_t(v >> 16 & 0xFF)};
}

COLORREF GetSysColor(int) { return colourValueOf(kWorkspaceColour); }

PageRGB mixPen(int rop2, PageRGB pen, PageRGB screen) {
  if (rop2 != R2_NOTXORPEN) return pen;
  // For a screen byte 0x40 and a pen byte 0xF0 this gives 0x4F, and a second pass gives 0x40
  // again. A white pen leaves the screen unchanged.
  return {uint8_t(~(screen.r ^ pen.r)), uint8_t(~(screen.g ^ pen.g)), uint8_t(~(screen.b ^ pen.b))};
}

std::unique_ptr<MemoryDC> CreateCompatibleDC(const MemoryDC* dc) {
  auto made = std::make_unique<MemoryDC>();
  // Only the viewport origin is inherited; a caller that wants a mask context must set
  // `monochrome` itself, even when `dc` is one.
  if (dc) made->viewportOrigin = dc->viewportOrigin;
  return made;
}

std::unique_ptr<PagePicture> CreateCompatibleBitmap(const MemoryDC*, int width, int height) {
  if (!sizeFits(width, height)) return nullptr;
  return std::make_unique<PagePicture>(width, height);
}

std::unique_ptr<PagePicture> CreateDIBitmap(const BITMAPINFOHEADER& header, const uint8_t* bits) {
  const int width = header.biWidth, height = std::abs(header.biHeight);
  if (!bits || header.biBitCount != 32 || !sizeFits(width, height)) return nullptr;
  auto bitmap = std::make_unique<PagePicture>(width, height);
  for (int row = 0; row < height; ++row) {
    // A positive height means the input starts with the bottom row: with 3 rows, input row 0 goes
    // to picture row 2.
    uint8_t* out = bitmap->row(header.biHeight < 0 ? row : height - 1 - row);
    const uint8_t* p = bits + std::size_t(row) * std::size_t(width) * 4;
    for (int x = 0; x < width; ++x, p += 4, out += 3) {
      out[0] = p[2];
      out[1] = p[1];
      out[2] = p[0];
    }
  }
  return bitmap;
}

std::unique_ptr<GdiPen> CreatePen(int style, int width, COLORREF colour) {
  if (style != PS_SOLID || width < 0) return nullptr;
  return std::make_unique<GdiPen>(GdiPen{style, width, colour});
}

PagePicture* SelectObject(MemoryDC* dc, PagePicture* bitmap) {
  PagePicture* previous = dc->bitmap;
  dc->bitmap = bitmap;
  return previous;
}

const GdiPen* SelectObject(MemoryDC* dc, const GdiPen* pen) {
  const GdiPen* previous = dc->pen;
  dc->pen = pen;
  return previous;
}

COLORREF SetBkColor(MemoryDC* dc, COLORREF colour) {
  const COLORREF previous = dc->background;
  dc->background = colour;
  return previous;
}

bool GetObject(const PagePicture* bitmap, BITMAP* info) {
  if (!bitmap) return false;
  *info = {bitmap->width(), bitmap->height()};
  return true;
}

void DPtoLP(const MemoryDC* dc, GdiPoint* points, int count) {
  for (int i = 0; i < count; ++i) {
    points[i].x -= dc->viewportOrigin.x;
    points[i].y -= dc->viewportOrigin.y;
  }
}

COLORREF GetPixel(const MemoryDC* dc, int x, int y) {
  return inside(dc->bitmap, x, y) ? colourValueOf(dc->bitmap->at(x, y)) : CLR_INVALID;
}

COLORREF SetPixel(MemoryDC* dc, int x, int y, COLORREF colour) {
  if (!inside(dc->bitmap, x, y)) return CLR_INVALID;
  dc->bitmap->set(x, y, rgbOfColourValue(colour));
  // Masking the top byte keeps a successful write distinct from CLR_INVALID, which SetPixelV
  // relies on to report failure.
  return colour & 0xFFFFFF;
}

bool SetPixelV(MemoryDC* dc, int x, int y, COLORREF colour) { return SetPixel(dc, x, y, colour) != CLR_INVALID; }

void FillSolidRect(MemoryDC* dc, ViewRect rect, COLORREF colour) {
  if (dc->bitmap) dc->bitmap->fill(rect, rgbOfColourValue(colour));
}

void MoveToEx(MemoryDC* dc, int x, int y) { dc->penAt = {x, y}; }

void LineTo(MemoryDC* dc, int x, int y) {
  const GdiPoint from = dc->penAt;
  // The pen moves before the checks, so its position stays right even when nothing can be drawn.
  dc->penAt = {x, y};
  if (!dc->bitmap || !dc->pen) return;
  const PageRGB colour = rgbOfColourValue(dc->pen->colour);
  const long dx = long{x} - from.x, dy = long{y} - from.y;
  const long steps = std::max(std::labs(dx), std::labs(dy));
  // Only the part that can land on the bitmap is walked.
  const long limit = std::min(steps, long{2} * kMaxBitmapSide + dc->bitmap->width() + dc->bitmap->height());
  // One pixel is set per step along the longer axis: (0,0) to (4,2) sets (0,0), (1,0), (2,1) and
  // (3,1). A zero-length line has no steps, so the division by `steps` is never reached.
  for (long i = 0; i < limit; ++i) {
    const long px = from.x + dx * i / steps, py = from.y + dy * i / steps;
    dc->bitmap->set(static_cast<int>(px), static_cast<int>(py), colour);
  }
}

bool BitBlt(MemoryDC* dest, int x, int y, int width, int height, const MemoryDC* src, int sx, int sy, uint32_t rop) {
  if (!dest->bitmap || !knownRop(rop)) return false;
  if (rop != WHITENESS && (!src || !src->bitmap)) return false;
  const ViewRect part = intersectRects({x, y, x + width, y + height}, {0, 0, dest->bitmap->width(), dest->bitmap->height()});
  // Copies within one bitmap and colour-to-mask copies are kept off this path: the first could
  // overlap in memcpy, the second needs sourcePixel's comparison.
  if (rop == SRCCOPY && src->bitmap != dest->bitmap && (!dest->monochrome || src->monochrome)) {
    // An empty part must not reach copyRuns, where a negative width would become a huge size_t.
    // Being clipped away entirely still counts as success.
    if (part.left < part.right && part.top < part.bottom) copyRuns(dest->bitmap, part, src->bitmap, {sx - x, sy - y});
    return true;
  }
  for (int row = part.top; row < part.bottom; ++row) {
    for (int column = part.left; column < part.right; ++column) {
      // WHITENESS may come with a null `src`, so the source is not read for it.
      const PageRGB s = rop == WHITENESS ? kMaskOne : sourcePixel(src, dest, sx + column - x, sy + row - y);
      dest->bitmap->set(column, row, combine(rop, s, dest->bitmap->at(column, row)));
    }
  }
  return true;
}
