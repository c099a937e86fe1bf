// Stem edges, snapped stem width and alignment zones of a glyph run.
#include "fonts/outline/glyph_hints_internal.h"

#include <algorithm>
#include <cmath>

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/objects/array.h"
#include "core/objects/object_access.h"
#include "core/objects/dict_find.h"
#include "fonts/font/raw_font.h"

namespace {

constexpr int kMaxStemSnap = 20;
constexpr float kDefaultBlueScale = 0.039625f;

// Type 1 stems are (position, width) pairs; Type 2 values accumulate, each
// edge the previous one plus the value, and a stem's edges are put in order.
int storeEdges(CharStringContext* ctx, const FPPoint* values, int32_t count, bool vertical) {
  GlyphOutline* outline = ctx->outline;
  const int32_t edges = count - count % 2;
  if (edges == 0) return 0;
  auto* out = static_cast<FPPoint*>(trvChainAllocr(outline->chain, sizeof(FPPoint) * static_cast<std::size_t>(edges)));
  if (!out) return trvGetError();
  float previous = 0;
  for (int32_t k = 0; k < edges; k += 2) {
    const float a = vertical ? values[k].x : values[k].y;
    const float b = vertical ? values[k + 1].x : values[k + 1].y;
    float low, high;
    if (ctx->kind == kRawFontType1) {
      low = a;
      high = a + b;
    } else {
      low = previous + a;
      high = low + b;
      previous = high;
      if (high < low) std::swap(low, high);
    }
    out[k] = vertical ? FPPoint{low, 0} : FPPoint{0, low};
    out[k + 1] = vertical ? FPPoint{high, 0} : FPPoint{0, high};
  }
  if (vertical) {
    outline->vStemEdges = out;
    outline->vStemEdgeCount = edges;
  } else {
    outline->hStemEdges = out;
    outline->hStemEdgeCount = edges;
  }
  return 0;
}

float element(FPArray* array, int32_t index) {
  FPObj* value = fpArrayGetObj(array, index);
  return value ? fpObjToFloat(value) : 0;
}

// A zone edge as a glyph coordinate. Edges reach here as floats, and an
// edge at the end of the 32-bit range (2147483647 rounds up to 2^31 as a
// float) is no integer any more: it is clamped back into the range.
int32_t zoneEdge(FPArray* blues, int32_t index) { return fpTruncateToInt(element(blues, index)); }

// StdVW, or the StemSnapV entry nearest the first vertical stem's width.
void snapStemWidth(GlyphOutline* outline, FPDict* privateDict) {
  FPArray* stdVW = fpDictFindArray(privateDict, "StdVW");
  const float standard = stdVW && fpArrayCount(stdVW) > 0 ? element(stdVW, 0) : -1;
  FPArray* snaps = fpDictFindArray(privateDict, "StemSnapV");
  const int32_t count = snaps ? std::min(fpArrayCount(snaps), kMaxStemSnap) : 0;
  if (count == 0) {
    outline->snappedStemWidth = standard;
    return;
  }
  const float width = outline->vStemEdges[1].x - outline->vStemEdges[0].x;
  float best = element(snaps, 0);
  for (int32_t k = 1; k < count; ++k)
    if (std::fabs(element(snaps, k) - width) < std::fabs(best - width)) best = element(snaps, k);
  outline->snappedStemWidth = best;
}

// The zone bottom the glyph's top aligns to: the first zone holding it,
// else the nearest zone above it, else the last value examined.
int32_t topAlignment(FPArray* blues, int32_t count, int32_t top) {
  int32_t above = 0;
  for (int32_t k = 2; k + 1 < count; k += 2) {
    const int32_t bottom = zoneEdge(blues, k), zoneTop = zoneEdge(blues, k + 1);
    if (top >= bottom && top <= zoneTop) return bottom;
    if (bottom > top && (above == 0 || bottom < above)) above = bottom;
  }
  if (above != 0) return above;
  return count >= 4 ? zoneEdge(blues, count - 1 - (count % 2 == 0 ? 0 : 1)) : zoneEdge(blues, 0);
}

int storeAlignments(CharStringContext* ctx) {
  GlyphOutline* outline = ctx->outline;
  const GlyphBounds& bounds = ctx->bounds;
  int32_t bottom = bounds.minY, top = bounds.maxY;
  FPArray* blues = ctx->kind != kRawFontCIDCFF ? fpDictFindArray(ctx->privateDict, "BlueValues") : nullptr;
  const int32_t count = blues ? fpArrayCount(blues) : 0;
  if (count >= 1) {
    outline->blueScale = fpDictNumberOr(ctx->privateDict, "BlueScale", kDefaultBlueScale);
    bottom = zoneEdge(blues, count > 1 ? 1 : 0);
    if (bounds.minY < zoneEdge(blues, 0)) bottom = bounds.minY;
    top = topAlignment(blues, count, bounds.maxY);
  }
  auto* values = static_cast<int32_t*>(trvChainAllocr(outline->chain, 2 * sizeof(int32_t)));
  if (!values) return trvGetError();
  values[0] = top;
  values[1] = bottom;
  outline->topAlignment = &values[0];
  outline->bottomAlignment = &values[1];
  return 0;
}

}  // namespace

int glyphHintsStore(CharStringContext* ctx) {
  const StemRecord& stems = ctx->stems;
  if (int rc = storeEdges(ctx, stems.h, stems.hCount, false)) return rc;
  if (int rc = storeEdges(ctx, stems.v, stems.vCount, true)) return rc;
  if (ctx->outline->vStemEdgeCount > 0) snapStemWidth(ctx->outline, ctx->privateDict);
  return storeAlignments(ctx);
}
