// A TIFF file onto a page: converted into a PDF of its own, whose first
// image is copied into the document: with the TIFF's own strip as its data
// where a PDF filter reads it, else Flate-compressed where the conversion
// left it unencoded.
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "core/objects/object_access.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/name.h"
#include "core/parser/xref.h"
#include "core/filters/stream.h"
#include "core/objects/object_table.h"
#include "doc/copy/obj_copy.h"
#include "doc/model/document_lists.h"
#include "doc/model/document_open.h"
#include "doc/page/page.h"
#include "doc/page/page_parse.h"
#include "doc/write/content_writer.h"
#include "edit/image/image_insert.h"
#include "edit/image/tiff_strip_pass.h"
#include "render/tiff2pdf/tiff2pdf.h"

namespace {

constexpr std::size_t kTempPathSize = 256;
constexpr long kCopyBlock = 64 * 1024;

VisObj* firstImage(FPPage* page) {
  for (VisObj* node = page->listHead.next; node; node = node->next)
    if (node->kind == kVisImage && fpVisImage(node)->xobjectStream) return node;
  return nullptr;
}

// The image stream of the converted PDF's first page, copied into `doc`.
FPStream* copyFirstImage(FPDoc* doc, FPDoc* converted) {
  FPPage* page = fpDocGetPage(converted, 0);
  if (!page) return nullptr;
  FPStream* copy = nullptr;
  if (fpPageParse(page) == 0) {
    VisObj* image = firstImage(page);
    const FPObjKey key = image ? fpVisImage(image)->xobjectStream->dict->ownKey : 0;
    if (!image) trvSetError(kErrUnexpectedFormat, "File is not a valid/supported image format");
    const FPObjKey copied = key ? fpDocImportObj(key, converted, doc) : 0;
    FPObj* object = copied ? fpDocGetObj(doc, copied) : nullptr;
    copy = object ? fpObjGetStream(object) : nullptr;
  }
  fpPageRelease(page);
  return copy;
}

// The samples of an unfiltered stream copied a block at a time into the
// file `path`. 0 or the error.
int copySamples(FPStream* stream, const char* path) {
  FILE* out = trvFopen(path, "wb");
  if (!out) return trvSetError(kErrCreateFailed, "Unable to convert tiff to pdf");
  std::vector<uint8_t> block(kCopyBlock);
  int rc = fpStreamReset(stream);
  for (long got = 0; rc == 0 && (got = fpStreamRead(stream, block.data(), kCopyBlock)) > 0;) {
    if (std::fwrite(block.data(), 1, static_cast<std::size_t>(got), out) != static_cast<std::size_t>(got))
      rc = trvSetError(kErrWriteFailed, "Write failed: %s", path);
  }
  fpStreamClose(stream);
  if (trvFclose(out) != 0 && rc == 0) rc = trvSetError(kErrWriteFailed, "Write failed: %s", path);
  return rc;
}

// An image the conversion wrote without a filter (all but CCITT) goes into
// the document Flate-compressed: a new stream of its samples, compressed,
// with the image's entries; the copied stream leaves the document's objects
// (it is not written). The stream to place, or null with the error.
FPStream* compressedImage(FPDoc* doc, FPStream* stream) {
  if (fpDictFind(stream->dict, "Filter")) return stream;
  char temp[kTempPathSize];
  if (trvTempName(temp, sizeof temp) != 0) return nullptr;
  FPStream* packed = copySamples(stream, temp) == 0 ? fpStreamFileCompress(doc, temp, nullptr) : nullptr;
  if (!packed) {
    trvRemove(temp);
    return nullptr;
  }
  if (copyImageEntries(stream->dict, packed->dict) != 0) return nullptr;
  fpDocDeleteObj(doc, stream->dict->ownKey);
  return packed;
}

}  // namespace

int fpTiffFileToPage(FPDoc* doc, const char* path, FPPage* page, VisObj* replaced, const FPRect* targetArea,
                     FPRect* outRect, VisObj** outNode) {
  char temp[kTempPathSize];
  if (trvTempName(temp, sizeof temp) != 0) return trvGetError();
  if (int rc = fpDocAddTempFile(doc, temp)) {
    trvRemove(temp);
    return rc;
  }
  if (t2p_convert_file(path, temp) != 0) return trvSetError(kErrCreateFailed, "Unable to convert tiff to pdf");
  FPDoc* converted = fpDocOpen(temp);
  if (!converted) return trvSetError(kErrCreateFailed, "Unable to convert tiff to pdf");
  // The copied stream reads its data from the converted document, which
  // stays open as long as the edited one.
  if (int rc = fpDocAddSourceDoc(doc, converted)) {
    fpDocClose(converted);
    return rc;
  }
  FPStream* stream = copyFirstImage(doc, converted);
  if (!stream) return trvGetError() ? trvGetError() : trvSetError(kErrCreateFailed, "Unable to convert tiff to pdf");
  trvClearError();
  if (FPStream* strip = tiffStripStream(doc, path, stream)) {
    fpDocDeleteObj(doc, stream->dict->ownKey);
    stream = strip;
  } else if (trvGetError()) {
    return trvGetError();
  } else if (!(stream = compressedImage(doc, stream))) {
    return trvGetError();
  }
  return fpImagePlaceStream(doc, stream, page, replaced, targetArea, outRect, outNode);
}
