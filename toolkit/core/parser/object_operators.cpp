// Object operators: type cvx exec null CMapName CIDSystemInfo true false endcmap EI.
#include "core/objects/object_make.h"
#include "core/base/error_status.h"
#include "core/parser/interp_stacks.h"
#include "core/objects/object_access.h"
#include "core/parser/operator_table.h"
#include "core/parser/operators.h"

namespace {

// The three marks share one name; kinds without a case, kObjProc among them, give "unknowntype".
const char* typeName(uint8_t type) {
  switch (type) {
    case kObjNull: return "nulltype";
    case kObjDict: return "dicttype";
    case kObjName: return "nametype";
    case kObjString: return "stringtype";
    case kObjBool: return "booleantype";
    case kObjInt: return "integertype";
    case kObjReal: return "realtype";
    case kObjArray: return "arraytype";
    case kObjArrayMark: case kObjDictMark: case kObjMark: return "marktype";
    case kObjFile: return "filetype";
    case kObjOperator: return "operatortype";
    default: return "unknowntype";
  }
}

int pushName(FPDoc* doc, const char* text) {
  FPObj* name = fpObjName(text);
  return name ? fpOpStackPush(doc, name) : trvGetError();
}

int pushBool(FPDoc* doc, int value) {
  FPObj object = fpObjMakeBool(value);
  return fpOpStackPush(doc, &object);
}

}  // namespace

int fpfType(FPDoc* doc) {
  FPObj* object = fpOpStackPop(doc);
  // The type is read before the push, which may reuse the popped slot.
  return object ? pushName(doc, typeName(object->type)) : trvGetError();
}

// A name of an operator becomes that operator; anything else, arrays and
// procedures included, is left as it is.
int fpfCvx(FPDoc* doc) {
  FPObj* popped = fpOpStackPop(doc);
  if (!popped) return trvGetError();
  FPObj object = *popped;
  if (object.type == kObjName) {
    // The dictionary stack is not searched here, so a name that only the program defined stays a
    // name.
    if (FPOpHandler handler = fpOperatorFind(object.v.name->text)) {
      object = fpObjMakeOperator(handler);
    }
  }
  return fpOpStackPush(doc, &object);
}

int fpfExec(FPDoc* doc) {
  FPObj* popped = fpOpStackPop(doc);
  if (!popped) return trvGetError();
  FPObj object = *popped;
  if (object.type == kObjArray || object.type == kObjProc) {
    // An array runs as a procedure over the same elements, uncopied; the cursor lives in that
    // shared record.
    object = fpObjMakeProc(object.v.array);
    object.v.array->cursor = 0;  // runs from its start, even after an earlier run
  }
  // Nothing runs yet: the run loop pops this object next. Kinds it has no case for, such as an
  // integer or a name, are dropped there.
  return fpExecStackPush(doc, &object);
}

int fpfNull(FPDoc* doc) { return fpOpStackPush(doc, fpObjNull()); }

int fpfCMapName(FPDoc* doc) { return fpfNull(doc); }

// Leaves the stacks alone, so reading goes on with the next token.
int fpfEndcmap(FPDoc*) { return 0; }

int fpfEndInlineImage(FPDoc*) { return 0; }

// The bare word acts as the name of the same spelling, pushed as an operand.
int fpfCIDSystemInfo(FPDoc* doc) { return pushName(doc, "CIDSystemInfo"); }

int fpfTrue(FPDoc* doc) { return pushBool(doc, 1); }

int fpfFalse(FPDoc* doc) { return pushBool(doc, 0); }
