#pragma once
// What the probe's editing commands share: preparing a page as showing it
// prepares it.
struct FPDoc;
struct FPPage;

// The page prepared as showing it prepares it: the renderer expands its
// gradients and the engine builds its clip tree. 0 or the error code.
int probePreparePage(FPDoc* doc, FPPage* page);
