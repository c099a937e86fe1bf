#include "core/objects/object_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/objects/object_make.h"
#include "core/parser/xref.h"
#include "support/feed_helpers.h"
#include "support/interp_helpers.h"
#include "support/test_paths.h"

namespace {

using folvo::test::InterpTest;
using ObjectTableTest = InterpTest;

TEST_F(ObjectTableTest, InsertionGrowsByFiveHundredAndKeepsOrder) {
  NamedObjectArray* table = doc->objects;
  EXPECT_EQ(table->capacity, 0);
  ASSERT_EQ(fpObjTableFind(doc, 0, 250, 1), 0);
  EXPECT_EQ(table->capacity, 500);
  std::vector<int> numbers;
  for (int i = 0; i < 1200; ++i) numbers.push_back(i * 7 % 1201 + 1);
  std::mt19937 random(3);
  std::shuffle(numbers.begin(), numbers.end(), random);
  for (int number : numbers) {
    ASSERT_GE(fpObjTableFind(doc, 0, number, 1), 0);
    if (table->count == 499) {
      EXPECT_EQ(table->capacity, 500);
    }
    if (table->count == 500) {
      EXPECT_EQ(table->capacity, 1000);
    }
  }
  EXPECT_EQ(table->capacity, 1500);
  for (int32_t i = 1; i < table->count; ++i) ASSERT_LT(table->entries[i - 1].key, table->entries[i].key);
  EXPECT_EQ(fpObjTableFind(doc, 0, 250, 0), 249);
  EXPECT_EQ(fpObjTableFind(doc, 1, 250, 0), -1);
  EXPECT_EQ(fpObjTableFind(doc, 0, 5000, 0), -1);
}

TEST_F(ObjectTableTest, StoreSetsOwnKeysAndReplaces) {
  FPObj dict = fpObjMakeDict(fpDictCreate(doc));
  ASSERT_EQ(fpDocStoreObj(doc, 4, 2, &dict), 0);
  EXPECT_EQ(dict.v.dict->ownKey, fpObjKeyMake(4, 2));
  FPObj array = fpObjMakeArray(fpArrayCreate(doc, 0));
  ASSERT_EQ(fpDocStoreObj(doc, 4, 2, &array), 0);
  EXPECT_EQ(array.v.array->ownKey, fpObjKeyMake(4, 2));
  EXPECT_EQ(fpDocGetObj(doc, fpObjKeyMake(4, 2))->type, kObjArray);
  EXPECT_EQ(doc->objects->count, 1);

  EXPECT_EQ(fpDocStoreObj(doc, -1, 0, fpObjInt(1)), kErrOutOfRange);
  EXPECT_EQ(fpDocStoreObj(doc, 1 << 22, 0, fpObjInt(1)), kErrOutOfRange);
  EXPECT_EQ(fpDocStoreObj(doc, 1, 1024, fpObjInt(1)), kErrOutOfRange);
  EXPECT_EQ(doc->objects->count, 1);
}

TEST_F(ObjectTableTest, ObjectTextIsStoredUnderItsOwnKey) {
  ASSERT_EQ(run("12 0 obj << /A 13 0 R >> endobj", kReadObject), 0) << trvGetErrorMsg();
  FPObjKey key = fpObjKeyMake(12, 0);
  EXPECT_EQ(key, (12u << 10) | 0u);
  FPObj* object = fpDocGetObj(doc, key);
  ASSERT_NE(object, nullptr);
  ASSERT_EQ(object->type, kObjDict);
  EXPECT_EQ(object->v.dict->ownKey, key);
  FPObj* a = fpDictGetObj(object->v.dict, "A", kObjRef);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->v.key, fpObjKeyMake(13, 0));
  EXPECT_EQ(fpOpStackCount(doc), 0);
  EXPECT_EQ(doc->objNumber, 0);
}

TEST_F(ObjectTableTest, ObjectWithoutEndobjIsStoredWhenTheNextBegins) {
  folvo::test::TextFile file(doc, "3 0 obj 42 4 0 obj 43 endobj");
  doc->readMode = kReadObject;
  FPObj object = fpObjMakeFile(file.stream());
  ASSERT_EQ(fpExecStackPush(doc, &object), 0);
  doc->readMode = kReadObject;
  EXPECT_EQ(fpInterpRun(doc, 0), 0);  // the missing endobj ends the run
  EXPECT_EQ(fpDocGetObj(doc, fpObjKeyMake(3, 0))->v.integer, 42);
  EXPECT_EQ(fpDocFindLoadedObj(doc, fpObjKeyMake(4, 0)), -1);
}

TEST_F(ObjectTableTest, IndirectOperatorErrors) {
  struct Row {
    const char* input;
    int code;
    const char* message;
  } rows[] = {
      {"1 endobj", kErrStackUnderflow, "endobj"},
      {"0 obj /a endobj", kErrStackUnderflow, "endobj"},
      {"(x) 0 5 endobj", kErrSyntax, "Invalid parameter for 'endobj'"},
      {"4194304 0 5 endobj", kErrOutOfRange, nullptr},
  };
  for (const Row& row : rows) {
    fpOpStackClear(doc);
    doc->objNumber = 0;
    EXPECT_EQ(run(row.input, kReadObject), row.code) << row.input;
    if (row.message) {
      EXPECT_STREQ(trvGetErrorMsg(), row.message) << row.input;
    }
  }
  EXPECT_EQ(doc->objects->count, 0);

  // An R without two numbers before it is a stray token, passed over; one
  // whose numbers are no key reads as null, as other readers read it.
  const struct {
    const char* input;
    std::vector<std::string> stack;
  } repairs[] = {
      {"1 R", {"1"}},
      {"1 /a R", {"1", "/a"}},
      {"-1 0 R", {"<null>"}},
      {"4194304 0 R", {"<null>"}},
      {"1 2048 R", {"<null>"}},
      {"1.5 0 R", {"<null>"}},
  };
  for (const auto& row : repairs) {
    fpOpStackClear(doc);
    EXPECT_EQ(run(row.input, kReadObject), 0) << row.input << ": " << trvGetErrorMsg();
    EXPECT_EQ(stack(), row.stack) << row.input;
  }
  fpOpStackClear(doc);
  ASSERT_EQ(run("7 1 R", kReadObject), 0);
  ASSERT_EQ(fpOpStackCount(doc), 1);
  EXPECT_EQ(fpOpStackPeek(doc, 0)->type, kObjRef);
  EXPECT_EQ(fpOpStackPeek(doc, 0)->v.key, fpObjKeyMake(7, 1));
}

TEST_F(ObjectTableTest, MissingObjectsAreReportedNotLoaded) {
  trvClearError();
  EXPECT_EQ(fpDocGetObj(doc, fpObjKeyMake(5, 0)), nullptr);
  EXPECT_EQ(trvGetError(), kErrDoesNotExist);
  EXPECT_STREQ(trvGetErrorMsg(), "Object does not exist [5 0]");
  EXPECT_EQ(fpDocGetObjOffset(doc, fpObjKeyMake(5, 0)), 0);
}

TEST_F(ObjectTableTest, UnloadWrittenMarksAndNewObjects) {
  ASSERT_EQ(fpDocStoreObj(doc, 9, 0, fpObjInt(1)), 0);
  FPObjKey key = fpObjKeyMake(9, 0);
  EXPECT_EQ(fpDocIsObjWritten(doc, key), 0);
  fpDocMarkObjWritten(doc, key);
  EXPECT_EQ(fpDocIsObjWritten(doc, key), 1);
  EXPECT_EQ(fpDocIsObjWritten(doc, fpObjKeyMake(10, 0)), 0);
  fpDocClearWrittenMarks(doc);
  EXPECT_EQ(fpDocIsObjWritten(doc, key), 0);
  fpDocMarkObjWritten(doc, key);
  ASSERT_EQ(fpDocStoreObj(doc, 9, 0, fpObjInt(2)), 0);
  EXPECT_EQ(fpDocIsObjWritten(doc, key), 0);  // storing clears the mark

  FPObjKey added = 0;
  FPObj* stored = fpDocAddObj(doc, fpObjInt(77), &added);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(added, fpObjKeyMake(10, 0));
  EXPECT_EQ(stored->v.integer, 77);
  EXPECT_EQ(fpDocNewObjNum(doc), fpObjKeyMake(11, 0));

  fpDocUnloadObj(doc, key);
  EXPECT_EQ(fpDocFindLoadedObj(doc, key), -1);
  EXPECT_GE(fpObjTableFind(doc, 0, 9, 0), 0);  // the entry stays
  EXPECT_EQ(fpDocGetObj(doc, key), nullptr);   // and cannot be reloaded without a file
}

// A damaged object cannot hold the document's own file (here: an object
// without endobj whose value would be `currentfile`, which the PDF file has
// no word for); the feed stays the document's.
TEST_F(ObjectTableTest, TheDocumentsFileIsNeverStoredAsAnObject) {
  FPFeed* feed = folvo::test::memFeed(folvo::test::bytesOf("1 0 obj currentfile 2 0 obj"));
  fpDocSetFileFeed(doc, feed);
  doc->readMode = kReadObject;
  // currentfile is a stray word in an object: passed over, it pushes no file.
  EXPECT_NE(fpInterpRunFile(doc, &doc->head), 0);
  EXPECT_EQ(fpDocFindLoadedObj(doc, fpObjKeyMake(1, 0)), -1);
  EXPECT_EQ(doc->head.topFeed, feed);
  // Stored by the toolkit itself, it is still in the table when the document
  // closes, which must not free the feed a second time.
  FPObj file = {};
  file.type = kObjFile;
  file.v.stream = &doc->head;
  EXPECT_EQ(fpDocStoreObj(doc, 3, 0, &file), 0);
  fpDocUnloadObj(doc, fpObjKeyMake(3, 0));
  EXPECT_EQ(doc->head.topFeed, feed);
  EXPECT_EQ(fpDocStoreObj(doc, 3, 0, &file), 0);
}

TEST_F(ObjectTableTest, ObjectsLoadFromTheFileAtTheirOffset) {
  const std::string text =
      "%PDF-1.4\n12 0 obj\n<< /A (x) /B 13 0 R >>\nendobj\n13 0 obj 7 endobj\n"
      "14 0 obj << /C 1 endobj\n15 0 obj 5 endobj\n";
  auto dir = folvo::test::scratchDir("objload");
  std::string path = (dir / "objects.pdf").string();
  {
    std::ofstream out(path, std::ios::binary);
    out << text;
  }
  FPFeed* feed = fpFileFeedCreate(path.c_str(), 0, -1);
  ASSERT_NE(feed, nullptr);
  fpDocSetFileFeed(doc, feed);
  ASSERT_EQ(run("1 2 <<"), 0);  // an outer run the loads must not disturb
  const std::vector<std::string> outer = stack();
  auto at = [&](const char* header) { return static_cast<long>(text.find(header)); };

  FPObjKey key12 = fpObjKeyMake(12, 0);
  FPObj* dict = fpDocLoadObjAt(doc, key12, doc->mainChain, at("12 0 obj"));
  ASSERT_NE(dict, nullptr) << trvGetErrorMsg();
  ASSERT_EQ(dict->type, kObjDict);
  EXPECT_EQ(dict->v.dict->ownKey, key12);
  FPObj* a = fpDictGetObj(dict->v.dict, "A", kObjString);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->v.string->length, 1u);
  EXPECT_EQ(fpDocGetObj(doc, key12), dict);  // loaded once, then kept

  trvClearError();
  EXPECT_EQ(fpDocLoadObjAt(doc, fpObjKeyMake(14, 0), doc->mainChain, at("14 0 obj")), nullptr);
  EXPECT_EQ(trvGetError(), kErrSyntax);
  EXPECT_EQ(fpDocLoadObjAt(doc, fpObjKeyMake(16, 0), doc->mainChain, at("15 0 obj")), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "Error finding object [16 0]");

  char sink[256];
  while (fpFeedRead(feed, sink, sizeof sink) > 0) {
  }
  FPObj* seven = fpDocLoadObjAt(doc, fpObjKeyMake(13, 0), doc->mainChain, at("13 0 obj"));
  ASSERT_NE(seven, nullptr) << trvGetErrorMsg();  // a feed read to its end is rewound
  EXPECT_EQ(seven->v.integer, 7);

  EXPECT_EQ(stack(), outer);
  EXPECT_EQ(doc->dictLevel, 1);
  EXPECT_EQ(doc->dictTop, 1);
  EXPECT_EQ(doc->execTop, -1);
  EXPECT_EQ(doc->objNumber, 0);
  EXPECT_EQ(doc->currentChain, doc->mainChain);
  std::filesystem::remove_all(dir);
}

// A nested read sees an operand stack of its own: it cannot pop what the run
// around it holds, and whatever it leaves is dropped.
TEST_F(ObjectTableTest, NestedReadsKeepTheOuterState) {
  ASSERT_EQ(run("1 2 <<", kReadObject), 0);
  int32_t dictTop = doc->dictTop;
  FPInterpState saved;
  ASSERT_EQ(fpInterpEnterNested(doc, &saved, doc->mainChain, kReadObject), 0);
  EXPECT_EQ(fpOpStackCount(doc), 0);
  EXPECT_EQ(run("endobj", kReadObject), kErrStackUnderflow);
  // The outer read's '<<' is out of its reach: a '>>' is a stray token here.
  EXPECT_EQ(run(">>", kReadObject), 0);
  EXPECT_EQ(fpOpStackCount(doc), 0);
  EXPECT_EQ(doc->dictLevel, 0);
  EXPECT_EQ(run("9 9 9 <<", kReadObject), 0);
  fpInterpLeaveNested(doc, &saved);
  EXPECT_EQ(stack(), (std::vector<std::string>{"1", "2", "<dict mark>"}));
  EXPECT_EQ(doc->dictTop, dictTop);
  EXPECT_EQ(doc->dictLevel, 1);
}

}  // namespace
