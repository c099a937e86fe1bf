// Inserting a blank page shaped like a page of the document.
#include "core/objects/dict_find.h"
#include "core/objects/object_make.h"
#include "core/base/error_status.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/name.h"
#include "core/parser/xref.h"
#include "doc/arrange/doc_new.h"
#include "doc/arrange/page_arrays_internal.h"
#include "doc/arrange/page_edits.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "doc/page/page_parse.h"
#include "doc/page/rect_array.h"

namespace {

// Writes a box into the page dictionary, since fpPageNewBlank sets the boxes only in the record.
int putBox(FPPage* page, const char* key, const FPRect& box) {
  FPArray* array = fpArrayCreate(page->doc, 4);
  if (!array) return trvGetError();
  fpRectToArray(&box, array);
  const FPObj value = fpObjMakeArray(array);
  return fpDictPutKey(page->dict, key, &value);
}

// The blank page takes the model's boxes and rotation (the record's
// defaults without a model) and starts parsed with an empty list.
int shapeLike(FPPage* blank, FPPage* model) {
  if (model) {
    blank->mediaBox = model->mediaBox;
    blank->cropBox = model->cropBox;
  }
  int rc = putBox(blank, "MediaBox", blank->mediaBox);
  if (rc == 0) rc = putBox(blank, "CropBox", blank->cropBox);
  // The record counts rotation in quarter turns and the call takes degrees, so 3 becomes 270.
  if (rc == 0) rc = fpPageSetRotation(blank, model ? model->rotation * 90 : 0);
  if (rc == 0) rc = fpPageReset(blank);
  blank->parsed = 1;
  return rc;
}

// A blank page that was not installed leaves no objects behind.
void discard(FPDoc* doc, FPPage* blank) {
  // Both keys are read through the record, so it has to be freed last.
  fpDocDeleteObj(doc, blank->dict->ownKey);
  fpDocDeleteObj(doc, blank->resources->ownKey);
  fpPageFree(blank);
}

int insertBlank(FPDoc* doc, int32_t refIndex, int before, FPPage* model) {
  FPPage* blank = fpPageNewBlank(doc);
  if (!blank) return trvGetError();
  PageArrays arrays(doc);
  // `split` is the new page's index. For page 2 of 5, inserting before gives 2 and inserting after
  // gives 3; an empty document always gives 0.
  const int32_t split = doc->pageCount == 0 ? 0 : before ? refIndex : refIndex + 1;
  arrays.keepRange(0, split);
  arrays.add(blank->dict->ownKey, blank);
  arrays.keepRange(split, doc->pageCount);
  // The page is shaped before installation, so a failure here leaves the document's arrays
  // untouched.
  int rc = shapeLike(blank, model);
  if (rc == 0) rc = arrays.install();
  // Once installed, the record belongs to the document; until then it must be discarded here,
  // because PageArrays does not free records.
  if (rc != 0) discard(doc, blank);
  return rc;
}

}  // namespace

int fpDocInsertBlankPages(FPDoc* doc, int32_t refIndex, int before, int32_t sizeIndex) {
  if (int rc = fpDocStartPageEdit(doc)) return rc;
  // Comes before the index check, since no `refIndex` can be valid in an empty document.
  if (doc->pageCount == 0) return insertBlank(doc, 0, before, nullptr);
  if (int rc = fpDocCheckPageIndex(doc, refIndex)) return rc;
  FPPage* model = fpDocGetPage(doc, sizeIndex >= 0 && sizeIndex < doc->pageCount ? sizeIndex : 0);
  if (!model) return trvGetError();
  const int rc = insertBlank(doc, refIndex, before, model);
  // The model is held until its boxes and rotation have been copied, then released whether or not
  // the insertion succeeded.
  fpPageRelease(model);
  return rc;
}
