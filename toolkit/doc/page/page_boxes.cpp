/*
 * Reads a page's boxes and rotation from its dictionary and writes CropBox and Rotate back.
 * Reading goes through inherited attributes, whereas the setters write to the page's own
 * dictionary, then bring the record's copy into line and count a change. The quad space is derived
 * from the MediaBox and the rotation code, so it has to be rebuilt when either changes.
 */
#include "doc/page/page_boxes.h"

#include <cmath>
#include <cstdlib>

#include "core/objects/dict_find.h"
#include "core/objects/object_make.h"
#include "core/base/alloc.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/base/error_status.h"
#include "core/geometry/rect.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/base/progress.h"
#include "core/base/engine_settings.h"
#include "core/geometry/quad_space.h"
#include "doc/page/page.h"
#include "doc/page/page_resources.h"
#include "doc/page/page_state.h"

namespace {

// Shared by all callers that pass a null page, and handed out through a writable pointer: a write
// through it would show up for each of them.
FPRect gNullRect;

int boxTypeError() { return trvSetError(kErrTypeCheck, "Wrong type for MediaBox/CropBox"); }

// The entry goes into the page's own dictionary, where it takes precedence over an inherited one.
int putArray(FPPage* page, const char* key, const FPObj* values, int32_t count) {
  FPArray* array = fpArrayCreate(page->doc, count);
  if (!array) return trvGetError();
  for (int32_t i = 0; i < count; ++i) fpArrayPutObj(array, i, &values[i]);
  const FPObj object = fpObjMakeArray(array);
  return fpDictPutKey(page->dict, key, &object);
}

// Any multiple of 90 degrees turns the page (450 and -270 as 90, as every
// reader shows them); other angles leave it upright.
int rotationCode(int32_t degrees) {
  if (degrees % 90 != 0) return 0;
  // The remainder keeps the sign of the dividend: -90 gives -1, which becomes 3, and 450 gives 5
  // and then 1.
  int32_t turns = (degrees / 90) % 4;
  return turns < 0 ? turns + 4 : turns;
}

}  // namespace

FPRect* fpPageGetMediaBox(FPPage* page) { return page ? &page->mediaBox : &gNullRect; }
FPRect* fpPageGetCropBox(FPPage* page) { return page ? &page->cropBox : &gNullRect; }

// Writes rect only after every check has passed. The array order [llx lly urx ury] is rearranged
// into top, left, bottom, right, so [0 0 612 792] becomes {792, 0, 0, 612}. Corners are not
// sorted, so a width or height can come out negative. The separate missing-key error lets the page
// loader tell an absent box from a malformed one.
int fpPageReadBox(FPPage* page, const char* key, FPRect* rect) {
  FPObj* value = fpPageGetInheritedAttr(page, key);
  if (!value) return trvSetError(kErrMissingKey, "MediaBox key missing from page");
  if (value->type != kObjArray) return boxTypeError();
  if (fpArrayCount(value->v.array) != 4) return trvSetError(kErrSyntax, "CropBox/MediaBox has too many elements");
  // Finite corners alone are not enough: -3e38 and 3e38 both fit a float, but their difference of
  // 6e38 does not.
  float v[4];
  for (int32_t i = 0; i < 4; ++i) {
    FPObj* element = fpArrayGetObj(value->v.array, i);
    if (!element || (element->type != kObjInt && element->type != kObjReal)) return boxTypeError();
    v[i] = fpObjToFloat(element);
  }
  // A width or height no float holds is no box either.
  if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2]) || !std::isfinite(v[3]) ||
      !std::isfinite(v[2] - v[0]) || !std::isfinite(v[3] - v[1]))
    return trvSetError(kErrOutOfRange, "MediaBox/CropBox is not finite");
  *rect = FPRect{v[3], v[0], v[1], v[2]};
  return 0;
}

int fpPageSetCropBox(FPPage* page, const FPRect* rect) {
  if (!page) return 0;
  if (rect) {
    if (int rc = fpRectCheckPageArea(rect, "Crop box", 1)) return rc;
  }
  const FPRect& box = rect ? *rect : page->mediaBox;
  // The dictionary gets whole numbers while the record keeps the fractions: a left edge of 10.7 is
  // written as 10 and stays 10.7 in cropBox.
  FPObj values[4] = {fpObjMakeInt(fpTruncateToInt(box.left)), fpObjMakeInt(fpTruncateToInt(box.bottom)),
                     fpObjMakeInt(fpTruncateToInt(box.right)), fpObjMakeInt(fpTruncateToInt(box.top))};
  // Written before the record changes, so a failure leaves cropBox as it was.
  if (int rc = putArray(page, "CropBox", values, 4)) return rc;
  page->cropBox = box;
  fpPageSetModified(page);
  return 0;
}

// A missing entry gives 0 without an error; a real number is refused even when its value is whole.
int fpPageGetRotation(FPPage* page) {
  FPObj* value = page ? fpPageGetInheritedAttr(page, "Rotate") : nullptr;
  if (!value) return 0;
  if (value->type != kObjInt) {
    trvSetError(kErrTypeCheck, "/Rotate should be integer");
    return 0;
  }
  return rotationCode(value->v.integer);
}

int fpPageSetRotation(FPPage* page, int angle) {
  if (!page) return 0;
  // Stricter than reading: -90 or 450 is understood in a file but not accepted here.
  if (angle != 0 && angle != 90 && angle != 180 && angle != 270) {
    return trvSetError(kErrOutOfRange, "Angle must be 0,90,180 or 270");
  }
  if (int rc = fpDictPutKey(page->dict, "Rotate", fpObjInt(angle))) return rc;
  page->rotation = static_cast<uint8_t>(fpPageGetRotation(page));
  page->formResourcesTop = -1;
  // Allocated before the old space is freed, so page->quadSpace still points to valid memory if
  // this fails.
  auto* space = static_cast<QuadSpace*>(trvMalloc(sizeof(QuadSpace), "fpPageFromDict qs3"));
  if (!space) return trvGetError();
  std::free(page->quadSpace);
  page->quadSpace = space;
  fpPageMakeQuadSpace(space, &page->mediaBox, page->rotation);
  fpPageSetModified(page);
  return 0;
}

// A quarter turn either way swaps the sides: a 612 by 792 page with code 1 gets width 792 and
// height 612. An upright page has a null transform.
void fpPageMakeQuadSpace(QuadSpace* out, const FPRect* media, int rotation) {
  float width = media->right - media->left;
  float height = media->top - media->bottom;
  bool sideways = rotation == 1 || rotation == 3;
  *out = QuadSpace{};
  out->width = sideways ? height : width;
  out->height = sideways ? width : height;
  out->rotation = static_cast<uint8_t>(rotation);
  switch (rotation) {
    case 1: out->transform = quadSpaceRotate90; break;
    case 2: out->transform = quadSpaceRotate180; break;
    case 3: out->transform = quadSpaceRotate270; break;
    default: out->transform = nullptr; break;
  }
}

void fpPageGetQuadSpace(FPPage* page, QuadSpace* out) {
  if (page && out) fpPageMakeQuadSpace(out, &page->mediaBox, fpPageGetRotation(page));
}

void fpPageCopyQuadSpace(const FPPage* page, QuadSpace* out) {
  if (page && out && page->quadSpace) *out = *page->quadSpace;
}

// Only computes angles; no page is turned. Each page is fetched and released in turn, which also
// moves the document's current page, so callers should not count on it afterwards.
int32_t* fpPageRangeGetRotationAngles(FPDoc* doc, const int32_t* pages, int32_t count, int how) {
  if (!pages || count <= 0) return nullptr;
  auto* angles = static_cast<int32_t*>(trvMalloc(sizeof(int32_t) * static_cast<std::size_t>(count),
                                                 "fpPageRangeGetRotationAngles"));
  if (!angles) return nullptr;
  ProgBar* bar = nullptr;
  float share = 0;
  FPProgressAdvance advance = nullptr;
  fpGetProgress(&bar, &share, &advance);
  // Indexed by how: back, on, half round.
  static const int32_t kTurns[3] = {-90, 90, 180};
  for (int32_t i = 0; i < count; ++i) {
    trvProgressMessage(bar, 0, "Processing page %d", i + 1);
    FPPage* page = fpDocGetPage(doc, pages[i]);
    if (!page) {
      std::free(angles);
      return nullptr;
    }
    int32_t current = page->rotation * 90;
    // Adding 360 keeps the sum from going negative: 0 turned back gives 270, and 270 turned on
    // gives 0.
    angles[i] = how >= 0 && how <= 2 ? (current + kTurns[how] + 360) % 360 : 0;
    fpPageRelease(page);
  }
  trvProgressMessage(bar, 0, "%s", "");
  return angles;
}
