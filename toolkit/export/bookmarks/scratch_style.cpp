/*
 * Creates a style and its output map, making the style active only when both exist; destruction
 * reinstates the previously active style before freeing the map and style.
 */
#include "export/bookmarks/scratch_style_internal.h"

#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "export/outmap/output_map.h"
#include "export/style/trv_style.h"

ScratchStyle::ScratchStyle() : previous_(trvGetActiveStyle()), style_(trvStyleCreate()) {
  map_ = style_ ? trvOutputMapCreate() : nullptr;
  if (!map_) {
    code_ = trvGetError();
    return;
  }
  trvStyleSetOutputMap(style_, map_);
  trvSetActiveStyle(style_);
}

ScratchStyle::~ScratchStyle() {
  trvSetActiveStyle(previous_);
  trvOutputMapFree(map_);
  trvStyleFree(style_);
}
