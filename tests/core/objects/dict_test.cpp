/*
 * Covers the PDF dictionary, a balanced tree of entries ordered by key, whose values may be
 * references into the document's object table. The tests build dictionaries on the document from
 * the interpreter fixture and look at both the public calls and the tree itself. Strict lookups
 * set the shared error code and message when a key is absent or has another type, while the quiet
 * ones return null or a fallback. Tests clear that error state first where a stale error could
 * mislead.
 */
#include "core/objects/dict.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/objects/array.h"
#include "core/objects/dict_find.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/objects/object_make.h"
#include "core/objects/object_table.h"
#include "support/interp_helpers.h"

namespace {

using folvo::test::InterpTest;
using DictTest = InterpTest;

// The callback captures nothing, so the vector travels through the untyped data pointer and is
// cast back inside. Returning 0 keeps the walk going.
std::vector<std::string> keysInOrder(FPDict* dict) {
  std::vector<std::string> keys;
  fpDictForEach(
      dict,
      [](const char* key, FPObj*, void* data) {
        static_cast<std::vector<std::string>*>(data)->push_back(key);
        return 0;
      },
      &keys);
  return keys;
}

// Counts the entries on the longest path down: 0 for an empty tree, 1 for a single entry.
int treeHeight(const FPDictEntry* entry) {
  return entry ? 1 + std::max(treeHeight(entry->left), treeHeight(entry->right)) : 0;
}

// A failed ASSERT leaves only this helper, so the calling test carries on after a put that went
// wrong.
void put(FPDict* dict, const std::string& key, int value) {
  ASSERT_EQ(fpDictPut(dict, fpNameIntern(key.c_str()), fpObjInt(value)), 0);
}

TEST_F(DictTest, WalkInKeyOrderAndRemoveKeepsTheRest) {
  FPDict* dict = fpDictCreate(doc);
  put(dict, "C", 3);
  put(dict, "A", 1);
  put(dict, "B", 2);
  EXPECT_EQ(keysInOrder(dict), (std::vector<std::string>{"A", "B", "C"}));
  fpDictRemoveKey(dict, fpNameIntern("B"));
  EXPECT_EQ(dict->count, 2);
  EXPECT_EQ(keysInOrder(dict), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(fpDictGetObj(dict, "C", kObjInt)->v.integer, 3);
  // Removing an absent key is harmless and leaves the count alone.
  fpDictRemoveKey(dict, fpNameIntern("Absent"));
  EXPECT_EQ(dict->count, 2);
  put(dict, "A", 10);  // replaces
  EXPECT_EQ(dict->count, 2);
  EXPECT_EQ(fpDictGetObj(dict, "A", kObjInt)->v.integer, 10);
}

// Producers list /F1 ... /F9999 in order; the tree must stay shallow.
TEST_F(DictTest, SortedInsertionStaysBalanced) {
  FPDict* dict = fpDictCreate(doc);
  std::vector<std::string> keys;
  // Adding 100000 gives each number six digits, so text order equals numeric order and the keys
  // really arrive sorted. Without it F10 would sort before F2.
  for (int i = 0; i < 10000; ++i) keys.push_back("F" + std::to_string(100000 + i));
  for (size_t i = 0; i < keys.size(); ++i) put(dict, keys[i], static_cast<int>(i));
  EXPECT_EQ(dict->count, 10000);
  // The worst case of a height balanced tree is about 1.44 times log2 of the count. For 10000 keys
  // the limit works out as 19 + 2 = 21, whereas sorted insertion without balancing would give a
  // height of 10000.
  EXPECT_LE(treeHeight(dict->entries), static_cast<int>(1.45 * std::log2(10000.0)) + 2);
  EXPECT_EQ(keysInOrder(dict), keys);
}

TEST_F(DictTest, RemovalInAnyOrderKeepsEveryOtherKeyReachable) {
  FPDict* dict = fpDictCreate(doc);
  std::vector<std::string> keys;
  for (int i = 0; i < 500; ++i) keys.push_back("K" + std::to_string(i));
  for (size_t i = 0; i < keys.size(); ++i) put(dict, keys[i], static_cast<int>(i));
  // The fixed seed repeats the same removal order on each run with a given standard library, so a
  // failure can be reproduced.
  std::mt19937 random(7);
  std::vector<std::string> order = keys;
  std::shuffle(order.begin(), order.end(), random);
  for (size_t removed = 0; removed < order.size(); ++removed) {
    fpDictRemoveKey(dict, fpNameIntern(order[removed].c_str()));
    ASSERT_EQ(dict->count, static_cast<int32_t>(order.size() - removed - 1));
    // The count is checked after each removal, but looking up all remaining keys each time would
    // be quadratic, so that happens only after removals 1, 51, 101 and so on.
    if (removed % 50 != 0) continue;
    for (size_t later = removed + 1; later < order.size(); ++later) {
      // The slot is the address of the link that leads to the entry, so both the slot and what it
      // holds are tested.
      FPDictEntry** slot = fpDictFindSlot(dict, fpNameIntern(order[later].c_str()));
      ASSERT_TRUE(slot && *slot) << order[later] << " lost after removing " << order[removed];
    }
    // A perfectly packed tree of 499 keys is 9 high; 14 leaves room for the looser balance that
    // removals may cause.
    ASSERT_LE(treeHeight(dict->entries), 14);
  }
  EXPECT_EQ(dict->entries, nullptr);
}

TEST_F(DictTest, LookupErrorsAndReferences) {
  FPDict* dict = fpDictCreate(doc);
  put(dict, "Count", 3);
  FPObj ref = fpObjMakeRef(fpObjKeyMake(7, 0));
  // The reference goes in before object 7 is stored, which works because it is resolved at lookup
  // and not at the put.
  ASSERT_EQ(fpDictPutKey(dict, "Length", &ref), 0);
  ASSERT_EQ(fpDocStoreObj(doc, 7, 0, fpObjInt(42)), 0);

  EXPECT_EQ(fpDictGetObj(dict, "Length", kObjInt)->v.integer, 42);
  // Asking for kObjRef returns the reference itself, where asking for kObjInt followed it to 42.
  FPObj* asRef = fpDictGetObj(dict, "Length", kObjRef);
  ASSERT_NE(asRef, nullptr);
  EXPECT_EQ(asRef->v.key, fpObjKeyMake(7, 0));

  trvClearError();
  EXPECT_EQ(fpDictGetObj(dict, "Missing", kObjInt), nullptr);
  EXPECT_EQ(trvGetError(), kErrMissingKey);
  EXPECT_STREQ(trvGetErrorMsg(), "/Missing Missing from dictionary");
  // The key exists but holds an integer, so the error is a type check rather than a missing key.
  EXPECT_EQ(fpDictGetObj(dict, "Count", kObjName), nullptr);
  EXPECT_EQ(trvGetError(), kErrTypeCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "/Count");

  FPObj dictObject = fpObjMakeDict(dict);
  EXPECT_EQ(fpObjDictGetObj(&dictObject, "Count", kObjInt)->v.integer, 3);
  EXPECT_EQ(fpObjDictGetObj(fpObjInt(1), "Count", kObjInt), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "Not a dictionary");
  EXPECT_EQ(fpObjGetDictEntry(&dictObject, fpNameIntern("Length"))->v.integer, 42);
  // A value that is not a dictionary gives an object of type null, while a missing key gives a
  // null pointer, so callers have to tell the two apart.
  EXPECT_EQ(fpObjGetDictEntry(fpObjInt(1), fpNameIntern("Length"))->type, kObjNull);
  EXPECT_EQ(fpObjGetDictEntry(&dictObject, fpNameIntern("Nope")), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "/Nope missing from dictionary");
  EXPECT_EQ(fpDictPutObj(fpObjInt(1), fpNameIntern("A"), fpObjInt(1)), kErrTypeCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "Dictionary required for fpDictPutObj");
}

// The quiet lookup: absent keys, other types, a null dictionary and a
// dangling reference give null, and only the dangling reference sets an
// error; a reference is resolved unless the reference itself is wanted.
TEST_F(DictTest, QuietLookupsResolveAndCheckTypesWithoutErrors) {
  FPDict* dict = fpDictCreate(doc);
  put(dict, "Count", 3);
  const FPObj ref = fpObjMakeRef(fpObjKeyMake(7, 0));
  const FPObj dangling = fpObjMakeRef(fpObjKeyMake(99, 0));
  ASSERT_EQ(fpDictPutKey(dict, "Length", &ref), 0);
  ASSERT_EQ(fpDictPutKey(dict, "Lost", &dangling), 0);
  ASSERT_EQ(fpDocStoreObj(doc, 7, 0, fpObjInt(42)), 0);

  struct Row {
    FPDict* dict;
    const char* key;
    uint8_t wanted;
    int found;  // -1: null
    bool error;
  };
  const Row rows[] = {
      {dict, "Count", kObjAnyType, 3, false},  {dict, "Count", kObjInt, 3, false},
      {dict, "Count", kObjName, -1, false},    {dict, "Missing", kObjAnyType, -1, false},
      {nullptr, "Count", kObjInt, -1, false},  {dict, "Length", kObjInt, 42, false},
      {dict, "Length", kObjRef, 7, false},     {dict, "Count", kObjRef, -1, false},
      {dict, "Lost", kObjAnyType, -1, true},
  };
  for (const Row& row : rows) {
    trvClearError();
    const FPObj* value = fpDictFind(row.dict, row.key, row.wanted);
    // A reference is reduced to its object number, so Length gives 7 when the reference is wanted
    // and 42 when it is resolved.
    const int found = !value ? -1 : value->type == kObjRef ? static_cast<int>(fpObjKeyNumber(value->v.key)) : value->v.integer;
    EXPECT_EQ(found, row.found) << row.key << " as " << int{row.wanted};
    EXPECT_EQ(trvGetError() != 0, row.error) << row.key << " as " << int{row.wanted};
  }

  // This variant returns the value as stored, without following the reference.
  EXPECT_EQ(fpDictFindStored(dict, "Length")->type, kObjRef);
  EXPECT_EQ(fpDictFindStored(dict, "Missing"), nullptr);
  EXPECT_EQ(fpDictIntOr(dict, "Length", -1), 42);
  EXPECT_EQ(fpDictIntOr(dict, "Missing", -1), -1);
  EXPECT_EQ(fpDictBoolOr(dict, "Count", 1), 1) << "an integer is no boolean";
  EXPECT_EQ(fpDictFindDict(dict, "Count"), nullptr);
  const FPObj self = fpObjMakeDict(dict);
  EXPECT_EQ(fpObjResolveDict(doc, &self), dict);
  EXPECT_EQ(fpObjResolveDict(doc, &ref), nullptr) << "a reference to an integer";
}

// A key of 256 characters cannot be a name: the put fails and changes nothing.
TEST_F(DictTest, PutByKeyRefusesKeysThatCannotBeNames) {
  FPDict* dict = fpDictCreate(doc);
  EXPECT_EQ(fpDictPutKey(dict, std::string(256, 'K').c_str(), fpObjInt(1)), kErrLimitCheck);
  EXPECT_EQ(dict->count, 0);
  EXPECT_EQ(fpDictPutKey(dict, "K", fpObjInt(1)), 0);
  EXPECT_EQ(fpDictIntOr(dict, "K", 0), 1);
}

TEST_F(DictTest, WalkStopsWithTheStatusCode) {
  FPDict* dict = fpDictCreate(doc);
  put(dict, "A", 1);
  put(dict, "B", 2);
  int visits = 0;
  int rc = fpDictForEach(
      dict,
      [](const char*, FPObj*, void* data) {
        ++*static_cast<int*>(data);
        return trvSetError(kErrUserCancel, "stop") ? 5 : 0;
      },
      &visits);
  // The walk reports the code set through trvSetError and not the 5 from the callback, and it ends
  // before B.
  EXPECT_EQ(rc, kErrUserCancel);
  EXPECT_EQ(visits, 1);
  // An empty dictionary never calls the callback, so a null one does no harm here.
  EXPECT_EQ(fpDictForEach(fpDictCreate(doc), nullptr, nullptr), 0);
}

TEST_F(DictTest, StringsMergeArraysAndDates) {
  FPDict* dict = fpDictCreate(doc);
  FPObj title = fpObjMakeString(fpStringCreate(doc->mainChain, "Report", 6));
  ASSERT_EQ(fpDictPutKey(dict, "Title", &title), 0);
  char buffer[4];
  // Four bytes hold three characters and the terminator, so Report is cut to Rep and the result is
  // the length copied, not the full 6.
  EXPECT_EQ(fpDictGetStringBuf(dict, "Title", buffer, sizeof buffer), 3);
  EXPECT_STREQ(buffer, "Rep");
  EXPECT_EQ(fpDictGetStringBuf(dict, "Other", buffer, sizeof buffer), -1);

  FPDict* other = fpDictCreate(doc);
  put(other, "Title", 1);
  put(other, "Z", 2);
  // Values from the second dictionary win: Title changes from a string to the integer 1, and Z is
  // added.
  ASSERT_EQ(fpDictMerge(dict, other), 0);
  EXPECT_EQ(keysInOrder(dict), (std::vector<std::string>{"Title", "Z"}));
  EXPECT_EQ(fpDictGetObj(dict, "Title", kObjInt)->v.integer, 1);

  FPArray* pairs = fpArrayCreate(doc, 0);
  fpArrayAppend(pairs, fpObjName("K"));
  fpArrayAppend(pairs, fpObjInt(9));
  // This name has no value after it, so the conversion drops it and keeps one pair.
  fpArrayAppend(pairs, fpObjName("Dangling"));
  FPDict* fromArray = fpArrayToDict(doc, pairs);
  ASSERT_NE(fromArray, nullptr);
  EXPECT_EQ(fromArray->count, 1);
  // With an integer where a key belongs, the conversion fails as a whole and returns null.
  fpArrayPutObj(pairs, 0, fpObjInt(1));
  EXPECT_EQ(fpArrayToDict(doc, pairs), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "Cannot convert array to dict");

  ASSERT_EQ(fpDictSetModDate(dict), 0);
  ASSERT_EQ(fpDictSetCreationDate(dict), 0);
  FPObj* date = fpDictGetObj(dict, "ModDate", kObjString);
  ASSERT_NE(date, nullptr);
  // A PDF date is D: plus 14 digits from year to second, which makes 16 bytes.
  EXPECT_EQ(date->v.string->length, 16u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(date->v.string->bytes), 2), "D:");
  EXPECT_NE(fpDictGetObj(dict, "CreationDate", kObjString), nullptr);
}

TEST_F(DictTest, NewDictionaryObjectsGetTheirOwnKeys) {
  FPDict* first = fpDocNewDictObj(doc);
  FPDict* second = fpDocNewDictObj(doc);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->ownKey, fpObjKeyMake(1, 0));
  EXPECT_EQ(second->ownKey, fpObjKeyMake(2, 0));
  // The table hands back the same dictionary pointer, not a copy, so changes made through either
  // are shared.
  EXPECT_EQ(fpDocGetObj(doc, second->ownKey)->v.dict, second);
}

}  // namespace
