/*
 * Lets a page without decorations through and reports kErrNotAvailable for one that has them, for
 * a changed form stream and for grouping forms; freeing decorations does nothing.
 */
#include "doc/content_writer_seams.h"

#include "core/error_status.h"

int writerSeamInstallDecorations(FPPage* page, VisObj**, VisObj**) {
  if (!page->decorations) return 0;
  return trvSetError(kErrNotAvailable, "Writing text decorations is not available yet");
}

void writerSeamFreeDecorations(FPPage*) {}

int writerSeamModifyFormStream(FPPage*, VisObj*) {
  return trvSetError(kErrNotAvailable, "Rewriting the stream of a changed form is not available yet");
}

int writerSeamGroupForm(FPPage*, VisObj*, VisObj*) {
  return trvSetError(kErrNotAvailable, "Grouping the forms of a page for editing is not available yet");
}
