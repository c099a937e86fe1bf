#pragma once
// A render context set up by hand around a small band, for testing the
// colour devices, the drawing entries and the clip machinery without a
// page: the device frame is (0, 0) to (width, height) in device units (one
// a page unit), the band holds every row, the clip is the whole band and
// clip map 1 all visible; the path, state and polygon operations are the
// file render's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/base/buffer.h"
#include "render/context/rend_struct.h"
#include "render/device/colour_device.h"
#include "render/ops/render_clip.h"
#include "render/ops/render_path_op.h"
#include "render/ops/render_poly.h"
#include "render/ops/render_state.h"

namespace folvo::test {

class DeviceContext {
 public:
  DeviceContext(int device, int width, int height) {
    context_ = static_cast<RendStruct*>(std::calloc(1, sizeof(RendStruct)));
    RendStruct* c = context_;
    EXPECT_EQ(renderSelectDevice(c, device), 0);
    c->outWidth = width;
    c->outHeight = height;
    c->clipStride = width;
    c->rowBytes = (int64_t{c->device.bitsPerPixel} * width + 7) / 8;
    c->bandRows = height;
    c->firstRow = 0;
    c->endRow = height;
    c->bandSize = c->rowBytes * height;
    c->clipMaps.size = static_cast<std::size_t>(width) * height;
    band_.assign(static_cast<std::size_t>(c->bandSize), 0xFF);
    c->band = band_.data();
    c->clipMaps.map1 = static_cast<uint8_t*>(std::malloc(c->clipMaps.size));
    c->clipMaps.map2 = static_cast<uint8_t*>(std::calloc(c->clipMaps.size, 1));
    std::memset(c->clipMaps.map1, 1, c->clipMaps.size);
    c->clipMap1InSync = 1;
    c->devTop = height;
    c->devRight = width;
    c->xScale = c->yScale = 1;
    c->bandRect = {float(height), 0, 0, float(width)};
    c->clipRect = c->bandRect;
    c->clipTop = height;
    c->clipRight = width;
    c->points = trvBufferCreate();
    c->ops.path = renderPathOp;
    c->ops.saveState = renderSaveState;
    c->ops.restoreState = renderRestoreState;
    c->ops.drawPoly = drawPoly;
    c->ops.fillPoly = fillPoly;
    renderUseDeviceWriters(c);
  }
  ~DeviceContext() {
    renderFreeStateStack(context_);
    trvBufferFree(context_->points);
    renderScratchFree(context_);
    std::free(context_->clipMaps.map1);
    std::free(context_->clipMaps.map2);
    std::free(context_->clipMaps.spare);
    std::free(context_);
  }
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;

  RendStruct* operator->() const { return context_; }
  RendStruct* get() const { return context_; }
  std::vector<uint8_t>& band() { return band_; }
  // The band buffer byte of column x of band row `row` (8-bit devices).
  uint8_t bandAt(int x, int row) const { return band_[static_cast<std::size_t>(row) * context_->outWidth + x]; }

 private:
  RendStruct* context_;
  std::vector<uint8_t> band_;
};

// A device colour of up to four components (0..255).
inline FPColour deviceColour(float c0, float c1 = 0, float c2 = 0, float c3 = 0, int coverage = 0) {
  FPColour colour = {};
  colour.count = 4;
  colour.comps[0] = c0;
  colour.comps[1] = c1;
  colour.comps[2] = c2;
  colour.comps[3] = c3;
  colour.coverage = coverage;
  return colour;
}

}  // namespace folvo::test
