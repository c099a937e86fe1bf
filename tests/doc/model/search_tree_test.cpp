/*
 * Builds one small PDF whose numbered objects are hand-made name and number trees, then checks the
 * lookups against it. The catalog does not name the trees, so each test fetches its tree by object
 * number and passes it straight to the lookup. The tests cover exact key matching, which side of
 * /Limits a key falls on, trees that loop, and what a failed number lookup leaves in its output
 * parameters.
 */
#include "doc/model/search_tree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/objects/object_table.h"
#include "open_test_support.h"
#include "support/pdf_builder.h"

namespace {

using folvo::test::OpenTest;
using folvo::test::PdfBuilder;

PdfBuilder withTrees() {
  PdfBuilder pdf;
  pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [] /Count 0 >>")
      // A name tree whose first kid is never needed: its reference is missing.
      .object(3, "<< /Kids [99 0 R 4 0 R 5 0 R] >>")
      .object(4, "<< /Limits [(a) (ch1)] /Names [(a) 1 (ab) 2 (abc) 3 (ch1) 4] >>")
      .object(5, "<< /Limits [(ch10) (z)] /Names [(ch10) 10 (z) 26] >>")
      .object(6, "<< /Kids [6 0 R] >>")
      .object(7, "<< /Nums [2 (two) 5 (five) 9 (nine)] >>")
      .object(8, "<< /Kids [9 0 R 10 0 R] >>")
      .object(9, "<< /Limits [0 9] /Nums [0 (zero) 9 (nine)] >>")
      .object(10, "<< /Limits [10 20] /Nums [10 (ten) 20 12 0 R] >>")
      .object(11, "<< /Kids [12 0 R] >>")
      .object(12, "<< /Kids [11 0 R] >>")
      .object(13, "<< /Nums [1 (one)] >>")
      .trailer("/Root 1 0 R");
  return pdf;
}

class SearchTreeTest : public OpenTest {
 protected:
  void SetUp() override {
    OpenTest::SetUp();
    doc_ = open(withTrees().build());
    ASSERT_NE(doc_, nullptr) << trvGetErrorMsg();
  }
  // Gives null when the object is absent or is no dictionary, while root() hands back the object
  // itself, which fpNameTreeLookup takes.
  FPDict* node(int number) {
    FPObj* object = fpDocGetObj(doc_.get(), fpObjKeyMake(static_cast<uint32_t>(number), 0));
    return object && object->type == kObjDict ? object->v.dict : nullptr;
  }
  FPObj* root(int number) { return fpDocGetObj(doc_.get(), fpObjKeyMake(static_cast<uint32_t>(number), 0)); }

  folvo::OpenDocPtr doc_;
};

TEST_F(SearchTreeTest, NameTreeKeysCompareWhole) {
  struct Row {
    const char* key;
    int value;  // -1: not found
  } rows[] = {{"a", 1},   {"ab", 2},  {"abc", 3}, {"ch1", 4}, {"ch10", 10}, {"z", 26},
              {"ch", -1}, {"ch2", -1}, {"abcd", -1}, {"zz", -1}, {"0", -1}};
  // Keys that are prefixes of one another sit at the edges of the kids: "ch1" ends object 4 and
  // "ch10" starts object 5. "ch2" sorts after "ch10" because '2' is above '1', so it falls inside
  // object 5's limits yet is not there. The hits come first, and nothing in the loop clears the
  // error that a miss sets.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    FPObj* value = fpNameTreeLookup(root(3), row.key, static_cast<uint32_t>(std::strlen(row.key)));
    if (row.value < 0) {
      EXPECT_EQ(value, nullptr);
      EXPECT_EQ(trvGetError(), kErrNoSuchObject);
      // Only a key below every other kid's range reaches the missing first kid.
      std::string expected = std::string("Name '") + row.key + "' missing from Names tree";
      if (row.key[0] == '0') expected = "Missing array element in names tree";
      EXPECT_EQ(std::string(trvGetErrorMsg()), expected);
    } else {
      ASSERT_NE(value, nullptr) << trvGetErrorMsg();
      EXPECT_EQ(value->v.integer, row.value);
      EXPECT_EQ(trvGetError(), 0);
    }
  }
}

TEST_F(SearchTreeTest, NameTreeFindReportsTheSideOfTheLimits) {
  FPObj* value = nullptr;
  // "b" sorts before object 5's lower limit "ch10", and "d" after object 4's upper limit "ch1".
  EXPECT_EQ(nameTreeFind(node(5), "b", 1, &value), kTreeBelow);
  EXPECT_EQ(nameTreeFind(node(4), "d", 1, &value), kTreeAbove);
  EXPECT_EQ(nameTreeFind(node(4), "abc", 3, &value), kTreeFound);
  EXPECT_EQ(value->v.integer, 3);
}

TEST_F(SearchTreeTest, LoopingTreesEndWithAnError) {
  FPObj* value = nullptr;
  // Object 6 is its own kid, while 11 and 12 are kids of each other, so both the direct and the
  // indirect loop are tried.
  EXPECT_EQ(nameTreeFind(node(6), "a", 1, &value), kTreeNotFound);
  EXPECT_STREQ(trvGetErrorMsg(), "Names tree loops or is too deep");
  EXPECT_EQ(fpNumTreeLookup(node(11), 1, &value, nullptr), kTreeNotFound);
  EXPECT_STREQ(trvGetErrorMsg(), "Number tree loops or is too deep");
  EXPECT_EQ(value, nullptr);
}

TEST_F(SearchTreeTest, NumberTreeMissLeavesTheNearestEntryBelow) {
  FPObj* value = nullptr;
  int32_t key = -1;
  // Of the keys 2, 5 and 9, the nearest below 7 is 5, so the miss still hands back that key and
  // its string.
  EXPECT_EQ(fpNumTreeLookup(node(7), 7, &value, &key), kTreeNotFound);
  EXPECT_STREQ(trvGetErrorMsg(), "Number '7' missing from Number tree");
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(key, 5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(value->v.string->bytes), value->v.string->length), "five");

  EXPECT_EQ(fpNumTreeLookup(node(7), 9, &value, &key), kTreeFound);
  EXPECT_EQ(key, 9);
  // The first key is 2, so nothing lies below 1 and the value left by an earlier lookup has to be
  // overwritten with null.
  EXPECT_EQ(fpNumTreeLookup(node(7), 1, &value, &key), kTreeNotFound);
  EXPECT_EQ(value, nullptr) << "no entry below 1";
  // The only entry is 1, which is 1000000 below the number asked for. The key pointer may be null
  // when the caller does not want the key.
  EXPECT_EQ(fpNumTreeLookup(node(13), 1000001, &value, nullptr), kTreeNotFound);
  EXPECT_EQ(value, nullptr) << "the entry below is too far";
}

TEST_F(SearchTreeTest, NumberTreeKidsAreChosenByTheirLimits) {
  FPObj* value = nullptr;
  int32_t key = 0;
  EXPECT_EQ(fpNumTreeLookup(node(8), 20, &value, &key), kTreeFound);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->type, kObjDict) << "a reference is resolved";
  // 15 lies within object 10's limits of 10 to 20 but has no entry. Unlike the single node above,
  // the entry below it, 10, is not reported.
  EXPECT_EQ(fpNumTreeLookup(node(8), 15, &value, &key), kTreeNotFound);
  EXPECT_EQ(value, nullptr) << "a miss among kids leaves nothing";
  EXPECT_EQ(fpNumTreeLookup(node(8), 21, &value, &key), kTreeNotFound);
  // Asked directly, a kid with limits 0 to 9 tells that -1 lies below it, whereas the parent turns
  // 21, above both kids, into a plain miss.
  EXPECT_EQ(fpNumTreeLookup(node(9), -1, &value, &key), kTreeBelow);
  int32_t high = 0, low = 0;
  // The upper limit is the first output and the lower one the second.
  EXPECT_EQ(numTreeGetLimits(node(10), &high, &low), 1);
  EXPECT_EQ(low, 10);
  EXPECT_EQ(high, 20);
  // Object 7 has no /Limits, so the result is 0 and the 20 left in high is reset.
  EXPECT_EQ(numTreeGetLimits(node(7), &high, &low), 0);
  EXPECT_EQ(high, 0);
}

}  // namespace
