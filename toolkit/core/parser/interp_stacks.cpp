#include "core/parser/interp_stacks.h"

#include "core/objects/document_record.h"
#include "core/base/engine_parts.h"
#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"

int fpOpStackPush(FPDoc* doc, const FPObj* object) {
  if (!doc) return 0;
  if (doc->opTop + 1 >= kOpStackSize) return trvSetError(kErrStackOverflow, "Operand Stack");
  doc->opStack[++doc->opTop] = *object;
  return 0;
}

FPObj* fpOpStackPop(FPDoc* doc) {
  if (!doc) return nullptr;
  if (doc->opTop <= doc->opFloor) {
    trvSetError(kErrStackUnderflow, "Operand stack");
    return nullptr;
  }
  return &doc->opStack[doc->opTop--];
}

FPObj* fpOpStackPeek(FPDoc* doc, int depth) {
  if (!doc) return nullptr;
  if (depth < 0 || depth >= fpOpStackCount(doc)) {
    trvSetError(kErrOutOfRange, "Stack peek");
    return nullptr;
  }
  return &doc->opStack[doc->opTop - depth];
}

void fpOpStackClear(FPDoc* doc) {
  if (doc) doc->opTop = doc->opFloor;
}

int fpOpStackCount(FPDoc* doc) { return doc ? doc->opTop - doc->opFloor : 0; }

int fpOpStackPopN(FPDoc* doc, int count) {
  for (int i = 0; i < count; ++i)
    if (!fpOpStackPop(doc)) return trvGetError();
  return 0;
}

int fpOpStackPopReals(FPDoc* doc, float* values, int count) {
  for (int i = count - 1; i >= 0; --i) {
    FPObj* object = fpOpStackPop(doc);
    if (!object) return trvGetError();
    int rc = fpObjToReal(object, &values[i]);
    if (rc != 0) return rc;
  }
  return 0;
}

int fpExecStackPush(FPDoc* doc, const FPObj* object) {
  if (!doc || !object) return 0;
  if (doc->execTop + 1 >= kExecStackSize) return trvSetError(kErrStackOverflow, "Exec Stack");
  doc->execStack[++doc->execTop] = *object;
  return 0;
}

FPObj* fpExecStackPop(FPDoc* doc) {
  if (!doc) return nullptr;
  if (doc->execTop < 0) {
    trvSetError(kErrStackUnderflow, "Exec stack");
    return nullptr;
  }
  return &doc->execStack[doc->execTop--];
}

FPStream* fpExecStackCurrentFile(FPDoc* doc) {
  if (!doc) return nullptr;
  for (int i = doc->execTop; i >= 0; --i)
    if (doc->execStack[i].type == kObjFile) return doc->execStack[i].v.stream;
  return nullptr;
}

int fpTagStackPush(FPDoc* doc, const FPObj* tag) {
  if (!doc) return 0;
  if (doc->tagTop + 1 >= kTagStackSize) return trvSetError(kErrStackOverflow, "Tag Stack");
  doc->tagStack[++doc->tagTop] = *tag;
  // The document's catalogue of tag names (a part above core) learns every
  // tag content uses.
  return fpEnginePartsNoteTag(doc, tag);
}

FPObj* fpTagStackPop(FPDoc* doc) {
  if (!doc) return nullptr;
  if (doc->tagTop < 0) {
    trvSetError(kErrStackUnderflow, "Tag stack");
    return nullptr;
  }
  return &doc->tagStack[doc->tagTop--];
}

FPObj* fpTagStackCurrent(FPDoc* doc, int* locked) {
  if (locked) *locked = 0;
  // Most text is shown outside any marked content: no name to look up.
  if (!doc || doc->tagTop < 0) return fpObjNull();
  const FPName* lock = fpNameFind("TarvelLock");
  FPObj* current = nullptr;
  for (int i = doc->tagTop; i >= 0; --i) {
    FPObj* tag = &doc->tagStack[i];
    bool isLock = lock && tag->type == kObjName && tag->v.name == lock;
    if (isLock && locked) *locked = 1;
    if (!isLock && !current) current = tag;
  }
  return current ? current : fpObjNull();
}
