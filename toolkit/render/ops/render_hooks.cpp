/*
 * Holds one process-wide table of callbacks and forwards each call through it to whatever is
 * registered. Registering replaces the whole table, and an entry left null counts as success with
 * nothing done.
 */
#include "render/ops/render_hooks.h"

#include "core/base/error_status.h"

namespace {

RenderEditHooks gHooks = {};

}  // namespace

void renderSetEditHooks(const RenderEditHooks* hooks) { gHooks = hooks ? *hooks : RenderEditHooks{}; }

int renderRebuildClipTree(FPPage* page) { return gHooks.rebuildClipTree ? gHooks.rebuildClipTree(page) : 0; }

int renderRefreshClipMasks(FPPage* page) { return gHooks.refreshClipMasks ? gHooks.refreshClipMasks(page) : 0; }

int renderProcessFormGroups(FPPage* page) { return gHooks.processFormGroups ? gHooks.processFormGroups(page) : 0; }

int renderInstallDecorations(FPPage* page) {
  if (gHooks.installDecorations) return gHooks.installDecorations(page);
  // A null page, or one that carries no decorations, passes as success.
  if (page && page->decorations) return trvSetError(kErrNotAvailable, "Drawing text decorations is not available yet");
  return 0;
}

void renderFreeDecorations(FPPage* page) {
  if (gHooks.freeDecorations) gHooks.freeDecorations(page);
}
