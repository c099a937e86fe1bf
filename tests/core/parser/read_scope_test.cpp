// What a read keeps to itself: the dictionaries it sees, where its names go,
// and the values it keeps, copied out of memory that goes before them.
#include <gtest/gtest.h>

#include <string>

#include "core/base/chain.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/parser/dict_stack.h"
#include "core/parser/value_keep.h"
#include "core/text/pdf_string.h"
#include "support/interp_helpers.h"

namespace {

using folvo::test::InterpTest;

class ReadScopeTest : public InterpTest {};

// A read of a format that defines names sees none of the dictionaries below
// it, gets one of its own at the bottom of its part of the stack, and cannot
// end it; leaving gives the stack back as it was.
TEST_F(ReadScopeTest, AReadSeesOnlyItsOwnDictionaries) {
  FPDict* base = fpDocBaseDict(doc);
  ASSERT_EQ(fpDictPut(base, fpNameIntern("outer"), fpObjInt(1)), 0);
  FPReadScope scope;
  ASSERT_EQ(fpInterpEnterScope(doc, &scope, kReadFontProgram), 0);
  EXPECT_EQ(doc->dictTop, 1);
  FPDict* own = fpDictStackBase(doc);
  EXPECT_NE(own, base);
  EXPECT_EQ(run("outer", kReadFontProgram), kErrNoSuchObject);
  fpOpStackClear(doc);
  EXPECT_EQ(run("currentdict /inner 7 put inner userdict currentdict eq", kReadFontProgram), 0);
  EXPECT_EQ(stack(), (std::vector<std::string>{"7", "true"}));
  fpInterpLeaveScope(doc, &scope);
  EXPECT_EQ(doc->dictTop, 0);
  EXPECT_EQ(doc->dictFloor, -1);
  EXPECT_EQ(doc->readMode, kReadDocumentFile);
  EXPECT_EQ(base->count, 1);
  EXPECT_NE(fpDictStackFind(doc, fpNameIntern("outer")), nullptr);
  EXPECT_EQ(fpDictStackFind(doc, fpNameIntern("inner")), nullptr);
  // Reads without names of their own see nothing below them either.
  ASSERT_EQ(fpInterpEnterScope(doc, &scope, kReadPageContent), 0);
  EXPECT_EQ(fpDictStackFind(doc, fpNameIntern("outer")), nullptr);
  EXPECT_EQ(fpDictStackPop(doc), nullptr);
  fpInterpLeaveScope(doc, &scope);
}

// While a read makes its values in a chain of its own, a value kept in a
// dictionary or an array is copied into the main chain, down to the strings
// of the arrays and dictionaries inside it.
TEST_F(ReadScopeTest, KeptValuesLeaveShortLivedMemory) {
  TRVChain* shortLived = trvChainCreate(1024);
  ASSERT_NE(shortLived, nullptr);
  doc->currentChain = shortLived;
  FPArray* array = fpArrayCreate(doc, 2);
  FPDict* dict = fpDictCreate(doc);
  FPSTRING* string = fpStringCreate(shortLived, "abc", 3);
  ASSERT_TRUE(array && dict && string);
  FPObj text = {};
  text.type = kObjString;
  text.v.string = string;
  ASSERT_EQ(fpDictPut(dict, fpNameIntern("S"), &text), 0);
  array->elements[0] = text;
  array->elements[1].type = kObjDict;
  array->elements[1].v.dict = dict;
  FPObj value = {};
  value.type = kObjArray;
  value.v.array = array;
  FPObj kept = {};
  ASSERT_EQ(fpObjKeep(doc, &value, &kept), 0) << trvGetErrorMsg();
  trvChainFree(shortLived);
  doc->currentChain = doc->mainChain;
  ASSERT_NE(kept.v.array, array);
  const FPObj& keptText = kept.v.array->elements[0];
  ASSERT_EQ(keptText.type, kObjString);
  EXPECT_TRUE(trvChainOwns(doc->mainChain, keptText.v.string));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(keptText.v.string->bytes), keptText.v.string->length), "abc");
  FPObj* inner = fpDictGetObj(kept.v.array->elements[1].v.dict, "S", kObjString);
  ASSERT_NE(inner, nullptr);
  EXPECT_TRUE(trvChainOwns(doc->mainChain, inner->v.string));

  // In the main chain the value is kept as it is.
  ASSERT_EQ(fpObjKeep(doc, &value, &kept), 0);
  EXPECT_EQ(kept.v.array, array);
}

TEST_F(ReadScopeTest, ValuesThatCannotBeKept) {
  TRVChain* shortLived = trvChainCreate(1024);
  ASSERT_NE(shortLived, nullptr);
  doc->currentChain = shortLived;
  FPArray* array = fpArrayCreate(doc, 1);
  ASSERT_NE(array, nullptr);
  array->elements[0].type = kObjArray;
  array->elements[0].v.array = array;  // holds itself
  FPObj value = {};
  value.type = kObjArray;
  value.v.array = array;
  FPObj kept = *fpObjInt(5);
  EXPECT_EQ(fpObjKeep(doc, &value, &kept), kErrLimitCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "Value nested too deep to keep");
  EXPECT_EQ(kept.type, kObjInt);  // unchanged
  FPObj file = {};
  file.type = kObjFile;
  file.v.stream = &doc->head;
  EXPECT_EQ(fpObjKeep(doc, &file, &kept), kErrTypeCheck);
  doc->currentChain = doc->mainChain;
  EXPECT_EQ(fpObjKeep(doc, &file, &kept), kErrTypeCheck);
  trvChainFree(shortLived);
}

}  // namespace
