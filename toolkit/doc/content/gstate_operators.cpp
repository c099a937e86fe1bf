// The graphics-state operators cm d i j J w M ri.
#include <algorithm>

#include "core/base/error_status.h"
#include "core/parser/interp_stacks.h"
#include "core/geometry/matrix.h"
#include "core/objects/object_access.h"
#include "doc/content/content_operators.h"
#include "core/base/trace.h"
#include "doc/content/content_page.h"

namespace {

bool isNumber(const FPObj* object) { return object->type == kObjInt || object->type == kObjReal; }

// Pops an integer from `low` to `high` into `*value`: error 12 "`what`
// should be an integer" for another type, 19 "`what` ranges from ..." past
// the range.
int popSmallInt(FPDoc* doc, const char* what, int high, uint8_t* value) {
  FPObj* operand = fpOpStackPop(doc);
  if (!operand) return trvGetError();
  if (operand->type != kObjInt) return trvSetError(kErrSyntax, "%s should be an integer", what);
  if (operand->v.integer < 0 || operand->v.integer > high)
    return trvSetError(kErrOutOfRange, "%s ranges from 0 to %d", what, high);
  *value = static_cast<uint8_t>(operand->v.integer);
  return 0;
}

int popIgnored(FPDoc* doc) { return fpOpStackPop(doc) ? 0 : trvGetError(); }

}  // namespace

int fpfConcat(FPDoc* doc) {
  FPPage* page = fpContentPage(doc, "cm");
  if (!page) return trvGetError();
  float v[6];
  if (int rc = fpOpStackPopReals(doc, v, 6)) return rc;
  FPMatrix m = {v[0], v[1], v[2], v[3], v[4], v[5]};
  fpMatrixConcat(&page->gstate.ctm, &m, &page->gstate.ctm);
  return 0;
}

int fpfDash(FPDoc* doc) {
  FPPage* page = fpContentPage(doc, "d");
  if (!page) return trvGetError();
  FPObj* top = fpOpStackPop(doc);
  if (!top) return trvGetError();
  FPObj phaseObject = *top;
  FPObj* array = fpOpStackPop(doc);
  if (!array) return trvGetError();
  if (array->type != kObjArray) return trvSetError(kErrTypeCheck, "dash array type invalid");
  float phase = 0;
  if (int rc = fpObjToReal(&phaseObject, &phase)) return rc;
  // The phase stays a real: phases with fractions or above 255 are common.
  page->gstate.dashArray = array->v.array;
  page->gstate.dashPhase = phase;
  return 0;
}

int fpfFlatness(FPDoc* doc) {
  FPPage* page = fpContentPage(doc, "i");
  if (!page) return trvGetError();
  FPObj* operand = fpOpStackPop(doc);
  if (!operand) return trvGetError();
  if (!isNumber(operand)) return trvSetError(kErrSyntax, "Flatness should be a number");
  int32_t flatness = fpObjToInt(operand);
  if (flatness < 0 || flatness > 100) return trvSetError(kErrOutOfRange, "Flatness ranges from 0 to 100");
  page->gstate.flatness = static_cast<uint8_t>(flatness);
  return 0;
}

int fpfLineJoin(FPDoc* doc) {
  FPPage* page = fpContentPage(doc, "j");
  return page ? popSmallInt(doc, "LineJoin", 2, &page->gstate.lineJoin) : trvGetError();
}

int fpfLineCap(FPDoc* doc) {
  FPPage* page = fpContentPage(doc, "J");
  return page ? popSmallInt(doc, "LineCap", 2, &page->gstate.lineCap) : trvGetError();
}

int fpfLineWidth(FPDoc* doc) {
  FPPage* page = fpContentPage(doc, "w");
  if (!page) return trvGetError();
  if (fpOpStackCount(doc) == 0) {
    trvTrace("w without a width ignored\n");
    return 0;
  }
  FPObj* operand = fpOpStackPop(doc);
  if (!isNumber(operand)) return trvSetError(kErrSyntax, "LineWidth should be a number");
  float width = fpObjToFloat(operand);
  if (width < 0) return trvSetError(kErrOutOfRange, "LineWidth cannot be negative");
  page->gstate.lineWidth = width;
  return 0;
}

// A limit below 1 is no miter's: every join is bevelled, as at 1. An
// operand that is no number is passed over, as the limit once was.
int fpfMiterLimit(FPDoc* doc) {
  FPPage* page = fpContentPage(doc, "M");
  if (!page) return trvGetError();
  FPObj* operand = fpOpStackPop(doc);
  if (!operand) return trvGetError();
  if (isNumber(operand)) page->gstate.miterLimit = fpMiterLimitFrom(fpObjToFloat(operand), page->gstate.miterLimit);
  return 0;
}

// The rendering intent is not kept.
int fpfRenderingIntent(FPDoc* doc) { return popIgnored(doc); }
