/*
 * Fails both content-writing steps with kErrNotAvailable and ignores the arguments, so no file,
 * box or stream is touched.
 */
#include "doc/form_writer_seam.h"

#include "core/error_status.h"

int formWriteNodes(FPPage*, VisObj*, VisObj*, const char*, FPRect*, FPDict*) {
  return trvSetError(kErrNotAvailable, "The page content writer is not available");
}

FPStream* formCompressFile(FPDoc*, const char*, FPStream*) {
  trvSetError(kErrNotAvailable, "The page content writer is not available");
  return nullptr;
}
