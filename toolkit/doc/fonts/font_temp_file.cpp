/*
 * Makes the temporary files behind font streams. fontFileStream takes a new registered file from
 * fontTempFile, copies the source into it and hands it to fontTempStream, which builds the stream.
 */
#include "doc/fonts/font_temp_file.h"

#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "core/filters/stream_record.h"
#include "doc/model/document_lists.h"
#include "doc/write/content_writer.h"
#include "core/objects/dict_find.h"
#include "core/objects/object_access.h"
#include "core/objects/object_make.h"

int fontTempFile(FPDoc* doc, char* buffer, std::size_t size) {
  if (int rc = trvTempName(buffer, size)) return rc;
  if (int rc = fpDocAddTempFile(doc, buffer)) {
    // Without registration nothing would remove the file at closing, so it goes now.
    trvRemove(buffer);
    return rc;
  }
  return 0;
}

FPStream* fontTempStream(FPDoc* doc, const char* path, uint32_t length) {
  FPStream* stream = fpStreamFileDeflateLater(doc, path);
  if (stream && fpDictPutKey(stream->dict, "Length1", fpObjInt(static_cast<int32_t>(length))) != 0) return nullptr;
  return stream;
}

FPStream* fontFileStream(FPDoc* doc, const char* path, uint32_t length) {
  char copy[kFontTempNameSize];
  // The stream is built on the copy, never on the caller's own file.
  if (fontTempFile(doc, copy, sizeof copy) != 0 || trvFileCopy(path, copy) != 0) return nullptr;
  return fontTempStream(doc, copy, length);
}
