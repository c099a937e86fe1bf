#pragma once
// What the renderer asks of the editing engine, which lives above it: the
// engine registers these at its start. With no engine registered there is
// no selection to keep in step and no text decoration on any page.
#include "doc/page/page_record.h"

struct RenderEditHooks {
  // Rebuilds the selection's clip tree for the page.
  int (*rebuildClipTree)(FPPage* page);
  // Refreshes the selection's clipping-mask items of the page.
  int (*refreshClipMasks)(FPPage* page);
  // Brings the selection's group records of the page's forms up to date.
  int (*processFormGroups)(FPPage* page);
  // Puts the page's text decorations (underlines, strike-throughs) into the
  // list before it is drawn, and takes them out again.
  int (*installDecorations)(FPPage* page);
  void (*freeDecorations)(FPPage* page);
};

// Registers the hooks (copied; null clears them).
void renderSetEditHooks(const RenderEditHooks* hooks);

// Each calls its hook, answering 0 when none is registered. Decorations on a
// page without a registered engine cannot be drawn: error 26.
int renderRebuildClipTree(FPPage* page);
int renderRefreshClipMasks(FPPage* page);
int renderProcessFormGroups(FPPage* page);
int renderInstallDecorations(FPPage* page);
void renderFreeDecorations(FPPage* page);
