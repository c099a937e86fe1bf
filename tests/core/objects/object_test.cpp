/*
 * Checks the object layer beneath the interpreter: typed getters, strings, character codes,
 * equality, printed forms and arrays. The tests wrap records in objects by hand and pass them to
 * the same functions the parser's values go through. Most failing calls return null or a neutral
 * value and leave the reason in the shared error status, so a test clears that status first where
 * an older error could hide the result.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/chain.h"
#include "core/objects/object_make.h"
#include "core/objects/array.h"
#include "core/objects/char_string_alloc.h"
#include "core/objects/dict.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/objects/object_compare.h"
#include "core/objects/object_text.h"
#include "core/parser/operator_table.h"
#include "core/text/pdf_string.h"
#include "support/interp_helpers.h"

namespace {

using folvo::test::InterpTest;
using ObjectTest = InterpTest;

// Puts any type tag on a record without checking that they fit, which lets a test present one
// array both as an array and as a procedure. The object does not own the record, so whoever
// created it still has to release it or leave it to its chain.
FPObj make(uint8_t type, void* record) {
  FPObj object = {};
  object.type = type;
  object.v.ptr = record;
  return object;
}

TEST_F(ObjectTest, GettersConvertNumbersAndCheckTypes) {
  // Reals are cut toward zero, not rounded: -2.7 gives -2 and 3.9 gives 3. A value beyond the
  // 32-bit range, such as 1e20, stops at INT32_MAX.
  EXPECT_EQ(fpObjGetInt(fpObjReal(-2.7f)), -2);
  EXPECT_EQ(fpObjGetInt(fpObjReal(3.9f)), 3);
  EXPECT_EQ(fpObjGetInt(fpObjReal(1e20f)), INT32_MAX);
  EXPECT_DOUBLE_EQ(fpObjGetReal(fpObjInt(7)), 7.0);
  trvClearError();
  EXPECT_EQ(fpObjGetInt(fpObjName("N")), 0);
  EXPECT_EQ(trvGetError(), kErrTypeCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "Not an integer");
  EXPECT_EQ(fpObjGetDict(fpObjInt(1)), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "Not a dict object");
  EXPECT_EQ(fpObjGetName(fpObjInt(1)), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "Not a name object");
  EXPECT_EQ(fpObjGetString(nullptr, nullptr), nullptr);
  // A null object is an absent string, not a wrong type: the getter returns null and raises no
  // error. The clear is needed because the failed calls above have left theirs in the status.
  trvClearError();
  EXPECT_EQ(fpObjGetString(fpObjNull(), nullptr), nullptr);
  EXPECT_EQ(trvGetError(), 0);
  EXPECT_EQ(fpObjGetStream(fpObjInt(1)), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "Not a stream");

  float value = 0;
  EXPECT_EQ(fpObjToReal(fpObjInt(4), &value), 0);
  EXPECT_EQ(value, 4.0f);
  // Here null does count as an error, but with a code of its own, so a caller can tell a missing
  // number from an object of the wrong type.
  EXPECT_EQ(fpObjToReal(fpObjNull(), &value), kErrNoSuchObject);
  EXPECT_STREQ(trvGetErrorMsg(), "Bad real object");
  EXPECT_EQ(fpObjToReal(fpObjName("x"), &value), kErrTypeCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "Cannot convert to real");
  EXPECT_EQ(fpObjToInt(fpObjName("x")), 0);
  EXPECT_EQ(fpObjToFloat(fpObjReal(1.5f)), 1.5f);
}

TEST_F(ObjectTest, StringsAndHexStrings) {
  // An odd number of hex digits is filled up with a zero digit: ABC is read as AB C0, which makes
  // two bytes.
  FPSTRING* hex = fpHexStringCreate(doc->mainChain, "ABC", 3);
  ASSERT_NE(hex, nullptr);
  EXPECT_EQ(hex->isHex, 1);
  ASSERT_EQ(hex->length, 2u);
  EXPECT_EQ(hex->bytes[0], 0xAB);
  EXPECT_EQ(hex->bytes[1], 0xC0);

  // Without a chain the string comes from the heap, and the test has to free it itself.
  FPSTRING* heap = fpStringCreate(nullptr, "abc", 3);
  ASSERT_NE(heap, nullptr);
  EXPECT_EQ(heap->isHex, 0);
  FPObj object = make(kObjString, heap);
  uint32_t length = 0;
  const uint8_t* bytes = fpObjGetString(&object, &length);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), length), "abc");
  std::free(heap);

  trvClearError();
  EXPECT_EQ(fpStringAlloc(doc->mainChain, kStringMaxLength + 1), nullptr);
  EXPECT_EQ(trvGetError(), kErrOutOfRange);
  EXPECT_STREQ(trvGetErrorMsg(), "String too large");
}

// A chain hands out memory a page read used before: strings made there
// carry no byte of it (a literal's hex mark, its ending zero, a string's
// bytes meant to be zero).
TEST_F(ObjectTest, StringsOnReusedMemoryCarryNothingOfIt) {
  TRVChain* chain = trvChainCreate(4096);
  ASSERT_NE(chain, nullptr);
  // The block is filled with 0xFF and the chain reset, so that the strings below are cut from
  // dirty memory. Any byte their creation forgets to set would show up as 0xFF.
  std::memset(trvChainAllocr(chain, 256), 0xFF, 256);
  trvChainReset(chain);
  const FPSTRING* literal = fpStringCreate(chain, "ab", 2);
  ASSERT_NE(literal, nullptr);
  EXPECT_EQ(literal->isHex, 0);
  EXPECT_EQ(literal->bytes[2], 0) << "the ending zero";
  const FPSTRING* hex = fpHexStringCreate(chain, "4142", 4);
  ASSERT_NE(hex, nullptr);
  // No length is passed here, so the comparison holds only if a zero follows the two bytes.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(hex->bytes)), "AB");
  const FPSTRING* zeroed = fpStringAlloc(chain, 3);
  ASSERT_NE(zeroed, nullptr);
  // The loop runs to 3 inclusive to cover the ending zero behind the three requested bytes.
  for (uint32_t i = 0; i <= 3; ++i) EXPECT_EQ(zeroed->bytes[i], 0) << i;
  trvChainFree(chain);
}

TEST_F(ObjectTest, TextStringsBecomeIstr) {
  // The text is FE FF 00 68 00 69. Its length is given as 6 because the zero bytes would end a C
  // string early.
  const char utf16[] = "\xFE\xFF\x00h\x00i";
  FPSTRING* string = fpStringCreate(doc->mainChain, utf16, 6);
  FPObj object = make(kObjString, string);
  uint32_t bytes = 0;
  char16_t* text = fpObjGetIstr(&object, &bytes);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string(text), u"hi");
  // Two UTF-16 units make 4 bytes: neither the byte order mark nor the terminator is counted.
  EXPECT_EQ(bytes, 4u);
  std::free(text);
  EXPECT_EQ(fpObjGetIstr(fpObjInt(1), nullptr), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "Not a string");
}

TEST_F(ObjectTest, CharStringsFromCodes) {
  FPSTRING* string = fpStringCreate(doc->mainChain, "\x01\x02\x03\x04\x05", 5);
  // Five bytes hold two whole two-byte codes, 0x0102 and 0x0304; the fifth byte is left out rather
  // than read as half a code.
  FPCharString* twoByte = fpStringToCharString(doc->mainChain, string, 2);
  ASSERT_NE(twoByte, nullptr);
  ASSERT_EQ(twoByte->count, 2);
  EXPECT_EQ(twoByte->entries[0].code, 0x0102);
  EXPECT_EQ(twoByte->entries[1].code, 0x0304);
  FPCharString* oneByte = fpStringToCharString(doc->mainChain, string, 1);
  ASSERT_EQ(oneByte->count, 5);
  EXPECT_EQ(oneByte->entries[4].code, 5);
  EXPECT_EQ(fpStringToCharString(doc->mainChain, string, 0), nullptr);
  FPCharString* copy = fpCharStringDup(doc->mainChain, oneByte->entries, 3);
  ASSERT_EQ(copy->count, 3);
  EXPECT_EQ(copy->entries[2].code, 3);
  EXPECT_EQ(fpCharStringAlloc(nullptr, -1), nullptr);
  EXPECT_EQ(trvGetError(), kErrOutOfRange);
}

TEST_F(ObjectTest, StrictEquality) {
  FPSTRING* a = fpStringCreate(doc->mainChain, "x", 1);
  FPSTRING* b = fpStringCreate(doc->mainChain, "x", 1);
  FPObj sa = make(kObjString, a), sa2 = make(kObjString, a), sb = make(kObjString, b);
  FPObj three = *fpObjInt(3), threeAgain = *fpObjInt(3), realThree = *fpObjReal(3.0f);
  FPObj mark = make(kObjMark, nullptr);
  EXPECT_TRUE(fpObjEqual(&three, &threeAgain));
  // Strict equality compares types too, so 3 and 3.0 differ, whereas the eq operator of the
  // interpreter takes 2 and 2.0 as equal.
  EXPECT_FALSE(fpObjEqual(&three, &realThree));
  EXPECT_TRUE(fpObjEqual(&sa, &sa2));
  EXPECT_FALSE(fpObjEqual(&sa, &sb));  // equal bytes, different records
  EXPECT_TRUE(fpObjEqual(nullptr, nullptr));
  EXPECT_FALSE(fpObjEqual(&three, nullptr));
  // A mark is not equal even to itself here, although the interpreter's eq operator finds two
  // marks equal.
  EXPECT_FALSE(fpObjEqual(&mark, &mark));
  FPObj n1 = *fpObjNull(), n2 = *fpObjNull();
  EXPECT_TRUE(fpObjEqual(&n1, &n2));
}

TEST_F(ObjectTest, PrintedForms) {
  struct Row {
    FPObj object;
    const char* text;
    const char* shortText;
  };
  // The newline is byte 10, printed as a slash and three octal digits: /012.
  FPSTRING* string = fpStringCreate(doc->mainChain, "a\nb", 3);
  FPArray* proc = fpArrayCreate(doc, 3);
  FPObj ref = fpObjMakeRef(fpObjKeyMake(12, 3));
  // The array and procedure rows share one record. Their full texts are the same, and only the
  // short form shows which is which.
  Row rows[] = {
      {*fpObjNull(), "<null>", "null"},
      {*fpObjInt(-5), "-5", "-5"},
      {*fpObjReal(0.5f), "0.500000", "0.500000"},
      {*fpObjReal(-2.25f), "-2.250000", "-2.250000"},
      {*fpObjName("Type"), "/Type", "/Type"},
      {make(kObjString, string), "a/012b", "(a/012b)"},
      {make(kObjProc, proc), "[ <null> <null> <null>]", "array exec [3]"},
      {make(kObjArray, proc), "[ <null> <null> <null>]", "array  [3]"},
      {ref, "12 3 R", "12 3 R"},
      {make(kObjMark, nullptr), "<mark>", "mark"},
      {make(kObjStop, nullptr), "<stop>", "stop"},
      {make(kObjDict, fpDictCreate(doc)), "<<dict>>", "<<dict>>"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(text(&row.object), row.text);
    EXPECT_STREQ(fpObjShortText(&row.object), row.shortText);
  }
  FPObj op = fpObjMakeOperator(fpOperatorFind("endnotdefrange"));
  EXPECT_EQ(text(&op), "<cleartomark>");  // the first name of its handler
  EXPECT_STREQ(fpObjShortText(nullptr), "[NULL]");
}

TEST_F(ObjectTest, LongArraysAndStringsArePrintedCut) {
  FPArray* array = fpArrayCreate(doc, 0);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(fpArrayAppend(array, fpObjInt(i)), 0);
  FPObj object = make(kObjArray, array);
  std::string printed = text(&object);
  EXPECT_LT(printed.size(), 260u);
  ASSERT_GE(printed.size(), 5u);
  EXPECT_EQ(printed.substr(printed.size() - 5), " ...]");
  EXPECT_EQ(printed.substr(0, 6), "[ 0 1 ");

  std::string bytes(1000, 'z');
  FPObj string = make(kObjString, fpStringCreate(doc->mainChain, bytes.data(), 1000));
  EXPECT_EQ(text(&string).size(), 253u);
}

// Printing follows nested arrays, so an array that contains itself would recurse without end if
// the output were not cut; the dots show that it was.
TEST_F(ObjectTest, ArrayHoldingItselfPrintsFinitely) {
  FPArray* array = fpArrayCreate(doc, 1);
  FPObj self = make(kObjArray, array);
  ASSERT_EQ(fpArrayPutObj(array, 0, &self), 0);
  std::string printed = text(&self);
  EXPECT_LT(printed.size(), 300u);
  EXPECT_NE(printed.find("..."), std::string::npos);
}

TEST_F(ObjectTest, ArraysGrowAndCheckTheirIndexes) {
  FPArray* array = fpArrayCreate(doc, 2);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(array->count, 2);
  EXPECT_EQ(fpArrayGetObj(array, 0)->type, kObjNull);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(fpArrayAppend(array, fpObjInt(i)), 0);
  EXPECT_EQ(fpArrayCount(array), 1002);
  EXPECT_GE(array->capacity, 1002);
  // The two null elements from creation come first, so the last appended value, 999, sits at 1001.
  EXPECT_EQ(fpArrayGetObj(array, 1001)->v.integer, 999);

  trvClearError();
  EXPECT_EQ(fpArrayGetObj(array, 1002), nullptr);
  EXPECT_EQ(trvGetError(), kErrOutOfRange);
  EXPECT_STREQ(trvGetErrorMsg(), "Array index '1002'");
  EXPECT_EQ(fpArrayGetObj(array, -1), nullptr);
  EXPECT_EQ(fpArrayPutObj(array, -1, fpObjInt(1)), kErrOutOfRange);

  ASSERT_EQ(fpArrayDelete(array, 0), 0);
  EXPECT_EQ(fpArrayCount(array), 1001);
  // Deleting moves the rest down by one: the appended 0 was at index 2 behind two nulls and is now
  // at 1. The count falls to 1001, which makes 1001 the first invalid index.
  EXPECT_EQ(fpArrayGetObj(array, 1)->v.integer, 0);
  EXPECT_EQ(fpArrayDelete(array, 1001), kErrOutOfRange);
  EXPECT_STREQ(trvGetErrorMsg(), "array delete");

  EXPECT_EQ(fpArrayCreate(doc, -1), nullptr);
  EXPECT_EQ(trvGetError(), kErrOutOfRange);
  EXPECT_EQ(fpArrayCount(nullptr), 0);
}

TEST_F(ObjectTest, ArrayObjectsAndReferences) {
  FPArray* array = fpArrayCreate(doc, 1);
  FPObj ref = fpObjMakeRef(fpObjKeyMake(5, 0));
  fpArrayPutObj(array, 0, &ref);
  FPObj object = make(kObjArray, array);
  EXPECT_EQ(fpObjArrayCount(&object), 1);
  FPObj proc = make(kObjProc, array);
  EXPECT_EQ(fpObjArrayCount(&proc), 0);
  EXPECT_STREQ(trvGetErrorMsg(), "Not an array");
  // No cross-reference: the reference cannot be loaded.
  trvClearError();
  // Reading an element resolves a reference, so a target that cannot be loaded gives null and an
  // error instead of the reference itself.
  EXPECT_EQ(fpArrayGetObj(array, 0), nullptr);
  EXPECT_EQ(trvGetError(), kErrDoesNotExist);
  EXPECT_STREQ(trvGetErrorMsg(), "Object does not exist [5 0]");
  // The getter on the object hands back a null object both for the unresolved reference and for an
  // index past the end, so its result can be read without a null check in these cases.
  EXPECT_EQ(fpObjArrayGet(&object, 0)->type, kObjNull);
  EXPECT_EQ(fpObjArrayGet(&object, 7)->type, kObjNull);
}

}  // namespace
