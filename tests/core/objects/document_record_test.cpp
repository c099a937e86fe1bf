#include "core/objects/document_record.h"

#include <gtest/gtest.h>

#include "core/base/alloc.h"
#include "core/objects/dict.h"
#include "core/parser/dict_stack.h"
#include "core/base/engine.h"
#include "core/base/error_status.h"
#include "core/parser/interp_stacks.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"

namespace {

TEST(DocumentRecord, StartsEmptyWithABaseDictionary) {
  FPDoc* doc = fpDocAllocate();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->head.owner, doc);
  EXPECT_EQ(doc->opTop, -1);
  EXPECT_EQ(doc->execTop, -1);
  EXPECT_EQ(doc->tagTop, -1);
  EXPECT_EQ(doc->dictTop, 0);
  EXPECT_NE(fpDocBaseDict(doc), nullptr);
  EXPECT_EQ(fpDictStackPeek(doc, 0), fpDocBaseDict(doc));
  EXPECT_EQ(doc->currentChain, doc->mainChain);
  EXPECT_EQ(doc->openedSecurity.permissions, 0xFFFCu);
  EXPECT_EQ(doc->saveSecurity.permissions, 0xFFFCu);
  EXPECT_EQ(doc->openedSecurity.revision, 0);
  EXPECT_EQ(doc->saveSecurity.encrypted, 0);
  EXPECT_EQ(doc->readMode, kReadDocumentFile);
  EXPECT_EQ(doc->objects->count, 0);
  fpDocFreeRecord(doc);
  fpDocFreeRecord(nullptr);
}

TEST(DocumentRecord, AllocationFailuresLeaveNothingBehind) {
  for (long limit = 0; limit < 12; ++limit) {
    trvSetAllocationLimit(limit);
    FPDoc* doc = fpDocAllocate();
    trvSetAllocationLimit(-1);
    if (doc) {
      fpDocFreeRecord(doc);
      break;
    }
    EXPECT_EQ(trvGetError(), kErrOutOfMemory) << limit;
  }
}

TEST(DocumentRecord, StacksReportTheirLimits) {
  ASSERT_EQ(fpEngineStart(), 0);
  FPDoc* doc = fpDocAllocate();
  for (int i = 1; i < kDictStackSize; ++i) ASSERT_EQ(fpDictStackPush(doc, fpDocBaseDict(doc)), 0);
  EXPECT_EQ(fpDictStackPush(doc, fpDocBaseDict(doc)), kErrStackOverflow);
  EXPECT_STREQ(trvGetErrorMsg(), "Dict Stack");
  EXPECT_EQ(fpDictStackPeek(doc, kDictStackSize), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "Dict Stack peek");
  doc->dictTop = -1;
  EXPECT_EQ(fpDictStackPop(doc), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "Dict stack");

  EXPECT_EQ(fpOpStackPop(doc), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "Operand stack");
  EXPECT_EQ(fpOpStackPeek(doc, 0), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "Stack peek");
  for (int i = 0; i < kOpStackSize; ++i) ASSERT_EQ(fpOpStackPush(doc, fpObjInt(i)), 0);
  EXPECT_EQ(fpOpStackPush(doc, fpObjInt(0)), kErrStackOverflow);
  EXPECT_STREQ(trvGetErrorMsg(), "Operand Stack");
  float values[3];
  ASSERT_EQ(fpOpStackPopReals(doc, values, 3), 0);
  EXPECT_EQ(values[0], 65533.0f);
  EXPECT_EQ(values[2], 65535.0f);
  EXPECT_EQ(fpOpStackPopN(doc, kOpStackSize), kErrStackUnderflow);
  EXPECT_EQ(fpOpStackCount(doc), 0);

  FPObj lock = *fpObjName("TarvelLock");
  FPObj span = *fpObjName("Span");
  int locked = -1;
  EXPECT_EQ(fpTagStackCurrent(doc, &locked)->type, kObjNull);
  EXPECT_EQ(locked, 0);
  ASSERT_EQ(fpTagStackPush(doc, &span), 0);
  ASSERT_EQ(fpTagStackPush(doc, &lock), 0);
  FPObj* current = fpTagStackCurrent(doc, &locked);
  EXPECT_EQ(current->v.name, span.v.name);
  EXPECT_EQ(locked, 1);
  EXPECT_EQ(fpTagStackPop(doc)->v.name, lock.v.name);
  for (int i = 1; i < kTagStackSize; ++i) ASSERT_EQ(fpTagStackPush(doc, &span), 0);
  EXPECT_EQ(fpTagStackPush(doc, &span), kErrStackOverflow);
  EXPECT_STREQ(trvGetErrorMsg(), "Tag Stack");
  doc->tagTop = -1;
  EXPECT_EQ(fpTagStackPop(doc), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "Tag stack");

  EXPECT_EQ(fpOpStackPush(nullptr, fpObjInt(1)), 0);
  EXPECT_EQ(fpOpStackPop(nullptr), nullptr);
  fpDocFreeRecord(doc);
  fpEngineStop();
}

}  // namespace
