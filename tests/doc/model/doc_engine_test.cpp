#include "doc/model/doc_engine.h"

#include <gtest/gtest.h>

#include "core/base/engine.h"
#include "core/parser/operator_table.h"
#include "core/parser/operators.h"

namespace {

class DocEngineTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(fpEngineStart(), 0); }
  void TearDown() override { fpEngineStop(); }
};

// With the fonts and document libraries' parts the table holds the whole
// vocabulary: core's operators and theirs, one sorted table.
TEST_F(DocEngineTest, TheTableHoldsEveryOperatorSortedByName) {
  EXPECT_EQ(fpOperatorCount(), kOperatorCount);
  for (const char* name : {"T*", "'", "\"", "<<", ">>", "[", "}", "BI", "scn", "endnotdefrange", "true", "obj",
                           "begincmap", "begincidchar", "def", "eexec", "cm", "Do", "BDC"})
    EXPECT_NE(fpOperatorFind(name), nullptr) << name;
  for (const char* name : {"moveto", "", "trailer", "t*"}) EXPECT_EQ(fpOperatorFind(name), nullptr) << name;
  EXPECT_EQ(fpOperatorFind("begincidchar"), fpOperatorFind("beginbfchar"));
  EXPECT_EQ(fpOperatorFind("EI"), fpNoOp);
}

// Adding the parts again, as a second program start would, changes nothing.
TEST_F(DocEngineTest, PartsAreAddedOnce) {
  fpEngineStop();
  ASSERT_EQ(fpDocAddEngineParts(), 0);
  ASSERT_EQ(fpEngineStart(), 0);
  EXPECT_EQ(fpOperatorCount(), kOperatorCount);
}

}  // namespace
