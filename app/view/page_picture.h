#pragma once
// A picture of part of the view's window in memory: what a paint draws
// before it goes on the screen (and what the probe writes into a file).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "view/page_view_model.h"

struct PageRGB {
  uint8_t r, g, b;
};

// The window's workspace around the page.
constexpr PageRGB kWorkspaceColour = {128, 128, 128};
constexpr PageRGB kPaperColour = {255, 255, 255};

class PagePicture {
 public:
  PagePicture(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  // R, G, B per pixel, rows from the top.
  const std::vector<uint8_t>& rgb() const { return rgb_; }
  // Row `y` (0 <= y < height), its pixels left to right: for copies of
  // whole runs, which check their bounds themselves.
  uint8_t* row(int y) { return rgb_.data() + std::size_t(y) * std::size_t(width_) * 3; }
  const uint8_t* row(int y) const { return rgb_.data() + std::size_t(y) * std::size_t(width_) * 3; }
  // Pixels outside the picture are left alone.
  void set(int x, int y, PageRGB colour);
  PageRGB at(int x, int y) const;
  void fill(ViewRect rect, PageRGB colour);

 private:
  int width_, height_;
  std::vector<uint8_t> rgb_;
};
