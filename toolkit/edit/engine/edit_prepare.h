#pragma once
// Preparing a page for editing: the renderer's page preparation expands its
// gradients and the engine builds the clip tree as it goes.

struct FPDoc;
struct FPPage;

// Renders `page` into one grey pixel written to `scratchPath` (raw rows),
// which prepares it; what the render could not draw does not matter here.
// 0 or the render's error code.
int fpEditPreparePage(FPDoc* doc, FPPage* page, const char* scratchPath);
