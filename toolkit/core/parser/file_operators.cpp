// Files: readstring currentfile. Both read the file being interpreted: they
// act only in Type 1 programs, whose binary parts they read.
#include "core/objects/object_make.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/parser/interp_stacks.h"
#include "core/parser/operators.h"
#include "core/parser/run_budget.h"
#include "core/filters/stream.h"

int fpfReadstring(FPDoc* doc) {
  FPObj* top = fpOpStackPop(doc);
  if (!top) return trvGetError();
  // Copied because the slot a pop returns holds only until the next push.
  FPObj string = *top;
  FPObj* below = fpOpStackPop(doc);
  if (!below) return trvGetError();
  FPObj file = *below;
  if (string.type != kObjString) return trvSetError(kErrTypeCheck, "String required for readstring");
  if (file.type != kObjFile || !file.v.stream || !file.v.stream->topFeed)
    return trvSetError(kErrTypeCheck, "File required for readstring");
  FPSTRING* record = string.v.string;
  uint32_t wanted = record->length;
  // The whole length is charged before the read, so a refused charge leaves the file where it was.
  if (int rc = fpRunCharge(doc, wanted)) return rc;
  long got = wanted ? fpStreamReadBytes(file.v.stream, record->bytes, static_cast<long>(wanted)) : 0;
  // The record shrinks in place to what arrived: 4 bytes of 10 wanted leave length 4 and push
  // false; a failed read counts as 0.
  record->length = got > 0 ? static_cast<uint32_t>(got) : 0;
  if (int rc = fpOpStackPush(doc, &string)) return rc;
  FPObj filled = fpObjMakeBool(record->length == wanted);
  return fpOpStackPush(doc, &filled);
}

int fpfCurrentfile(FPDoc* doc) {
  // The search goes down past procedures, so this works inside one too.
  FPObj file = fpObjMakeFile(fpExecStackCurrentFile(doc));
  return fpOpStackPush(doc, &file);
}
