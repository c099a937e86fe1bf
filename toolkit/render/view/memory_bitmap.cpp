// The memory target: a display list drawn by the cell writers of device 39
// straight into a bitmap the caller keeps.
#include "render/view/memory_bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "render/context/render_band.h"
#include "render/context/render_context.h"
#include "render/ops/render_clip.h"
#include "render/ops/render_walk.h"

namespace {

// Draws a display list into a new pixel buffer by setting up a render context by hand as a single
// band the size of the bitmap. The rectangle is first turned into a whole-pixel frame, then setUp
// points the context's cell record at the pixels and drawList walks the nodes into it. The context
// and the buffer have separate owners, so a failure at any step returns null and leaves the
// cleanup to them; on success only the buffer outlives the call.
struct ContextDeleter {
  void operator()(RendStruct* context) const { renderFreeContext(context, nullptr); }
};
using ContextPtr = std::unique_ptr<RendStruct, ContextDeleter>;

using Bytes = ScopedFree<uint8_t>;

// The device frame: the rectangle's sides ordered and rounded.
struct MemFrame {
  // Whole page units with y upwards, so top is never below bottom. The two may be equal, while
  // columns and rows are at least 1.
  int32_t top, bottom, left, right;
  int32_t columns, rows;
};

int frameOf(const FPRect* rect, MemFrame* frame) {
  // Checked before rounding, as NaN or infinity has no integer value to round to.
  if (!std::isfinite(rect->top) || !std::isfinite(rect->bottom) || !std::isfinite(rect->left) ||
      !std::isfinite(rect->right))
    return trvSetError(kErrOutOfRange, "memory bitmap rectangle is not finite");
  frame->top = renderRound(std::max(rect->top, rect->bottom));
  frame->bottom = renderRound(std::min(rect->top, rect->bottom));
  frame->left = renderRound(std::min(rect->left, rect->right));
  frame->right = renderRound(std::max(rect->left, rect->right));
  // Subtracted in 64 bits because two 32-bit sides can lie further apart than 32 bits hold. Sides
  // 10.2 and 10.4 both round to 10, and the difference of 0 is raised to 1.
  const int64_t columns = std::max<int64_t>(int64_t{frame->right} - frame->left, 1);
  const int64_t rows = std::max<int64_t>(int64_t{frame->top} - frame->bottom, 1);
  // Dividing the limit avoids a product that could overflow. With 4096 rows the limit allows
  // 16777216 / 4096 = 4096 columns, and 4097 is refused.
  if (columns > kMemBitmapMaxPixels / rows)
    return trvSetError(kErrOutOfRange, "memory bitmap too large (%lld x %lld pixels)", static_cast<long long>(columns),
                       static_cast<long long>(rows));
  // The narrowing loses nothing: with the other side at least 1, neither can exceed
  // kMemBitmapMaxPixels here.
  frame->columns = static_cast<int32_t>(columns);
  frame->rows = static_cast<int32_t>(rows);
  return 0;
}

// Null when the allocation fails; callers then pass on the error or return null themselves.
uint8_t* filledBlock(std::size_t size, int value, const char* tag) {
  auto* block = static_cast<uint8_t*>(trvMalloc(size, tag));
  if (block) std::memset(block, value, size);
  return block;
}

// The context's settings, geometry and device for drawing into `pixels`.
int setUp(RendStruct* context, FPPage* page, const FPRect* rect, const MemFrame& frame, uint8_t* pixels) {
  RenderRequest request = {};
  request.document = page->doc;
  request.page = page;
  request.area = rect;
  // The requested size equals the frame's size in units, which goes with the scale of 1 set below:
  // one pixel a unit.
  request.width = static_cast<float>(frame.columns);
  request.height = static_cast<float>(frame.rows);
  if (int rc = renderSetup(context, &request)) return rc;
  context->page = page;
  context->greekingSize = 7;
  context->smoothingLimit = 250;
  context->dpi = 72;
  context->jpegQuality = 100;
  context->outputPath = "";
  context->budget = int64_t{512} * 1024;
  context->fileRender = 1;
  context->xScale = context->yScale = 1;
  ColourDevice& device = context->device;
  device.code = kDeviceMemory, device.dither = 0, device.components = 3, device.bitsPerPixel = 32;
  device.oversampling = 2.0f;
  if (int rc = renderSelectCellDevice(&device, kDeviceMemory, 32)) return rc;

  // The top and right edges are rebuilt from the sizes, not taken from the frame's own sides, so
  // that a rectangle rounded to nothing still has area. With top and bottom both 20, rows is 1 and
  // devTop becomes 21.
  context->devTop = frame.bottom + frame.rows, context->devBottom = frame.bottom;
  context->devLeft = frame.left, context->devRight = frame.left + frame.columns;
  context->outWidth = frame.columns, context->outHeight = frame.rows;
  context->clipStride = frame.columns;
  // One band holds all the rows, so its first row is 0 and its end is the bitmap's height.
  context->firstRow = 0, context->endRow = context->bandRows = frame.rows;
  context->bandRect = {static_cast<float>(context->devTop), static_cast<float>(context->devLeft),
                       static_cast<float>(context->devBottom), static_cast<float>(context->devRight)};
  // Clipping starts as the whole band, and the float rectangle and the integer edges must agree on
  // it.
  context->clipRect = context->bandRect;
  context->clipTop = context->devTop, context->clipBottom = context->devBottom;
  context->clipLeft = context->devLeft, context->clipRight = context->devRight;

  const std::size_t pixelCount = static_cast<std::size_t>(frame.columns) * static_cast<std::size_t>(frame.rows);
  context->rowBytes = int64_t{frame.columns} * 4;
  context->bandSize = static_cast<int64_t>(pixelCount) * 4;
  // The band is a block of its own, the same size as the caller's pixels but not the same memory.
  // Each block is stored in the context as soon as it is made, so the early returns have nothing
  // local to free.
  context->band = filledBlock(pixelCount * 4, 0xFF, "ripDisplayListToMem bitmap");
  if (!context->band) return trvGetError();
  // The clip maps take one byte a pixel, against four for the band.
  context->clipMaps.size = pixelCount;
  context->clipMaps.map1 = filledBlock(pixelCount, 0xFF, "clipmap1");
  if (!context->clipMaps.map1) return trvGetError();
  context->clipMaps.map2 = filledBlock(pixelCount, 0, "clipmap2");
  if (!context->clipMaps.map2) return trvGetError();
  context->clipMap1InSync = 1;

  RenderCell& cell = context->cell;
  cell.coloured = 1;
  // Borrowed from the caller, which must keep the buffer alive until the drawing ends.
  cell.pixels = pixels;
  cell.rows = frame.rows;
  cell.width = frame.columns;
  cell.dataSize = pixelCount * 4;
  context->cellTarget = 1;
  renderUseDeviceWriters(context);
  return 0;
}

// Runs the walk under the document's run limits and returns its error code, 0 when the list was
// drawn. The walker works on its own copy of the context's operators.
int drawList(RendStruct* context, FPPage* page, VisObj* list) {
  Render walker = {};
  walker.document = page->doc;
  walker.list = list;
  walker.page = page;
  walker.ops = context->ops;
  return fpRunWithBudget(page->doc, kRenderRunLimits, nullptr,
                         [&] { return renderDisplayList(context, &walker, &walker.ops, nullptr, nullptr, 0); });
}

}  // namespace

uint8_t* ripDisplayListToMem(FPPage* page, VisObj* list, const FPColour*, const FPRect* rect) {
  if (!page || !rect) {
    trvSetError(kErrInvalidArgument, "ripDisplayListToMem: no page or rectangle");
    return nullptr;
  }
  MemFrame frame;
  if (frameOf(rect, &frame)) return nullptr;
  ContextPtr context(renderNewContext("ripDisplayListToMem renderer"));
  if (!context) return nullptr;
  // Must equal the dataSize that setUp gives the cell: a frame of 10 by 20 needs 800 bytes in both
  // places.
  const std::size_t size = static_cast<std::size_t>(frame.columns) * static_cast<std::size_t>(frame.rows) * 4;
  Bytes pixels(filledBlock(size, 0xFF, "ripDisplayListToMem data"));
  if (!pixels) return nullptr;
  if (setUp(context.get(), page, rect, frame, pixels.get())) return nullptr;
  if (drawList(context.get(), page, list)) return nullptr;
  // The cell record only borrows the pixels.
  context->cell = RenderCell{};
  return pixels.release();
}
