#pragma once
// Making and releasing the render context of one render.
#include "core/parser/run_budget.h"
#include "render/context/render_request.h"
#include "render/context/rend_struct.h"

// What reading content while a band is drawn may take: glyph procedures
// (each run and walked, glyphs showing glyphs counted at every level),
// patterns' and soft masks' content and font programs loaded on the way, in
// the units of core/parser/run_budget.h. Past it, glyph procedures draw
// nothing and the rest of the band is drawn. Some 60,000 glyph procedures
// fit.
constexpr FPRunLimits kRenderRunLimits = {int64_t{1} << 26, int64_t{512} << 20};

// A zeroed context (tag `tag`), owned by the caller (renderFreeContext).
// Null with error 4.
RendStruct* renderNewContext(const char* tag);

// Fills the context from the request: the current operations (the device's
// slots, which renderSelectDevice must have set), the render operations, the
// document's glyph cache, the area and requested size, the point buffer, the 4 KB chain, the default
// colours and band number 1. 0, or error 4.
int renderSetup(RendStruct* context, const RenderRequest* request);

// Frees everything the context owns (band memory, saved clip maps, point
// buffer, chain, dither and sink rows, the walker) and the context itself;
// null is ignored. The sink is not touched: close or abort it first.
void renderFreeContext(RendStruct* context, Render* walker);
