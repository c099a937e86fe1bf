/*
 * Adds two sample parts to the engine and follows how their hooks run from start to stop. The
 * hooks append to gCalls, so a test reads the order of events from that one list, and
 * gFailingStart makes the second part fail on demand. The fixture clears both, adds the parts
 * while no start is open and takes them out after the last stop, because the engine refuses
 * changes to its parts while it runs.
 */
#include "core/base/engine_parts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/engine.h"
#include "core/base/error_status.h"
#include "core/objects/document_record.h"
#include "core/objects/object_access.h"
#include "core/parser/interp_stacks.h"
#include "core/parser/operators.h"
#include "support/interp_helpers.h"

namespace {

// What the test parts' hooks did, in order: "start A", "stop B", ...
std::vector<std::string> gCalls;
int gFailingStart = 0;  // the error the B part's start gives

int hereOp(FPDoc* doc) { return fpOpStackPush(doc, fpObjName("here")); }
int cmapOnlyOp(FPDoc* doc) { return fpOpStackPush(doc, fpObjInt(7)); }

const FPOperator kRowsA[] = {
    {"here", hereOp, kScopeAnyRead},
    {"cmaponly", cmapOnlyOp, kScopeCMap},
};

int startA() {
  gCalls.push_back("start A");
  return 0;
}
void stopA() { gCalls.push_back("stop A"); }
void freeA(FPDoc*) { gCalls.push_back("free A"); }
int noteA(FPDoc*, const FPObj* tag) {
  gCalls.push_back("note A " + std::string(tag->v.name->text));
  return 0;
}
int startB() {
  gCalls.push_back("start B");
  return gFailingStart ? trvSetError(gFailingStart, "B failed") : 0;
}
void stopB() { gCalls.push_back("stop B"); }
void freeB(FPDoc*) { gCalls.push_back("free B"); }
// Fails without an entry in gCalls, so pushing a tag leaves only the entry of part A.
int noteB(FPDoc*, const FPObj*) { return trvSetError(kErrMissingKey, "B refuses tags"); }

const FPEnginePart kPartA = {.operators = kRowsA,
                             .operatorCount = 2,
                             .start = startA,
                             .stop = stopA,
                             .freeDocument = freeA,
                             .noteTag = noteA};
// The operator fields left out are null and 0, so this part brings hooks but no rows.
const FPEnginePart kPartB = {.start = startB, .stop = stopB, .freeDocument = freeB, .noteTag = noteB};

// The engine parts that a library above core would add, taken out again so
// that the other tests of this process see core alone.
class EnginePartsTest : public testing::Test {
 protected:
  void SetUp() override {
    gCalls.clear();
    gFailingStart = 0;
    ASSERT_EQ(fpEngineStartCount(), 0);
    // Counted before the parts are added, so the number holds core's rows alone. Counting starts
    // and stops the engine, which leaves it stopped for the two adds.
    coreOperators_ = countCoreOperators();
    ASSERT_EQ(fpEngineAddPart(&kPartA), 0);
    ASSERT_EQ(fpEngineAddPart(&kPartB), 0);
  }
  // A test that ends early can leave starts open, and a removal would then fail with kErrNotReady,
  // so the starts are closed first.
  void TearDown() override {
    while (fpEngineStartCount() > 0) fpEngineStop();
    EXPECT_EQ(fpEngineRemovePart(&kPartA), 0);
    EXPECT_EQ(fpEngineRemovePart(&kPartB), 0);
    EXPECT_EQ(fpEnginePartAt(0), nullptr);
  }
  static int countCoreOperators() {
    folvo::EngineScope engine;
    return fpOperatorCount();
  }
  int coreOperators_ = 0;
};

TEST_F(EnginePartsTest, PartsStartInOrderAndStopInReverse) {
  EXPECT_EQ(fpEngineAddPart(&kPartA), 0);  // a second add changes nothing
  EXPECT_EQ(fpEnginePartAt(0), &kPartA);
  EXPECT_EQ(fpEnginePartAt(1), &kPartB);
  EXPECT_EQ(fpEnginePartAt(2), nullptr);
  ASSERT_EQ(fpEngineStart(), 0);
  ASSERT_EQ(fpEngineStart(), 0);
  // Two starts were made, so this stop only lowers the count to 1 and no stop hook runs.
  fpEngineStop();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"start A", "start B"}));
  fpEngineStop();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"start A", "start B", "stop B", "stop A"}));
}

TEST_F(EnginePartsTest, AFailingStartStopsThePartsBeforeIt) {
  gFailingStart = kErrOutOfMemory;
  EXPECT_EQ(fpEngineStart(), kErrOutOfMemory);
  // B did not get started, so its stop is not called; A, which did, is undone.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"start A", "start B", "stop A"}));
  EXPECT_EQ(fpEngineStartCount(), 0);
  EXPECT_EQ(fpOperatorFind("here"), nullptr);
  EXPECT_EQ(fpOperatorFind("obj"), nullptr);
}

TEST_F(EnginePartsTest, PartsChangeOnlyWhileTheEngineIsStopped) {
  static const FPEnginePart kLate = {};
  ASSERT_EQ(fpEngineStart(), 0);
  trvClearError();
  EXPECT_EQ(fpEngineAddPart(&kLate), kErrNotReady);
  EXPECT_STREQ(trvGetErrorMsg(), "Engine parts change only while the engine is stopped");
  EXPECT_EQ(fpEngineRemovePart(&kPartA), kErrNotReady);
  EXPECT_EQ(fpEnginePartAt(2), nullptr);
  fpEngineStop();
  EXPECT_EQ(fpEngineRemovePart(&kLate), 0);  // never added: nothing to do
}

TEST_F(EnginePartsTest, TheCapacityIsALimit) {
  static FPEnginePart extra[kEnginePartCapacity] = {};
  // The fixture already holds two places, so the filling begins at 2 and extra[0] stays unused,
  // ready to be the part too many.
  int added = 2;
  for (; added < kEnginePartCapacity; ++added) ASSERT_EQ(fpEngineAddPart(&extra[added]), 0);
  trvClearError();
  EXPECT_EQ(fpEngineAddPart(&extra[0]), kErrLimitCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "Too many engine parts");
  for (int i = 2; i < kEnginePartCapacity; ++i) EXPECT_EQ(fpEngineRemovePart(&extra[i]), 0);
}

// A part's rows join core's in the table, and their scopes say where they run.
TEST_F(EnginePartsTest, RowsJoinTheTableWithTheirScopes) {
  folvo::EngineScope engine;
  ASSERT_EQ(engine.code(), 0);
  EXPECT_EQ(fpOperatorCount(), coreOperators_ + 2);
  EXPECT_EQ(fpOperatorFind("here"), hereOp);
  EXPECT_STREQ(fpOperatorName(cmapOnlyOp), "cmaponly");
  // Declared after the engine scope and thus destroyed before it, so the record is freed while the
  // engine still runs.
  folvo::DocPtr doc(fpDocAllocate());
  ASSERT_NE(doc, nullptr);
  for (FPReadMode mode : {kReadDocumentFile, kReadPageContent, kReadCMap, kReadFontProgram, kReadCalculator}) {
    doc->readMode = mode;
    EXPECT_TRUE(fpOperatorAllowedInMode(doc.get(), hereOp)) << mode;
    EXPECT_EQ(fpOperatorAllowedInMode(doc.get(), cmapOnlyOp), mode == kReadCMap) << mode;
  }
}

TEST_F(EnginePartsTest, RowsSharingAHandlerMustShareItsScopes) {
  // Scopes are looked up by handler, as the call of fpOperatorAllowedInMode shows, so hereOp
  // cannot have kScopeCMap here and kScopeAnyRead in part A.
  static const FPOperator kClash[] = {{"elsewhere", hereOp, kScopeCMap}};
  static const FPEnginePart kClashing = {.operators = kClash, .operatorCount = 1};
  ASSERT_EQ(fpEngineAddPart(&kClashing), 0);
  EXPECT_EQ(fpEngineStart(), kErrMismatch);
  EXPECT_STREQ(trvGetErrorMsg(), "Operator 'here' has two scopes");
  EXPECT_EQ(fpOperatorCount(), 0);
  EXPECT_EQ(fpEngineRemovePart(&kClashing), 0);
}

// Each part frees its own fields of a document record, the last added first,
// and sees every tag pushed; a hook's error is the push's.
TEST_F(EnginePartsTest, DocumentHooks) {
  folvo::EngineScope engine;
  FPDoc* doc = fpDocAllocate();
  ASSERT_NE(doc, nullptr);
  // Drops the start entries, so that the list checked below begins with the tag.
  gCalls.clear();
  // Part A notes the tag first, then part B refuses it, and that error comes back.
  EXPECT_EQ(fpTagStackPush(doc, fpObjName("Span")), kErrMissingKey);
  EXPECT_EQ(doc->tagTop, 0);  // the tag stays pushed
  fpDocFreeRecord(doc);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"note A Span", "free B", "free A"}));
}

}  // namespace
