/*
 * Works from the top device row down: the image's rows are cut to the band and the clip, and each
 * remaining row gets a linear map from pixel column to image coordinates, which yields the columns
 * inside the image. Stencil spans go out as runs of the fill colour, other spans as converted
 * pixels gathered in the sampler's line memory. The sampler must be set up and hold its samples
 * first, since its row and column counts pick the sample.
 */
#include "render/image/image_rows.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/base/error_status.h"
#include "render/device/render_entries.h"

namespace {

// A pixel whose centre lies this close outside the image still takes its edge sample.
constexpr double kEdge = 1e-6;

// Image coordinates (u, v) at pixel centre x of one device row: u = du x + u0.
struct RowMap {
  double du, u0, dv, v0;
};

// The row's centre is y - 0.5 and a column's is x + 0.5, both divided by the scale. With xScale 2,
// dx is 0.5 and half is 0.25, so u grows by m.a / 2 per pixel.
RowMap rowMap(const RendStruct* context, const FPMatrix& m, int64_t y) {
  double py = (static_cast<double>(y) - 0.5) / context->yScale;
  double dx = 1.0 / context->xScale, half = 0.5 / context->xScale;
  return {m.a * dx, m.a * half + m.c * py + m.e, m.b * dx, m.b * half + m.d * py + m.f};
}

// Narrows [*lo, *hi] to the x where slope x + offset lies in [0, 1].
void narrow(double slope, double offset, double* lo, double* hi) {
  // A constant coordinate either leaves the range alone or, outside the image, empties it by
  // putting hi below lo.
  if (std::fabs(slope) < 1e-12) {
    if (offset < -kEdge || offset > 1 + kEdge) *hi = *lo - 1;
    return;
  }
  // A negative slope swaps the two crossings, hence the min and max below.
  double a = (-kEdge - offset) / slope, b = (1 + kEdge - offset) / slope;
  *lo = std::max(*lo, std::min(a, b));
  *hi = std::min(*hi, std::max(a, b));
}

// The pixel columns of the row inside the image and the allowed columns.
bool rowSpan(const RowMap& map, int64_t left, int64_t right, int64_t* first, int64_t* last) {
  double lo = static_cast<double>(left), hi = static_cast<double>(right);
  narrow(map.du, map.u0, &lo, &hi);
  narrow(map.dv, map.v0, &lo, &hi);
  if (!(hi >= lo)) return false;
  *first = static_cast<int64_t>(std::ceil(lo));
  *last = static_cast<int64_t>(std::floor(hi));
  // A span that holds no whole column is empty: 3.2 to 3.8 rounds to 4 and 3.
  return *first <= *last;
}

// Position 0.5 of 4 samples gives 2; position 1.0 gives 4, pulled back to 3. Negative and NaN
// positions give 0.
int32_t sampleIndex(double t, int32_t count) {
  double scaled = std::floor(t * count);
  if (!(scaled > 0)) return 0;
  return scaled >= count ? count - 1 : static_cast<int32_t>(scaled);
}

// Gathers neighbouring converted pixels into one output call. A run has no gaps, so skipping pixel
// x takes flush() and then start(x + 1).
struct RowWriter {
  RendStruct* context;
  ImageSampler* sampler;
  int64_t y;
  int bandRow;
  int64_t runStart;
  uint8_t* out;
  int count;

  void start(int64_t x) {
    runStart = x;
    count = 0;
    out = sampler->lineMemory;
    context->device.rowStart(static_cast<int>(x), context->devLeft);
  }
  void flush() {
    if (count > 0) renderPutRow(context, sampler->lineMemory, count, static_cast<int>(runStart), static_cast<int>(y));
    count = 0;
  }
};

bool clipMapHides(const RendStruct* context, int64_t x, int bandRow) {
  if (!context->clipMapActive || !context->clipMaps.map1) return false;
  return !renderClipMapAt(context, static_cast<int>(x - context->devLeft), bandRow);
}

int drawImageSpan(RendStruct* context, ImageSampler* s, const RowMap& map, int64_t y, int64_t first, int64_t last,
                  bool consultClip) {
  RowWriter writer = {context, s, y, renderBandRowOf(context, y), 0, nullptr, 0};
  writer.start(first);
  for (int64_t x = first; x <= last; ++x) {
    if (consultClip && clipMapHides(context, x, writer.bandRow)) {
      writer.flush();
      writer.start(x + 1);
      continue;
    }
    double u = map.du * static_cast<double>(x) + map.u0, v = map.dv * static_cast<double>(x) + map.v0;
    // v grows upwards while sample rows count from the top, hence 1 - v.
    const int32_t row = sampleIndex(1 - v, s->rows), column = sampleIndex(u, s->columns);
    if (imageSampleKeyedOut(s, row, column)) {
      writer.flush();
      writer.start(x + 1);
      continue;
    }
    const FPColour* colour = imageSampleColour(context, s, row, column);
    if (!colour) return trvGetError();
    writer.out = context->device.colourBytes(writer.out, colour);
    ++writer.count;
  }
  writer.flush();
  return 0;
}

void drawStencilSpan(RendStruct* context, ImageSampler* s, const RowMap& map, int64_t y, int64_t first,
                     int64_t last) {
  int64_t run = -1;
  // The extra step to last + 1 never paints, which closes a run touching the edge: painted columns
  // 12 to 14 with last 14 go out at x = 15 with length 3.
  for (int64_t x = first; x <= last + 1; ++x) {
    bool paints = false;
    if (x <= last) {
      double u = map.du * static_cast<double>(x) + map.u0, v = map.dv * static_cast<double>(x) + map.v0;
      paints = imageStencilPaints(s, sampleIndex(1 - v, s->rows), sampleIndex(u, s->columns));
    }
    if (paints && run < 0) run = x;
    if (!paints && run >= 0) {
      renderPutSpan(context, static_cast<int>(run), static_cast<int>(y), static_cast<int>(x - run), &s->fill);
      run = -1;
    }
  }
}

}  // namespace

ImageRows imageQuadRows(const RendStruct* context, const FPQuad* quad) {
  double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
  for (const FPPoint& p : quad->p) {
    low = std::min(low, static_cast<double>(p.y) * context->yScale);
    high = std::max(high, static_cast<double>(p.y) * context->yScale);
  }
  // Row y covers (y - 1, y]: its centre y - 0.5 inside the quad's range.
  constexpr double kFar = 4e9;
  // A quad from y 2 to 5 gives rows 3 to 5. The clamp keeps the conversion to int64_t defined for
  // huge coordinates.
  low = std::clamp(std::ceil(low + 0.5), -kFar, kFar);
  high = std::clamp(std::floor(high + 0.5), -kFar, kFar);
  return {static_cast<int64_t>(low), static_cast<int64_t>(high)};
}

ImageRows imageBandRows(const RendStruct* context) {
  int64_t base = int64_t{context->outHeight} + context->devBottom;
  // Band rows count downwards from base and endRow is exclusive: base 100, firstRow 0 and endRow
  // 10 give device rows 91 to 100.
  return {base - context->endRow + 1, base - context->firstRow};
}

int imageDrawRows(RendStruct* context, ImageSampler* s, ImageRows rows, bool consultClip) {
  ImageRows band = imageBandRows(context);
  int64_t low = std::max(rows.low, band.low), high = std::min(rows.high, band.high);
  int64_t left = context->devLeft, right = int64_t{context->devLeft} + context->outWidth - 1;
  if (consultClip) {
    // clipBottom and clipRight are exclusive, clipTop and clipLeft inclusive: bottom 10 and top 20
    // allow rows 11 to 20.
    low = std::max<int64_t>(low, int64_t{context->clipBottom} + 1);
    high = std::min<int64_t>(high, context->clipTop);
    left = std::max<int64_t>(left, context->clipLeft);
    right = std::min<int64_t>(right, int64_t{context->clipRight} - 1);
  }
  for (int64_t y = high; y >= low; --y) {
    RowMap map = rowMap(context, s->inverse, y);
    int64_t first, last;
    if (!rowSpan(map, left, right, &first, &last)) continue;
    if (s->stencil) {
      drawStencilSpan(context, s, map, y, first, last);
    } else if (int rc = drawImageSpan(context, s, map, y, first, last, consultClip)) {
      return rc;
    }
  }
  return 0;
}
