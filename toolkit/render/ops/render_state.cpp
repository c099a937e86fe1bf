#include "render/ops/render_state.h"

#include <cstdlib>

#include "core/base/alloc.h"

namespace {

// Keeps one map given up for the next clip: clips inside saves come and go
// by the thousand on some pages, each with a map the size of the band. A
// map given up is a private map 1 of what is drawn into, of its size.
void giveUpClipMap(RendStruct* context, uint8_t* map) {
  RenderClipMaps& maps = context->clipMaps;
  if (maps.spare) {
    std::free(map);
  } else {
    maps.spare = map;
    maps.spareSize = maps.size;
  }
}

}  // namespace

uint8_t* renderTakeClipMap(RendStruct* context) {
  RenderClipMaps& maps = context->clipMaps;
  uint8_t* map = maps.spare;
  if (map && maps.spareSize < maps.size) {
    std::free(map);
    map = nullptr;
  }
  maps.spare = nullptr;
  maps.spareSize = 0;
  if (!map) map = static_cast<uint8_t*>(trvMalloc(maps.size ? maps.size : 1, "clipmap1 data"));
  return map;
}

int renderSaveState(RendStruct* context) {
  if (context->depth >= kRenderStateDepth) {
    ++context->overflowSaves;
    return 0;
  }
  RenderSavedState& state = context->states[context->depth++];
  state.clipMap = context->clipMaps.map1;
  state.clipRect = context->clipRect;
  state.clipTop = context->clipTop;
  state.clipBottom = context->clipBottom;
  state.clipLeft = context->clipLeft;
  state.clipRight = context->clipRight;
  state.clipMapActive = context->clipMapActive;
  state.clipMapInSync = context->clipMap1InSync;
  context->clipMapShared = 1;
  return 0;
}

int renderRestoreState(RendStruct* context) {
  if (context->overflowSaves > 0) {
    --context->overflowSaves;
    return 0;
  }
  if (context->depth == 0) return 0;
  RenderSavedState& state = context->states[context->depth - 1];
  if (state.clipMap) {
    if (context->clipMaps.map1 != state.clipMap) giveUpClipMap(context, context->clipMaps.map1);
    context->clipMaps.map1 = state.clipMap;
    context->clipRect = state.clipRect;
    context->clipTop = state.clipTop;
    context->clipBottom = state.clipBottom;
    context->clipLeft = state.clipLeft;
    context->clipRight = state.clipRight;
    context->clipMapActive = state.clipMapActive;
    // The map put back may hold an outer clip: a later clip must intersect
    // with it, so the in-sync flag comes back as it was saved.
    context->clipMap1InSync = state.clipMapInSync;
    state.clipMap = nullptr;
  }
  context->drawingIntoClipMap = 0;
  --context->depth;
  context->clipMapShared = context->depth > 0 && context->states[context->depth - 1].clipMap == context->clipMaps.map1;
  return 0;
}

void renderFreeStateStack(RendStruct* context) {
  for (int i = 0; i < kRenderStateDepth; ++i) {
    uint8_t* map = context->states[i].clipMap;
    bool sharedWithNext = i + 1 < kRenderStateDepth && context->states[i + 1].clipMap == map;
    if (map && !sharedWithNext && map != context->clipMaps.map1) std::free(map);
  }
  for (RenderSavedState& state : context->states) state = RenderSavedState{};
  context->depth = 0;
  context->overflowSaves = 0;
}
