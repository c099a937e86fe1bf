/*
 * Takes snapshots of pages' crop boxes and puts them back when the undo stack asks.
 * captureCropBoxes builds the state and pushCropUndo hands it over together with a table of
 * callbacks, through which it is later restored, captured anew or released. The capture callback
 * takes the same pages as they are at that moment, so one restore routine serves both directions.
 * The state keeps a bare pointer to the document and is usable only while that document lives.
 */
#include "view/crop_undo.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/base/error_status.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/name.h"
#include "core/objects/object_make.h"
#include "doc/model/document_access.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "doc/page/page_state.h"
#include "edit/undo/app_state_undo.h"

namespace {

struct PageCrop {
  int32_t index;
  bool own;    // the page's dictionary held /CropBox itself
  FPRect box;  // the page's crop box as read
};

}  // namespace

struct CropUndoState {
  FPDoc* doc;
  std::vector<PageCrop> pages;
};

namespace {

struct PageRelease {
  void operator()(FPPage* page) const { fpPageRelease(page); }
};
using PagePtr = std::unique_ptr<FPPage, PageRelease>;

// A whole number of points is written as an integer, as the crop writes it;
// any other keeps its fraction.
FPObj boxNumber(float value) {
  const float whole = std::trunc(value);
  // The range is checked before the cast, as a float too large for int32_t cannot be converted:
  // 612.0 becomes the integer 612, while 612.5 and 2e9 stay real.
  return whole == value && std::fabs(value) < 1e9f ? fpObjMakeInt(static_cast<int32_t>(whole)) : fpObjMakeReal(value);
}

int putCrop(FPPage* page, const PageCrop& crop) {
  // A page without a box of its own loses the key instead of getting a copy, so that it inherits
  // again.
  if (!crop.own) {
    if (const FPName* key = fpNameFind("CropBox")) fpDictRemoveKey(page->dict, key);
  } else {
    FPArray* array = fpArrayCreate(page->doc, 4);
    if (!array) return trvGetError();
    // The order of a PDF rectangle: left, bottom, right, top.
    const FPObj values[4] = {boxNumber(crop.box.left), boxNumber(crop.box.bottom), boxNumber(crop.box.right),
                             boxNumber(crop.box.top)};
    for (int32_t i = 0; i < 4; ++i) fpArrayPutObj(array, i, &values[i]);
    const FPObj object = fpObjMakeArray(array);
    if (int rc = fpDictPutKey(page->dict, "CropBox", &object)) return rc;
  }
  // The box held in the page object is set along with the dictionary, so that the two agree.
  page->cropBox = crop.box;
  fpPageSetModified(page);
  return 0;
}

// The stack knows the state only as void*; the cast lets delete run the vector's destructor.
void releaseCrops(void* state) { delete static_cast<CropUndoState*>(state); }

void* captureCrops(const void* state) {
  const auto* kept = static_cast<const CropUndoState*>(state);
  std::vector<int32_t> pages;
  for (const PageCrop& crop : kept->pages) pages.push_back(crop.index);
  return captureCropBoxes(kept->doc, pages);
}

// The boxes go back; the view reads those pages again.
int restoreCrops(void* state, FPUndoInfo* info) {
  const auto* kept = static_cast<const CropUndoState*>(state);
  // The extra element keeps the size above zero: malloc(0) may return null, which would pass for
  // lack of memory.
  auto* list = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * (kept->pages.size() + 1)));
  if (!list) return trvSetError(kErrOutOfMemory, "crop undo pages");
  int32_t count = 0;
  for (const PageCrop& crop : kept->pages) {
    PagePtr page(fpDocGetPage(kept->doc, crop.index));
    if (!page) {
      std::free(list);
      // An error already set is passed on in preference to the general one.
      return trvGetError() ? trvGetError() : trvSetError(kErrDoesNotExist, "The cropped page is gone");
    }
    if (int rc = putCrop(page.get(), crop)) {
      std::free(list);
      return rc;
    }
    list[count++] = crop.index;
  }
  // On success the list leaves through info and is not freed here, unlike on the failing paths
  // above.
  info->pagesChanged = 1;
  info->pageList = list;
  info->pageCount = count;
  return 0;
}

const FPUndoAppOps kCropUndoOps = {restoreCrops, captureCrops, releaseCrops};

}  // namespace

CropUndoState* captureCropBoxes(FPDoc* doc, const std::vector<int32_t>& pages) {
  auto state = std::make_unique<CropUndoState>();
  state->doc = doc;
  for (int32_t index : pages) {
    PagePtr page(doc ? fpDocGetPage(doc, index) : nullptr);
    // One unreadable page gives up the whole snapshot; the unique_ptr frees what was gathered.
    if (!page) return nullptr;
    // The box is kept even when the page only inherits it, because putCrop sets page->cropBox from
    // it in both cases.
    state->pages.push_back({index, fpDictFind(page->dict, "CropBox") != nullptr, *fpPageGetCropBox(page.get())});
  }
  return state.release();
}

void pushCropUndo(FPDoc* doc, int32_t currentPage, CropUndoState* state) {
  if (!state) return;
  FPSelect* select = doc ? fpDocGetSelect(doc) : nullptr;
  if (!select) {
    releaseCrops(state);
    return;
  }
  if (fpSelectUndoSaveAppState(select, "crop pages", currentPage, &kCropUndoOps, state) != 0)
    trvClearError();  // the crop stands without its undo step
}
