// A TIFF file onto a page: converted into a PDF of its own, whose first
// image is copied into the document.
#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "core/objects/object_access.h"
#include "core/objects/dict.h"
#include "core/objects/object_table.h"
#include "doc/copy/obj_copy.h"
#include "doc/model/document_lists.h"
#include "doc/model/document_open.h"
#include "doc/page/page.h"
#include "doc/page/page_parse.h"
#include "edit/image/image_insert.h"
#include "render/tiff2pdf/tiff2pdf.h"

namespace {

constexpr std::size_t kTempPathSize = 256;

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
  return fpImagePlaceStream(doc, stream, page, replaced, targetArea, outRect, outNode);
}
