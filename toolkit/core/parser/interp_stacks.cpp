#include "core/parser/interp_stacks.h"

#include <algorithm>
#include <cstdlib>

#include "core/objects/document_record.h"
#include "core/base/engine_parts.h"
#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/parser/run_budget.h"

namespace {

// Slots the stack's int32 indexes reach with room to spare.
constexpr int64_t kOpStackMaxSlots = int64_t{1} << 30;

// Room for `needed` objects, the stack at least doubled: its memory past
// kOpStackSize is memory the running budget could make. Only the reads of
// PDF objects and trailers grow it (an array or dictionary of a file can
// be as large as the file); programs (CMaps, fonts, calculator functions)
// and content keep the first room.
int growOpStack(FPDoc* doc, int64_t needed) {
  const int64_t capacity = std::max<int64_t>(needed, int64_t{doc->opCapacity} * 2);
  const int64_t beyond = (capacity - kOpStackSize) * static_cast<int64_t>(sizeof(FPObj));
  const bool readsObjects = doc->readMode == kReadObject || doc->readMode == kReadDocumentFile;
  if (!readsObjects || capacity > kOpStackMaxSlots || beyond > fpRunBytesLeft(doc))
    return trvSetError(kErrStackOverflow, "Operand Stack");
  auto* grown = static_cast<FPObj*>(std::realloc(doc->opStack, static_cast<std::size_t>(capacity) * sizeof(FPObj)));
  if (!grown) return trvSetError(kErrOutOfMemory, "Operand Stack");
  doc->opStack = grown;
  doc->opCapacity = static_cast<int32_t>(capacity);
  return 0;
}

}  // namespace

int fpOpStackReserve(FPDoc* doc, int count) {
  if (count <= doc->opCapacity - 1 - doc->opTop) return 0;
  return growOpStack(doc, int64_t{doc->opTop} + 1 + count);
}

int fpOpStackPush(FPDoc* doc, const FPObj* object) {
  if (!doc) return 0;
  if (doc->opTop + 1 >= doc->opCapacity) {
    // The object may lie on the stack, which growing moves.
    const FPObj copy = *object;
    if (int rc = fpOpStackReserve(doc, 1)) return rc;
    doc->opStack[++doc->opTop] = copy;
    return 0;
  }
  doc->opStack[++doc->opTop] = *object;
  return 0;
}

void fpOpStackTrim(FPDoc* doc) {
  if (doc->opCapacity <= kOpStackSize || doc->opTop >= kOpStackSize - 1) return;
  if (auto* trimmed = static_cast<FPObj*>(std::realloc(doc->opStack, kOpStackSize * sizeof(FPObj)))) {
    doc->opStack = trimmed;
    doc->opCapacity = kOpStackSize;
  }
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
