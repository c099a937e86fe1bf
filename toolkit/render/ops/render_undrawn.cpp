/*
 * Gathers the display-list nodes that could not be drawn into a record owned by the context, and
 * turns the counts into one closing error. The record holds node pointers across bands, so a node
 * tried again in a later band leaves the counts as they are. Without a record, noting a node only
 * clears the error and the report is success.
 */
#include "render/ops/render_undrawn.h"

#include <new>
#include <unordered_set>

#include "core/base/error_status.h"

struct RenderUndrawn {
  std::unordered_set<const VisObj*> nodes;
  int text = 0;
  int path = 0;
  int image = 0;
  bool lost = false;  // a node could not be recorded: the count is a lower bound
};

int renderUndrawnCreate(RendStruct* context) {
  context->undrawn = new (std::nothrow) RenderUndrawn;
  return context->undrawn ? 0 : trvSetError(kErrOutOfMemory, "Render undrawn nodes");
}

void renderUndrawnFree(RendStruct* context) {
  delete context->undrawn;
  context->undrawn = nullptr;
}

void renderNoteUndrawn(RendStruct* context, const VisObj* node) {
  trvClearError();
  RenderUndrawn* undrawn = context->undrawn;
  if (!undrawn) return;
  try {
    if (!undrawn->nodes.insert(node).second) return;
  } catch (const std::bad_alloc&) {
    undrawn->lost = true;
  }
  // Images and inline images both end up in the default count.
  switch (node->kind) {
    case kVisText: ++undrawn->text; break;
    case kVisPath: ++undrawn->path; break;
    default: ++undrawn->image; break;
  }
}

int renderUndrawnCount(const RendStruct* context, int* text, int* path, int* image) {
  const RenderUndrawn* undrawn = context->undrawn;
  if (text) *text = undrawn ? undrawn->text : 0;
  if (path) *path = undrawn ? undrawn->path : 0;
  if (image) *image = undrawn ? undrawn->image : 0;
  if (!undrawn) return 0;
  // A lost node adds 1, so the report still fails when the set stayed empty.
  return static_cast<int>(undrawn->nodes.size()) + (undrawn->lost ? 1 : 0);
}

int renderUndrawnReport(const RendStruct* context) {
  int text, path, image;
  if (renderUndrawnCount(context, &text, &path, &image) == 0) return 0;
  return trvSetError(kErrNotAvailable,
                     "Drawing is not available yet for %d text, %d path and %d image nodes of page %d", text, path,
                     image, context->page ? context->page->index + 1 : 0);
}
