#pragma once
// Drawing in grey into a buffer of a byte a band pixel instead of the band:
// how soft masks get their coverage.
#include <functional>

#include "render/context/rend_struct.h"

// Fills `pixels` (outWidth x bandRows bytes) with `backdrop`, then runs
// `draw` with the context redirected into it: a grey device, the band's
// device geometry, clip maps and state stack of its own. The paint being
// selected around it keeps its device, writers, pattern cell and points.
// 0, or the redirect's or `draw`'s error.
int maskDrawGrey(RendStruct* context, uint8_t* pixels, uint8_t backdrop, const std::function<int()>& draw);
