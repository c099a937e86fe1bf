/*
 * Finds which reader takes a picture file and later hands the record back to the matching close
 * routine. Each attempt opens the file afresh, so a failed one leaves no read position behind for
 * the next. The record's kind decides how it is released.
 */
#include "render/imagein/image_file.h"

#include <cstdlib>

#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "doc/model/document_lists.h"

namespace {

ImageFileReader* openJPEG(const char* path) {
  FILE* file = std::fopen(path, "rb");
  if (!file) return nullptr;
  ImageFileReader* record = trvJPEGFileDecompress(file);
  std::fclose(file);
  trvClearError();  // a file that is not a JPEG leaves libjpeg's message
  return record;
}

// PNG and BMP records keep their open file; a file no record took is closed.
ImageFileReader* openKeeping(const char* path, bool png) {
  FILE* file = std::fopen(path, "rb");
  if (!file) return nullptr;
  ImageFileReader* record = png ? trvPNGFileDecompress(file) : trvBMPFileDecompress(file, path);
  // A reader that returns null must leave the file open, or it would be closed twice.
  if (!record) std::fclose(file);
  return record;
}

}  // namespace

ImageFileReader* fpImageFileOpen(char** path, FPDoc* doc) {
  FILE* probe = std::fopen(*path, "rb");
  if (!probe) {
    trvSetError(kErrDoesNotExist, "File Does Not Exist");
    return nullptr;
  }
  std::fclose(probe);
  if (ImageFileReader* jpeg = openJPEG(*path)) return jpeg;
  if (ImageFileReader* png = openKeeping(*path, true)) return png;
  int converted = 0;
  // May replace *path, so later code must use *path afresh and not a saved copy.
  if (ImageFileReader* tiff = trvTIFFFileDecompress(path, &converted)) {
    if (converted && fpDocAddTempFile(doc, *path) != 0) {
      fpImageFileClose(tiff);
      return nullptr;
    }
    return tiff;
  }
  if (ImageFileReader* bmp = openKeeping(*path, false)) return bmp;
  trvSetError(kErrUnexpectedFormat, "File is not a valid/supported image format");
  return nullptr;
}

void fpImageFileClose(ImageFileReader* reader) {
  if (!reader) return;
  switch (reader->kind) {
    case kPicJPEG: trvJPEGFileClose(reader); return;
    case kPicPNG: trvPNGFileClose(reader); return;
    case kPicBMP: trvBMPFileClose(reader); return;
    // Other kinds go to std::free, so their record must be one malloc block, unlike BMP's, which
    // is made with new.
    default: fpFree(reader); return;
  }
}

void fpFree(void* block) {
  if (block) std::free(block);
}
