#pragma once
// Making and releasing the render context of one render.
#include "render/context/render_request.h"
#include "render/context/rend_struct.h"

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
