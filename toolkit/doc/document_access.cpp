/*
 * Answers from the document record, and for the page count from the catalog's stored /Count,
 * without walking the page tree.
 */
#include "doc/document_access.h"

#include "core/dict.h"

const char* fpDocGetFileName(FPDoc* doc) { return doc ? doc->fileName : nullptr; }

float fpDocGetVersion(FPDoc* doc) { return doc ? doc->version : 0.0f; }

int fpDocGetPageCount(FPDoc* doc) {
  if (!doc || !doc->catalog) return -1;
  FPObj* pages = fpDictGetObj(doc->catalog, "Pages", kObjDict);
  FPObj* count = pages ? fpDictGetObj(pages->v.dict, "Count", kObjInt) : nullptr;
  return count ? count->v.integer : -1;
}
