/*
 * Keeps an RGB picture as one packed byte array, three bytes a pixel and no row padding, with
 * drawing clipped to its bounds.
 */
#include "view/page_picture.h"

#include <algorithm>

// Negative sizes become 0, and the picture starts black.
PagePicture::PagePicture(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)), rgb_(std::size_t(width_) * std::size_t(height_) * 3, 0) {}

void PagePicture::set(int x, int y, PageRGB colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // For width 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 3 = 69.
  uint8_t* p = &rgb_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 3];
  p[0] = colour.r;
  p[1] = colour.g;
  p[2] = colour.b;
}

PageRGB PagePicture::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0};
  const uint8_t* p = &rgb_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 3];
  return {p[0], p[1], p[2]};
}

void PagePicture::fill(ViewRect rect, PageRGB colour) {
  // Clipping once up front lets the loops write without checking each pixel.
  rect = intersectRects(rect, {0, 0, width_, height_});
  for (int y = rect.top; y < rect.bottom; ++y) {
    uint8_t* p = row(y) + std::size_t(rect.left) * 3;
    for (int x = rect.left; x < rect.right; ++x, p += 3) {
      p[0] = colour.r;
      p[1] = colour.g;
      p[2] = colour.b;
    }
  }
}
