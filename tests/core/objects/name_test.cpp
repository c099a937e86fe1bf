/*
 * Checks that interning gives one shared record per text, so names can be compared by pointer. The
 * fixture starts and stops the engine around each of its tests; the last test runs without it, as
 * interning needs a started engine.
 */
#include "core/objects/name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/engine.h"
#include "core/base/error_status.h"

namespace {

class NameTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(fpEngineStart(), 0); }
  void TearDown() override { fpEngineStop(); }
};

TEST_F(NameTest, EqualTextsGiveOneRecord) {
  FPName* type = fpNameIntern("Type");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(fpNameIntern("Type"), type);
  EXPECT_EQ(fpNameFromStr("Type"), type);
  EXPECT_EQ(fpNameFind("Type"), type);
  EXPECT_STREQ(type->text, "Type");
  EXPECT_EQ(type->length, 4);
  EXPECT_NE(fpNameIntern("Typ"), type);
  FPName* empty = fpNameIntern("");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->length, 0);
}

TEST_F(NameTest, FindDoesNotIntern) {
  EXPECT_EQ(fpNameFind("NeverInternedBefore"), nullptr);
  // A first lookup that interned as a side effect would be found out here.
  EXPECT_EQ(fpNameFind("NeverInternedBefore"), nullptr);
}

TEST_F(NameTest, LengthLimitIs255) {
  std::string longest(255, 'n');
  FPName* name = fpNameIntern(longest.c_str());
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->length, 255);
  std::string tooLong(256, 'n');
  trvClearError();
  EXPECT_EQ(fpNameIntern(tooLong.c_str()), nullptr);
  EXPECT_EQ(trvGetError(), kErrLimitCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "Name too long");
}

// Real files name fonts /F1 ... /F999 and more; every record stays distinct
// and findable as the index grows.
TEST_F(NameTest, ManyNamesStayDistinct) {
  std::vector<FPName*> names;
  for (int i = 0; i < 20000; ++i) {
    FPName* name = fpNameIntern(("F" + std::to_string(i)).c_str());
    ASSERT_NE(name, nullptr);
    names.push_back(name);
  }
  // The second pass waits until all 20000 names are in, so a record lost or moved by later growth
  // fails here.
  for (int i = 0; i < 20000; ++i) {
    std::string text = "F" + std::to_string(i);
    ASSERT_EQ(fpNameFind(text.c_str()), names[static_cast<size_t>(i)]) << text;
    ASSERT_STREQ(names[static_cast<size_t>(i)]->text, text.c_str());
  }
}

// A plain TEST has no fixture to start the engine. The count check catches an engine left running,
// with which interning would succeed.
TEST(NameWithoutEngine, InternFailsBeforeStart) {
  ASSERT_EQ(fpEngineStartCount(), 0);
  trvClearError();
  EXPECT_EQ(fpNameIntern("Type"), nullptr);
  EXPECT_EQ(trvGetError(), kErrNotReady);
  EXPECT_EQ(fpNameFind("Type"), nullptr);
}

}  // namespace
