#pragma once
// A grey band for testing the rasteriser on its own: device units are page
// units (scale 1), the device frame runs from (0, 0) to (width, height),
// the page's crop box covers it, and pixels are read back in device
// coordinates (x from the left, y upwards: device row y is band row
// height - y, so rows 1 ... height hold pixels). The band may be narrowed
// to some of the rows, as a banded render cuts a page.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "device_test_support.h"
#include "doc/node_builder.h"

namespace folvo::test {

using Pixel = std::pair<int, int>;  // device x, y

class RasterCanvas {
 public:
  RasterCanvas(int width, int height) : context_(kDeviceGrey, width, height) {
    page_.get()->cropBox = {float(height), 0, 0, float(width)};
    context_->page = page_.get();
  }

  RendStruct* get() const { return context_.get(); }
  RendStruct* operator->() const { return context_.get(); }

  // Keeps only the band rows first ... end - 1 (rows count down from the
  // top, as output rows do), as the band of a banded render.
  void setBand(int first, int end) {
    RendStruct* c = context_.get();
    c->firstRow = first;
    c->endRow = end;
    c->bandRows = end - first;
    c->bandRect = {float(c->outHeight - first), 0, float(c->outHeight - end), float(c->outWidth)};
    c->clipRect = c->bandRect;
    c->clipTop = c->outHeight - first;
    c->clipBottom = c->outHeight - end;
  }

  // The pixels that hold ink.
  std::set<Pixel> ink() const {
    std::set<Pixel> pixels;
    const RendStruct* c = context_.get();
    for (int row = 0; row < c->bandRows; ++row)
      for (int x = 0; x < c->outWidth; ++x)
        if (context_.bandAt(x, row) == 0) pixels.insert({x, c->outHeight - c->firstRow - row});
    return pixels;
  }

  // For each device row with ink, its inked columns from the left.
  std::map<int, std::vector<int>> rows() const {
    std::map<int, std::vector<int>> out;
    for (const Pixel& p : ink()) out[p.second].push_back(p.first);
    return out;
  }

  // A path node on the canvas's page, painted in black.
  VisObj* path(const std::vector<PathSegment>& segments, int code, float lineWidth = 1, int cap = 0, int join = 0) {
    VisObj* node = page_.path(segments, code, lineWidth);
    VisPath* p = fpVisPath(node);
    p->lineCap = static_cast<uint8_t>(cap);
    p->lineJoin = static_cast<uint8_t>(join);
    for (FPColour* colour : {&p->fill, &p->stroke}) {
      colour->space = kSpaceDeviceGray;
      colour->count = 1;
      colour->comps[0] = 0;
    }
    return node;
  }

  // Draws a path node through the path operation.
  int draw(VisObj* node) {
    context_->currentNode = node;
    return renderPathOp(context_.get(), nullptr, nullptr, node, 0);
  }

  int draw(const std::vector<PathSegment>& segments, int code, float lineWidth = 1, int cap = 0, int join = 0) {
    return draw(path(segments, code, lineWidth, cap, join));
  }

 private:
  DeviceContext context_;
  NodePage page_;
};

// The pixels from (x0, y) to (x1, y), both included.
inline std::set<Pixel> rowOf(int x0, int x1, int y) {
  std::set<Pixel> pixels;
  for (int x = x0; x <= x1; ++x) pixels.insert({x, y});
  return pixels;
}

// The pixels of both sets.
inline std::set<Pixel> unite(std::set<Pixel> a, const std::set<Pixel>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// The pixels of columns x0 ... x1 and rows y0 ... y1, all included.
inline std::set<Pixel> blockOf(int x0, int x1, int y0, int y1) {
  std::set<Pixel> pixels;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) pixels.insert({x, y});
  return pixels;
}

}  // namespace folvo::test
