/*
 * Creates and destroys the document record. Allocation zeroes the record, marks its stacks empty
 * and then builds the parts, and a failure at any part goes through the same fpDocFreeRecord that
 * ends a complete document.
 */
#include "core/objects/document_record.h"

#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/buffer.h"
#include "core/base/chain.h"
#include "core/base/engine_parts.h"
#include "core/objects/dict.h"
#include "core/parser/dict_stack.h"
#include "core/filters/feed.h"
#include "core/objects/object_table.h"
#include "core/objects/repair_notes.h"
#include "core/parser/run_budget.h"
#include "core/parser/xref.h"

namespace {

FPObj* newStack(int slots, const char* tag) {
  return static_cast<FPObj*>(trvMalloc(static_cast<std::size_t>(slots) * sizeof(FPObj), tag));
}

// The chain comes first and the base dictionary last, since making and pushing that dictionary
// uses the document's chain and stack. On false, the parts made so far stay in the record for the
// caller to free.
bool allocateParts(FPDoc* doc) {
  doc->mainChain = trvChainCreate(kMainChainBlockSize);
  if (!doc->mainChain) return false;
  doc->currentChain = doc->mainChain;
  doc->opStack = newStack(kOpStackSize, "Operand Stack");
  doc->opCapacity = kOpStackSize;
  doc->tagStack = newStack(kTagStackSize, "Tag Stack");
  doc->token = static_cast<char*>(trvMalloc(kTokenBufferInitialSize, "Scratch Memory"));
  doc->objects = fpObjTableCreate();
  if (!doc->opStack || !doc->tagStack || !doc->token || !doc->objects) return false;
  doc->tokenCapacity = kTokenBufferInitialSize;
  doc->token[0] = '\0';
  FPDict* base = fpDictCreate(doc);
  return base && fpDictStackPush(doc, base) == 0;
}

}  // namespace

FPDoc* fpDocAllocate() {
  auto* doc = static_cast<FPDoc*>(trvMalloc(sizeof(FPDoc), "FPDoc"));
  if (!doc) return nullptr;
  // Zeroing lets fpDocFreeRecord run on a half-built record, where parts not yet made are null.
  std::memset(doc, 0, sizeof(FPDoc));
  doc->head.owner = doc;
  // Must precede allocateParts: a top of 0 would mean one entry is present, and the base
  // dictionary belongs in slot 0.
  doc->opTop = doc->opFloor = doc->dictTop = doc->dictFloor = doc->execTop = doc->tagTop = doc->extGLast = -1;
  doc->openedSecurity.permissions = doc->saveSecurity.permissions = kDefaultPermissions;
  if (!allocateParts(doc)) {
    fpDocFreeRecord(doc);
    return nullptr;
  }
  fpDocSetMemoryCeiling(doc, 0);
  return doc;
}

void fpDocFreeRecord(FPDoc* doc) {
  if (!doc) return;
  fpEnginePartsFreeDocument(doc);
  // Objects are released while the main chain still holds their records; the chain itself is freed
  // further down.
  fpObjTableFree(doc);
  fpXrefRelease(doc->xref);
  fpDocFreeRepairNotes(doc);
  fpFeedFree(doc->fileFeed);
  trvChainFree(doc->mainChain);
  trvChainFree(doc->layoutChain);
  trvBufferFree(doc->anonDicts);
  trvBufferFree(doc->workBuffer);
  std::free(doc->opStack);
  std::free(doc->tagStack);
  std::free(doc->token);
  std::free(doc->fileName);
  std::free(doc);
}

void fpDocSetFileFeed(FPDoc* doc, FPFeed* feed) {
  doc->fileFeed = feed;
  doc->head.topFeed = feed;
}

FPDict* fpDocBaseDict(FPDoc* doc) { return doc->dictTop >= 0 ? doc->dictStack[0] : nullptr; }
