/*
 * Refuses a page that has decorations before touching its list, so freeing has nothing to undo.
 */
#include "doc/write/content_writer_seams_internal.h"

#include "core/base/error_status.h"

int writerSeamInstallDecorations(FPPage* page, VisObj**, VisObj**) {
  if (!page->decorations) return 0;
  return trvSetError(kErrNotAvailable, "Writing text decorations is not available yet");
}

void writerSeamFreeDecorations(FPPage*) {}
