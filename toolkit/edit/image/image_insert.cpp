#include "edit/image/image_insert.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/base/error_status.h"
#include "doc/content/vis_list.h"
#include "doc/model/document_access.h"
#include "doc/page/page.h"
#include "doc/page/page_parse.h"
#include "edit/select/select.h"
#include "edit/undo/undo.h"

namespace {

int build(FPDoc* doc, ImageFileReader* reader, const char* path, FPPage* page, VisObj* replaced,
          const FPRect* targetArea, FPRect* outRect, VisObj** node) {
  if (reader->kind == kPicTIFF) return fpTiffFileToPage(doc, path, page, replaced, targetArea, outRect, node);
  return fpImageFileToPage(doc, reader, path, page, replaced, targetArea, outRect, node);
}

// What the insertion did to the list, taken back after a later failure.
void takeBack(FPPage* page, VisObj* node, VisObj* replaced) {
  if (replaced) fpPageInsertVisAfter(page, node->prev, replaced);
  fpPageUnlinkVis(page, node);
}

int record(FPDoc* doc, VisObj* node, VisObj* replaced, int32_t pageIndex) {
  FPSelect* select = fpDocGetSelect(doc);
  if (!select) return 0;
  if (int rc = fpSelectUndoSaveInsertImage(select, node, replaced, pageIndex)) return rc;
  return replaced ? fpSelectReplaceNode(doc, replaced, node) : 0;
}

// An area of no width or height would place an image nobody can see.
bool isEmptyArea(const FPRect& area) {
  const float width = std::fabs(area.right - area.left), height = std::fabs(area.top - area.bottom);
  return !(width > 0 && height > 0 && std::isfinite(width) && std::isfinite(height));
}

}  // namespace

int fpDocInsertImageFile(FPDoc* doc, const char* path, FPRect* outRect, VisObj* replaced, int32_t pageIndex,
                         const FPRect* targetArea, VisObj** outNode) {
  *outNode = nullptr;
  if (!replaced && targetArea && isEmptyArea(*targetArea)) return trvSetError(kErrInvalidArgument, "Empty image area");
  // The reader may put a converted copy's path in place of the file's.
  char* readPath = strdup(path);
  if (!readPath) return trvSetError(kErrOutOfMemory, "fpDocInsertImageFile");
  ImageFileReader* reader = fpImageFileOpen(&readPath, doc);
  if (!reader) {
    fpFree(readPath);
    return trvGetError();
  }
  FPPage* page = fpDocGetPage(doc, pageIndex);
  VisObj* node = nullptr;
  // The new node joins the page's content: the content is read first.
  int rc = !page ? trvGetError() : fpPageParse(page);
  if (rc == 0) rc = build(doc, reader, readPath, page, replaced, targetArea, outRect, &node);
  fpImageFileClose(reader);
  fpFree(readPath);
  if (rc == 0 && node && (rc = record(doc, node, replaced, pageIndex)) != 0) takeBack(page, node, replaced);
  if (rc == 0) *outNode = node;
  fpPageRelease(page);
  return rc;
}
