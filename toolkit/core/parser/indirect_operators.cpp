// Indirect objects: obj endobj R.
#include <charconv>
#include <string>

#include "core/objects/object_make.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/parser/interp_stacks.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"
#include "core/objects/repair_notes.h"
#include "core/parser/interp.h"
#include "core/parser/operators.h"
#include "core/base/trace.h"
#include "core/parser/xref.h"

namespace {

bool isKeyPart(const FPObj& number, const FPObj& generation) {
  return number.type == kObjInt && generation.type == kObjInt;
}

bool isNumber(const FPObj& object) { return object.type == kObjInt || object.type == kObjReal; }

std::string numberText(const FPObj& number) {
  char text[32];
  const auto written = number.type == kObjInt ? std::to_chars(text, text + sizeof text, number.v.integer)
                                              : std::to_chars(text, text + sizeof text, static_cast<float>(number.v.real));
  return std::string(text, written.ptr);
}

bool keyInRange(int32_t number, int32_t generation) {
  return number >= 0 && number <= kMaxObjectNumber && generation >= 0 && generation <= kMaxGeneration;
}

// The text of another object than the one being loaded (a damaged offset)
// is not kept: the load then reports its own object as not found.
bool readInPlaceOfAnother(FPDoc* doc, int32_t number, int32_t generation) {
  if (!keyInRange(number, generation)) return false;
  const FPObjKey key = fpObjKeyMake(static_cast<uint32_t>(number), static_cast<uint32_t>(generation));
  if (fpDocLoadAccepts(doc, key)) return false;
  trvTrace("Object [%d %d] read in place of another is not kept\n", number, generation);
  return true;
}

}  // namespace

int fpfObj(FPDoc* doc) {
  if (doc->objNumber != 0) {
    // The previous object had no endobj: it ends here, and so does the read.
    trvTrace("Object without endobj before a new 'obj'\n");
    fpOpStackPopN(doc, 2);
    return fpfEndobj(doc);
  }
  if (!doc->openedSecurity.encrypted) {
    doc->objNumber = 1;  // an object is being read; its numbers stay on the stack
    return 0;
  }
  if (fpOpStackCount(doc) < 2) return trvSetError(kErrStackUnderflow, "obj");
  const FPObj* generation = fpOpStackPeek(doc, 0);
  const FPObj* number = fpOpStackPeek(doc, 1);
  if (!isKeyPart(*number, *generation)) return trvSetError(kErrSyntax, "Invalid parameter for 'obj'");
  doc->objNumber = number->v.integer;
  doc->objGeneration = generation->v.integer;
  return 0;
}

int fpfEndobj(FPDoc* doc) {
  if (fpOpStackCount(doc) < 3) return trvSetError(kErrStackUnderflow, "endobj");
  FPObj value = *fpOpStackPop(doc);
  FPObj generation = *fpOpStackPop(doc);
  FPObj number = *fpOpStackPop(doc);
  if (!isKeyPart(number, generation)) return trvSetError(kErrSyntax, "Invalid parameter for 'endobj'");
  if (readInPlaceOfAnother(doc, number.v.integer, generation.v.integer)) {
    fpDocDiscardValue(doc, &value);
  } else if (int rc = fpDocStoreObj(doc, number.v.integer, generation.v.integer, &value)) {
    return rc;
  }
  doc->objNumber = 0;
  FPObj stop = fpObjMakeBare(kObjStop);
  return fpExecStackPush(doc, &stop);
}

// A reference whose numbers are no key (reals, numbers out of range) names
// no object, and reads as null, as other readers read it; an `R` without
// two numbers before it is a stray token.
int fpfR(FPDoc* doc) {
  const bool numbers = fpOpStackCount(doc) >= 2 && isNumber(*fpOpStackPeek(doc, 0)) && isNumber(*fpOpStackPeek(doc, 1));
  if (!numbers) return fpInterpPassStrayToken(doc, "R");
  FPObj generation = *fpOpStackPop(doc);
  FPObj number = *fpOpStackPop(doc);
  if (!isKeyPart(number, generation) || !keyInRange(number.v.integer, generation.v.integer)) {
    fpDocNoteObjectRepair(doc, "the reference '%s %s R' names no object: it reads as null",
                          numberText(number).c_str(), numberText(generation).c_str());
    return fpOpStackPush(doc, fpObjNull());
  }
  fpXrefNoteReference(doc, number.v.integer);
  FPObj reference = fpObjMakeRef(fpObjKeyMake(static_cast<uint32_t>(number.v.integer), static_cast<uint32_t>(generation.v.integer)));
  return fpOpStackPush(doc, &reference);
}
