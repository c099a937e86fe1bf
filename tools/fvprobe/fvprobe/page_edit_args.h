#pragma once
// What the probe's editing commands share: reading lists of numbers and
// preparing a page as showing it prepares it.
struct FPDoc;
struct FPPage;

// `count` numbers separated by commas, read locale-independently; false
// unless exactly that many stand in `text`.
bool readProbeFloats(const char* text, int count, float* values);

// The page prepared as showing it prepares it: the renderer expands its
// gradients and the engine builds its clip tree. 0 or the error code.
int probePreparePage(FPDoc* doc, FPPage* page);
