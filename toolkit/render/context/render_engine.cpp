/*
 * Ties the renderer into the engine's start, stop and document release through one static part
 * record. The record is added only once the document library's parts have gone in without error,
 * so a failed add there leaves this one out.
 */
#include "render/context/render_engine.h"

#include "core/base/engine_parts.h"
#include "doc/annotitems/annot_item_note.h"
#include "doc/model/doc_engine.h"
#include "render/files/tiff_glue.h"
#include "render/glyph/glyph_cache.h"
#include "render/view/memory_bitmap.h"

namespace {

// Note icons get their bitmaps from the memory target.
void* drawNoteIcon(FPPage* page, VisObj* list, const FPColour* colour, const FPRect* area) {
  return ripDisplayListToMem(page, list, colour, area);
}

int renderEngineStart() {
  tiffGlueInstallHandlers();
  trvAnnotJoinRenderer(drawNoteIcon);
  return 0;
}

// Withdraws only the icon drawer; the libtiff handlers stay installed.
void renderEngineStop() { trvAnnotJoinRenderer(nullptr); }

const FPEnginePart kRenderPart = {
    .start = renderEngineStart, .stop = renderEngineStop, .freeDocument = renderFreeDocCache};

}  // namespace

int fpRenderAddEngineParts() {
  if (int rc = fpDocAddEngineParts()) return rc;
  return fpEngineAddPart(&kRenderPart);
}
