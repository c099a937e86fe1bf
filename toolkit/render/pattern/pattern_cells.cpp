/*
 * Finds, stores and evicts drawn cells in the context's cache, matched by pattern pointer and
 * exactly equal matrix. A clock stamps a cell when it is kept or found, and the smallest stamp
 * goes first. Keeping does not look for a match, so without renderCellFind before it a duplicate
 * is stored.
 */
#include "render/pattern/pattern_cells.h"

#include <cstdlib>

namespace {

bool sameMatrix(const FPMatrix& a, const FPMatrix& b) {
  return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.e == b.e && a.f == b.f;
}

int64_t cellBytes(const RenderCell& cell) {
  // Rows are widened before the multiplication, so a large mask does not overflow int.
  return static_cast<int64_t>(cell.dataSize) + int64_t{cell.rows} * cell.maskStride;
}

bool overBudget(const RendStruct* context, const RenderCell& added) {
  const RenderCellCache& cache = context->cells;
  int64_t bytes = cellBytes(added);
  for (int i = 0; i < cache.count; ++i) bytes += cellBytes(cache.kept[i].cell);
  return cache.count >= kRenderKeptCells || bytes > context->budget;
}

// The least recently used cell other than the one in force, or -1.
int leastRecentlyUsed(const RendStruct* context) {
  const RenderCellCache& cache = context->cells;
  int oldest = -1;
  for (int i = 0; i < cache.count; ++i) {
    // Freeing this one would leave context->cell pointing at freed pixels.
    if (cache.kept[i].cell.pixels == context->cell.pixels) continue;
    if (oldest < 0 || cache.kept[i].lastUse < cache.kept[oldest].lastUse) oldest = i;
  }
  return oldest;
}

void freeKept(RenderCellCache* cache, int index) {
  std::free(cache->kept[index].cell.pixels);
  std::free(cache->kept[index].cell.mask);
  // The last entry fills the gap, so position says nothing of age: with 4 kept, freeing index 1
  // moves entry 3 there, and pointers from renderCellFind go stale.
  cache->kept[index] = cache->kept[--cache->count];
}

}  // namespace

const RenderCell* renderCellFind(RendStruct* context, const FPDict* pattern, const FPMatrix* device) {
  RenderCellCache& cache = context->cells;
  for (int i = 0; i < cache.count; ++i) {
    RenderKeptCell& kept = cache.kept[i];
    if (kept.cell.pattern != pattern || !sameMatrix(kept.cell.device, *device)) continue;
    kept.lastUse = ++cache.clock;
    return &kept.cell;
  }
  return nullptr;
}

void renderCellKeep(RendStruct* context, const RenderCell* cell) {
  RenderCellCache& cache = context->cells;
  // With one cell in force at most, one can always go while the count is full.
  while (overBudget(context, *cell)) {
    const int oldest = leastRecentlyUsed(context);
    // A cell larger than the whole budget is still kept.
    if (oldest < 0) break;
    freeKept(&cache, oldest);
  }
  cache.kept[cache.count++] = {*cell, ++cache.clock};
}

void renderCellsFree(RendStruct* context) {
  RenderCellCache& cache = context->cells;
  while (cache.count > 0) freeKept(&cache, cache.count - 1);
  context->cell = RenderCell{};
}
