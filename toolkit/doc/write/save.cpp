// The save driver: prepare the document, write every object of the
// cross-reference in number order (the objects of one object stream
// together), end the file and put it in place.
#include "doc/write/save.h"
#include "core/base/memory_guard.h"


#include "core/objects/document_record.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/objects/object_table.h"
#include "core/base/progress.h"
#include "core/security/security_write.h"
#include "core/parser/xref.h"
#include "core/parser/xref_walk_order.h"
#include "doc/annots/page_annots.h"
#include "doc/model/document_access.h"
#include "doc/write/content_uses_internal.h"
#include "doc/write/font_trim_backup_internal.h"
#include "doc/write/save_steps.h"
#include "fonts/list/font_list.h"
#include "doc/write/writer.h"
#include "doc/write/writer_file_internal.h"

namespace {

ProgBar* progressBar() {
  ProgBar* bar = nullptr;
  fpGetProgress(&bar, nullptr, nullptr);
  return bar;
}

// A cancel through the progress bar stops the save.
int progressText(const char* text) {
  return trvProgressMessage(progressBar(), 0, "%s", text) ? trvGetError() : 0;
}

int prepareFonts(FPDoc* doc, FontTrimBackup* trims) {
  int rc = progressText("Tidying font resources...");
  if (rc == 0) rc = fpDocTidyFonts(doc);
  if (rc == 0 && fpGetSubsetFonts()) rc = fpSaveSubsetFonts(doc, trims);
  return rc;
}

int prepare(FPDoc* doc, int dropParsed, bool intermediate, FontTrimBackup* trims) {
  int rc = fpDocDropUnreadableAnnots(doc);
  if (rc == 0) rc = intermediate ? fpDocMarkEditedPages(doc) : prepareFonts(doc, trims);
  progressText("");
  if (rc == 0) rc = fpDocProcessPages(doc, dropParsed);
  if (rc == 0) fpDocLeaveOutUnusedContent(doc);
  return rc;
}

int writeObjects(SerialisationInfo* writer, bool report) {
  ProgBar* bar = report ? progressBar() : nullptr;
  const float step = writer->objectCount > 0 ? 100.0f / static_cast<float>(writer->objectCount) : 0;
  float done = 0;
  for (const int32_t i : fpXrefWalkOrder(writer->doc, writer->objectCount)) {
    if (bar && trvProgressMessage(bar, 0, "Saving file %d%% complete", static_cast<int>(done))) return trvGetError();
    done += step;
    const FPObjKey key = fpXrefGetEntryKey(writer->doc, i);
    // The file's cross-reference streams and object streams are not written:
    // the objects they hold are, each as an object of its own, and one table
    // lists them.
    if (!key || fpXrefIsCrossRefData(writer->doc, static_cast<int32_t>(fpObjKeyNumber(key)))) continue;
    if (int rc = fpWriterWriteObj(writer, key)) return rc;
  }
  return 0;
}

// The document goes on reading its own file after the save. When the save
// replaces that file, the document keeps the old one open, so that what it
// has not read yet is still where its cross-reference says.
int keepSourceReadable(FPDoc* doc, const char* path) {
  if (!doc->fileFeed || !fpDocIsOwnFile(doc, path)) return 0;
  return fpFileFeedHoldOpen(doc->fileFeed);
}

int writeDocument(const char* path, FPDoc* doc, bool report) {
  SerialisationInfo* writer = fpWriterBegin(path, doc);
  if (!writer) return trvGetError();
  int rc = writeObjects(writer, report);
  if (rc == 0) rc = keepSourceReadable(doc, path);
  if (rc == 0) rc = fpWriterEnd(writer);
  fpWriterClose(writer);
  return rc;
}

}  // namespace

int fpDocSave(const char* path, FPDoc* doc, int dropParsed, int writeOnly, int intermediate) {
  if (!path || !doc) return trvSetError(kErrInvalidArgument, "fpDocSave: no document or path");
  const bool quiet = intermediate || fpGetIntermediateSave();
  doc->writing = quiet;
  fpDocClearWrittenMarks(doc);
  // Fonts trimmed for a file that was not written are whole again.
  FontTrimBackup trims;
  int rc = trvGuardMemory("fpDocSave", [&] {
    int done = fpDocWriteEncrypt(doc, &doc->saveSecurity);
    if (done == 0 && !writeOnly) done = prepare(doc, dropParsed, quiet, &trims);
    return done == 0 ? writeDocument(path, doc, !writeOnly) : done;
  });
  if (rc != 0) trims.Restore(doc);
  if (!writeOnly) progressText("");
  if (rc == 0 && !quiet) {
    fpDocClearPageMarks(doc);
    fpDocFreeFontList(doc);  // built again on demand, from what the saved pages hold
  }
  doc->writing = 0;
  return rc;
}
