#pragma once
// The few drawing calls of the window device, made over memory pictures:
// a device context is a picture with a pen and a background colour
// selected, bitmaps are pictures, colour values hold red in the low byte.
// The paint's picture is put on the window afterwards, so glyphs blend
// against what was drawn in memory, never against pixels read back from
// the screen.
#include <cstdint>
#include <memory>

#include "view/page_picture.h"

using COLORREF = uint32_t;
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Raster operations of BitBlt (destination D, source S).
constexpr uint32_t SRCCOPY = 0x00CC0020;    // S
constexpr uint32_t SRCAND = 0x008800C6;     // S and D
constexpr uint32_t SRCPAINT = 0x00EE0086;   // S or D
constexpr uint32_t NOTSRCCOPY = 0x00330008; // not S
constexpr uint32_t WHITENESS = 0x00FF0062;  // white
// Mix modes of a pen over the screen.
constexpr int R2_COPYPEN = 13;
constexpr int R2_NOTXORPEN = 10;  // drawn twice, the screen comes back
constexpr int PS_SOLID = 0;
// The system colour of the window's workspace around the page.
constexpr int COLOR_APPWORKSPACE = 12;

COLORREF colourValueOf(PageRGB colour);
PageRGB rgbOfColourValue(COLORREF value);
// The colour of a system colour index (the workspace grey for all).
COLORREF GetSysColor(int index);
// A pen's colour mixed with the screen's by mix mode `rop2`.
PageRGB mixPen(int rop2, PageRGB pen, PageRGB screen);

struct GdiPen {
  int style, width;
  COLORREF colour;
};

// Size of a bitmap as GetObject reports it.
struct BITMAP {
  int bmWidth, bmHeight;
};

struct GdiPoint {
  int x, y;
};

// The header of a device-independent bitmap: 32 bits a pixel (blue, green,
// red, spare), rows from the top when the height is negative.
struct BITMAPINFOHEADER {
  int biWidth, biHeight;
  int biBitCount;
};

// A device context: the bitmap selected into it (not owned), its pen, its
// background colour (the key of colour-to-mask copies) and where the pen
// stands. A monochrome context holds a mask: white for 1, black for 0.
struct MemoryDC {
  PagePicture* bitmap = nullptr;
  const GdiPen* pen = nullptr;
  COLORREF background = 0xFFFFFF;
  bool monochrome = false;
  GdiPoint penAt = {0, 0};
  GdiPoint viewportOrigin = {0, 0};
};

// A context compatible with `dc` (none: a colour one), holding no bitmap.
std::unique_ptr<MemoryDC> CreateCompatibleDC(const MemoryDC* dc);
// A black bitmap of `width` x `height`; null when a side is not between 1
// and 65536 or it would hold more than 2^24 pixels.
std::unique_ptr<PagePicture> CreateCompatibleBitmap(const MemoryDC* dc, int width, int height);
// A bitmap made from 32-bit pixels; null for any other depth or a size
// beyond CreateCompatibleBitmap's.
std::unique_ptr<PagePicture> CreateDIBitmap(const BITMAPINFOHEADER& header, const uint8_t* bits);
std::unique_ptr<GdiPen> CreatePen(int style, int width, COLORREF colour);

// Select a bitmap or a pen into the context; the one it held before.
PagePicture* SelectObject(MemoryDC* dc, PagePicture* bitmap);
const GdiPen* SelectObject(MemoryDC* dc, const GdiPen* pen);
COLORREF SetBkColor(MemoryDC* dc, COLORREF colour);
// Bitmap size; false for none.
bool GetObject(const PagePicture* bitmap, BITMAP* info);
// Device points to logical ones (the context's viewport origin removed).
void DPtoLP(const MemoryDC* dc, GdiPoint* points, int count);

// The pixel's colour value; CLR_INVALID outside the bitmap.
COLORREF GetPixel(const MemoryDC* dc, int x, int y);
// Sets the pixel; the colour set, or CLR_INVALID outside the bitmap.
COLORREF SetPixel(MemoryDC* dc, int x, int y, COLORREF colour);
bool SetPixelV(MemoryDC* dc, int x, int y, COLORREF colour);
void FillSolidRect(MemoryDC* dc, ViewRect rect, COLORREF colour);
// The pen moves to (x, y); LineTo draws with the pen up to, not including,
// (x, y) and leaves the pen there.
void MoveToEx(MemoryDC* dc, int x, int y);
void LineTo(MemoryDC* dc, int x, int y);
// Copies `width` x `height` pixels of `src` at (sx, sy) onto `dest` at (x,
// y) by raster operation `rop`; WHITENESS needs no source. Colour onto
// monochrome makes 1 where the source equals its background colour.
// False without bitmaps or with an operation not listed above.
bool BitBlt(MemoryDC* dest, int x, int y, int width, int height, const MemoryDC* src, int sx, int sy, uint32_t rop);
