#include "core/objects/document_record.h"

#include <gtest/gtest.h>

#include "core/base/alloc.h"
#include "core/base/chain.h"
#include "core/base/engine.h"
#include "core/base/error_status.h"
#include "core/objects/dict.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"
#include "core/parser/dict_stack.h"
#include "core/parser/interp_stacks.h"
#include "core/security/security.h"

namespace {

class DocumentRecordTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(fpEngineStart(), 0);
    doc = fpDocAllocate();
    ASSERT_NE(doc, nullptr);
  }
  void TearDown() override {
    fpDocFreeRecord(doc);
    fpEngineStop();
  }

  FPDoc* doc = nullptr;
};

// A new document reads as empty: every stack but the dictionary stack
// refuses a pop, the base dictionary is the bottom (and only) dictionary,
// names defined go into it, and new strings go to the main chain.
TEST_F(DocumentRecordTest, StartsEmptyWithABaseDictionary) {
  EXPECT_EQ(doc->head.owner, doc) << "the document stands for its own file";
  EXPECT_EQ(fpOpStackCount(doc), 0);
  EXPECT_EQ(fpOpStackPop(doc), nullptr);
  EXPECT_EQ(fpExecStackPop(doc), nullptr);
  EXPECT_EQ(fpTagStackPop(doc), nullptr);
  EXPECT_EQ(fpTagStackCurrent(doc, nullptr)->type, kObjNull);
  FPDict* base = fpDocBaseDict(doc);
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(fpDictStackPeek(doc, 0), base);
  EXPECT_EQ(fpDictStackPeek(doc, 1), nullptr);
  ASSERT_EQ(fpDictPut(base, fpNameIntern("Defined"), fpObjInt(5)), 0);
  ASSERT_NE(fpDictStackFind(doc, fpNameIntern("Defined")), nullptr);
  EXPECT_EQ(fpDictStackFind(doc, fpNameIntern("Defined"))->v.integer, 5);
  EXPECT_EQ(doc->currentChain, doc->mainChain);
  EXPECT_EQ(doc->openedSecurity.permissions, kDefaultPermissions);
  EXPECT_EQ(doc->saveSecurity.permissions, kDefaultPermissions);
  EXPECT_EQ(fpDocGetOpenedPermissions(doc), -1) << "not encrypted: everything is allowed";
  EXPECT_EQ(doc->readMode, kReadDocumentFile);
  EXPECT_EQ(doc->objects->count, 0);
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

// Each of the document's stacks takes exactly its capacity, refuses one
// more with its overflow text and, emptied, refuses a pop with its
// underflow text. (The operand stack grows past its first room only with
// memory to spare, which this document has none of.)
TEST_F(DocumentRecordTest, StacksReportTheirLimits) {
  const FPObj span = *fpObjName("Span");
  doc->mainChainCeiling = trvChainUsed(doc->mainChain);
  const struct {
    const char* stack;
    int capacity;
    int (*push)(FPDoc* doc, const FPObj* value);
    bool (*pop)(FPDoc* doc);
    int32_t FPDoc::*top;
    const char* overflow;
    const char* underflow;
  } rows[] = {
      {"dictionary", kDictStackSize, [](FPDoc* d, const FPObj*) { return fpDictStackPush(d, fpDocBaseDict(d)); },
       [](FPDoc* d) { return fpDictStackPop(d) != nullptr; }, &FPDoc::dictTop, "Dict Stack", "Dict stack"},
      {"operand", kOpStackSize, fpOpStackPush, [](FPDoc* d) { return fpOpStackPop(d) != nullptr; }, &FPDoc::opTop,
       "Operand Stack", "Operand stack"},
      {"execution", kExecStackSize, fpExecStackPush, [](FPDoc* d) { return fpExecStackPop(d) != nullptr; },
       &FPDoc::execTop, "Exec Stack", "Exec stack"},
      {"tag", kTagStackSize, fpTagStackPush, [](FPDoc* d) { return fpTagStackPop(d) != nullptr; }, &FPDoc::tagTop,
       "Tag Stack", "Tag stack"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.stack);
    while (doc->*row.top + 1 < row.capacity) ASSERT_EQ(row.push(doc, &span), 0);
    EXPECT_EQ(row.push(doc, &span), kErrStackOverflow);
    EXPECT_STREQ(trvGetErrorMsg(), row.overflow);
    EXPECT_EQ(doc->*row.top, row.capacity - 1);
    while (doc->*row.top >= 0) ASSERT_TRUE(row.pop(doc));
    EXPECT_FALSE(row.pop(doc));
    EXPECT_EQ(trvGetError(), kErrStackUnderflow);
    EXPECT_STREQ(trvGetErrorMsg(), row.underflow);
  }
  EXPECT_EQ(fpDictStackPeek(doc, 0), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "Dict Stack peek");
  EXPECT_EQ(fpOpStackPeek(doc, 0), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "Stack peek");
  EXPECT_EQ(fpOpStackPush(nullptr, fpObjInt(1)), 0);
  EXPECT_EQ(fpOpStackPop(nullptr), nullptr);
}

// Several operands at once come off in the order they were pushed; asking
// for more than the stack holds fails and leaves it empty.
TEST_F(DocumentRecordTest, OperandsComeOffTogether) {
  for (int i = 0; i < 5; ++i) ASSERT_EQ(fpOpStackPush(doc, fpObjInt(i)), 0);
  float values[3];
  ASSERT_EQ(fpOpStackPopReals(doc, values, 3), 0);
  EXPECT_EQ(values[0], 2.0f);
  EXPECT_EQ(values[2], 4.0f);
  EXPECT_EQ(fpOpStackPopN(doc, 1), 0);
  EXPECT_EQ(fpOpStackCount(doc), 1);
  EXPECT_EQ(fpOpStackPopN(doc, 2), kErrStackUnderflow);
  EXPECT_EQ(fpOpStackCount(doc), 0);
}

// The tag in force is the innermost one that is not the lock; a lock
// anywhere on the stack locks what is read.
TEST_F(DocumentRecordTest, TheLockTagLocksWithoutHidingTheTag) {
  const FPObj lock = *fpObjName("TarvelLock");
  const FPObj span = *fpObjName("Span");
  int locked = -1;
  EXPECT_EQ(fpTagStackCurrent(doc, &locked)->type, kObjNull);
  EXPECT_EQ(locked, 0);
  ASSERT_EQ(fpTagStackPush(doc, &span), 0);
  ASSERT_EQ(fpTagStackPush(doc, &lock), 0);
  EXPECT_EQ(fpTagStackCurrent(doc, &locked)->v.name, span.v.name);
  EXPECT_EQ(locked, 1);
  EXPECT_EQ(fpTagStackPop(doc)->v.name, lock.v.name);
  EXPECT_EQ(fpTagStackCurrent(doc, &locked)->v.name, span.v.name);
  EXPECT_EQ(locked, 0);
}

}  // namespace
