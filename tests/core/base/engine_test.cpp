#include "core/base/engine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/base/alloc.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/base/hyphenation.h"
#include "core/objects/name.h"
#include "core/parser/operator_table.h"
#include "core/parser/operators.h"

namespace {

// Leaks of the start and stop pairs are reported by LeakSanitizer at exit.
TEST(Engine, StartsAreCountedAndTheLastStopFreesEverything) {
  ASSERT_EQ(fpEngineStartCount(), 0);
  ASSERT_EQ(fpEngineStart(), 0);
  FPName* name = fpNameIntern("Type");
  ASSERT_EQ(fpEngineStart(), 0);
  EXPECT_EQ(fpEngineStartCount(), 2);
  EXPECT_EQ(fpNameIntern("Type"), name);  // the second start rebuilt nothing
  fpEngineStop();
  EXPECT_EQ(fpNameFind("Type"), name);    // one stop after two starts frees nothing
  EXPECT_NE(fpOperatorFind("obj"), nullptr);
  fpEngineStop();
  EXPECT_EQ(fpEngineStartCount(), 0);
  EXPECT_EQ(fpOperatorFind("obj"), nullptr);
  fpEngineStop();  // a stop too many does nothing
  EXPECT_EQ(fpEngineStartCount(), 0);
}

TEST(Engine, FailedStartLeavesTheCountSoTheNextStartTriesAgain) {
  for (long limit = 0; limit < 3; ++limit) {
    trvSetAllocationLimit(limit);
    int rc = fpEngineStart();
    trvSetAllocationLimit(-1);
    if (rc == 0) {
      fpEngineStop();
      continue;
    }
    EXPECT_EQ(rc, kErrOutOfMemory) << limit;
    EXPECT_EQ(fpEngineStartCount(), 0) << limit;
    EXPECT_EQ(fpOperatorFind("obj"), nullptr) << limit;
  }
  ASSERT_EQ(fpEngineStart(), 0);
  EXPECT_NE(fpNameIntern("Type"), nullptr);
  fpEngineStop();
}

class OperatorTableTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(fpEngineStart(), 0); }
  void TearDown() override { fpEngineStop(); }
};

// Core alone: its own vocabulary, sorted; the content, CMap and font program
// operators come with the libraries above.
TEST_F(OperatorTableTest, HoldsCoreOperatorsSortedByName) {
  for (const char* name : {"<<", ">>", "[", "}", "BI", "endnotdefrange", "true", "obj", "EI"})
    EXPECT_NE(fpOperatorFind(name), nullptr) << name;
  for (const char* name : {"moveto", "", "trailer", "T*", "cm", "begincmap", "eexec", "def"})
    EXPECT_EQ(fpOperatorFind(name), nullptr) << name;
  EXPECT_EQ(fpOperatorFind("endnotdefrange"), fpOperatorFind("cleartomark"));
  // BI acts as << but only in page content, so it has a handler of its own.
  EXPECT_NE(fpOperatorFind("BI"), fpOperatorFind("<<"));
  EXPECT_EQ(fpOperatorFind("save"), fpNoOp);
  EXPECT_STREQ(fpOperatorName(fpOperatorFind("endnotdefrange")), "cleartomark");  // the first by name
  EXPECT_LT(fpOperatorCount(), kOperatorCount);
}

TEST_F(OperatorTableTest, PendingOperatorsFailNamingThemselves) {
  // Every operator of the table is built; the failure a pending one gives.
  trvClearError();
  EXPECT_EQ(fpOperatorNotAvailable("Tj"), kErrNotAvailable);
  EXPECT_EQ(std::string(trvGetErrorMsg()), "Operator 'Tj' is not available");
}

TEST_F(OperatorTableTest, SettingsStartWithTheirDefaults) {
  EXPECT_EQ(fpGetWordWrapSingleLineParas(), 1);
  EXPECT_EQ(fpGetDecorationRuns(), 1);
  EXPECT_EQ(fpGetSubsetFonts(), 1);
  EXPECT_EQ(fpGetEngineFlag(), 1);
  EXPECT_EQ(fpGetRemoveRedundantClips(), 0);
  EXPECT_EQ(fpGetIntermediateSave(), 0);
  EXPECT_STREQ(fpGetFontPath(), "");
  EXPECT_STREQ(fpGetUserName(), "");
  EXPECT_STREQ(fpGetEditFontName(), "");
}

}  // namespace
