// Moving a run of pages next to another page.
#include "core/base/error_status.h"
#include "doc/arrange/page_arrays_internal.h"
#include "doc/arrange/page_edits.h"

namespace {

bool validMove(const FPDoc* doc, int32_t first, int32_t count, int32_t target) {
  const int32_t n = doc->pageCount;
  // The count is compared with the pages left after first, so first + count is never formed with a
  // value that could overflow. For 6 pages and first 4, a count of 2 passes and 3 fails.
  if (first < 0 || count < 1 || first >= n || count > n - first) return false;
  return target >= 0 && target < n && (target < first || target >= first + count);
}

// The run, then the target page, or the other way round.
void placeRun(PageArrays& arrays, int32_t first, int32_t end, int32_t target, int before) {
  if (before) {
    arrays.keepRange(first, end);
    arrays.keep(target);
  } else {
    arrays.keep(target);
    arrays.keepRange(first, end);
  }
}

}  // namespace

int fpDocMovePages(FPDoc* doc, int32_t first, int32_t count, int32_t target, int before) {
  if (int rc = fpDocStartPageEdit(doc)) return rc;
  if (!validMove(doc, first, count, target)) return trvSetError(kErrOutOfRange, "Bad pagenumber");
  const int32_t end = first + count;
  PageArrays arrays(doc);
  // Both branches name each page exactly once, so none is lost or doubled. With 6 pages, moving 1
  // and 2 after 4 gives 0, 3, 4, 1, 2, 5; moving 3 and 4 before 1 goes through the other branch
  // and gives the same order.
  if (first < target) {
    arrays.keepRange(0, first);
    arrays.keepRange(end, target);
    placeRun(arrays, first, end, target, before);
    arrays.keepRange(target + 1, doc->pageCount);
  } else {
    arrays.keepRange(0, target);
    placeRun(arrays, first, end, target, before);
    arrays.keepRange(target + 1, first);
    arrays.keepRange(end, doc->pageCount);
  }
  return arrays.install();
}
