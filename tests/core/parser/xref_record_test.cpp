// The directory of a document made from nothing: new numbers, deletion,
// accessors and the copy map.
#include "core/parser/xref.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/base/alloc.h"
#include "core/objects/dict.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"
#include "core/parser/xref_internal.h"
#include "support/interp_helpers.h"
#include "support/test_paths.h"

namespace {

using folvo::test::InterpTest;
using XrefRecordTest = InterpTest;

TEST_F(XrefRecordTest, NewDocumentsNumberFromOneAndDoubleTheirRoom) {
  FPXref* xref = fpXrefCreate(doc);
  ASSERT_NE(xref, nullptr);
  EXPECT_EQ(doc->xref, xref);
  EXPECT_EQ(xref->count, 0);
  EXPECT_EQ(xref->capacity, kXrefNewCapacity);
  for (uint32_t number = 1; number <= 500; ++number) ASSERT_EQ(fpDocNewObjNum(doc), fpObjKeyMake(number, 0));
  EXPECT_EQ(xref->capacity, 500);
  EXPECT_EQ(fpDocNewObjNum(doc), fpObjKeyMake(501, 0));
  EXPECT_EQ(xref->capacity, 1000);
  EXPECT_EQ(fpXrefGetCount(doc), 501);
  // Entries are indexed from zero while numbers start at one, so entry 0 holds object 1 and entry
  // 500 holds object 501. Index 501 equals the count and is already out of range. Like -1, it
  // gives key 0, which no entry checked here has.
  EXPECT_EQ(fpXrefGetEntryKey(doc, 0), fpObjKeyMake(1, 0));
  EXPECT_EQ(fpXrefGetEntryKey(doc, 500), fpObjKeyMake(501, 0));
  EXPECT_EQ(fpXrefGetEntryKey(doc, 501), 0u);
  EXPECT_EQ(fpXrefGetEntryKey(doc, -1), 0u);
  // Made in memory: an offset of 1 until the writer places them.
  EXPECT_EQ(fpDocGetObjOffset(doc, fpObjKeyMake(7, 0)), 1);
}

TEST_F(XrefRecordTest, DeletedNumbersComeBackWithTheNextGeneration) {
  ASSERT_NE(fpXrefCreate(doc), nullptr);
  for (int i = 0; i < 5; ++i) fpDocNewObjNum(doc);
  // Object 3 sits in entry 2, the index used in the checks below.
  ASSERT_EQ(fpDocDeleteObj(doc, fpObjKeyMake(3, 0)), 0);
  EXPECT_EQ(fpXrefGetEntryKey(doc, 2), 0u);
  EXPECT_EQ(fpDocGetObjOffset(doc, fpObjKeyMake(3, 0)), 0);
  // Deletion keeps the entry and raises its generation in place, so the stored key already reads 3
  // 1. Until that number is handed out again, the accessor answers 0 for the entry and the old key
  // has no offset.
  EXPECT_EQ(doc->xref->entries[2].generation, 1);
  EXPECT_EQ(doc->xref->entries[2].key, fpObjKeyMake(3, 1));
  // A freed number goes out before a fresh one. Object 3 returns as 3 1, and only the call after
  // it moves on to 6, the number after the five made first.
  EXPECT_EQ(fpDocNewObjNum(doc), fpObjKeyMake(3, 1));
  EXPECT_EQ(fpDocNewObjNum(doc), fpObjKeyMake(6, 0));

  // Object 99 was never numbered. The message gives the number and the generation asked for.
  EXPECT_EQ(fpDocDeleteObj(doc, fpObjKeyMake(99, 2)), kErrNoSuchObject);
  EXPECT_STREQ(trvGetErrorMsg(), "Cannot delete object 99 2");
}

// With every number taken the answer is the error code itself, a key of
// object 0, and nothing is stored.
TEST_F(XrefRecordTest, NoNumberLeftAnswersTheErrorCode) {
  ASSERT_NE(fpXrefCreate(doc), nullptr);
  ASSERT_EQ(xrefAppend(doc->xref, kMaxObjectNumber, 0, 1, 1), 0);  // the highest number a key holds
  // The entry was appended directly, not through fpDocNewObjNum, so the test itself counts it as
  // sorted. A single entry is in order whatever its number.
  doc->xref->sortedCount = doc->xref->count;
  EXPECT_EQ(fpDocNewObjNum(doc), static_cast<FPObjKey>(kErrLimitCheck));
  EXPECT_STREQ(trvGetErrorMsg(), "Too many index entries");
  // The callers that return pointers turn the failure into null instead of passing the error code
  // on as a key. The count of 1 below is the entry appended above, so none of the three failed
  // calls left one behind.
  EXPECT_EQ(fpDocAddObj(doc, fpObjInt(1), nullptr), nullptr);
  EXPECT_EQ(fpDocNewDictObj(doc), nullptr);
  EXPECT_EQ(fpXrefGetCount(doc), 1);
}

TEST_F(XrefRecordTest, ObjectsAddedToADocumentTakeItsNumbers) {
  ASSERT_NE(fpXrefCreate(doc), nullptr);
  FPObjKey key = 0;
  ASSERT_NE(fpDocAddObj(doc, fpObjInt(5), &key), nullptr);
  EXPECT_EQ(key, fpObjKeyMake(1, 0));
  FPDict* info = fpDocCreateInfo(doc);
  ASSERT_NE(info, nullptr);
  // The info dictionary takes the next number, 2, after the integer added above. Its key is
  // recorded as the document's info key, and a lookup by that key gives the same dictionary, not a
  // copy.
  EXPECT_EQ(info->ownKey, fpObjKeyMake(2, 0));
  EXPECT_EQ(fpXrefGetInfo(doc), info->ownKey);
  EXPECT_EQ(fpDocGetObj(doc, info->ownKey)->v.dict, info);

  // Object 9 was never numbered here, yet its key is stored and given back: the setter does not
  // need the object to exist.
  fpXrefSetRootInfo(doc, fpObjKeyMake(1, 0), fpObjKeyMake(9, 0));
  EXPECT_EQ(fpXrefGetRoot(doc), fpObjKeyMake(1, 0));
  EXPECT_EQ(fpXrefGetInfo(doc), fpObjKeyMake(9, 0));
  fpXrefSetEncrypt(doc->xref, fpObjKeyMake(4, 0));
  EXPECT_EQ(fpXrefGetEncrypt(doc), fpObjKeyMake(4, 0));
  // Root, info and encryption keys are kept in the record itself. Setting them makes no trailer
  // dictionary.
  EXPECT_EQ(fpXrefGetTrailer(doc), nullptr);
}

// The document exists here but fpXrefCreate has not been called on it. A missing directory is
// treated like a null document: keys are 0, pointers null, counts and offsets 0.
TEST_F(XrefRecordTest, AccessorsOfMissingRecordsGiveNothing) {
  EXPECT_EQ(fpXrefGetRoot(nullptr), 0u);
  EXPECT_EQ(fpXrefGetInfo(doc), 0u);
  EXPECT_EQ(fpXrefGetEncrypt(doc), 0u);
  EXPECT_EQ(fpXrefGetFirstObj(nullptr), 0u);
  EXPECT_EQ(fpXrefGetTrailer(doc), nullptr);
  EXPECT_EQ(fpXrefGetCount(doc), 0);
  EXPECT_EQ(fpXrefGetEntryKey(doc, 0), 0u);
  EXPECT_EQ(fpDocGetObjOffset(doc, fpObjKeyMake(1, 0)), 0);
  // These three calls return nothing to compare. The test only needs them to come back without
  // touching a record that is not there.
  fpXrefSetRootInfo(doc, 1, 2);
  fpXrefSetEncrypt(nullptr, 1);
  fpXrefFreeImports(nullptr);
  EXPECT_EQ(fpDocDeleteObj(doc, fpObjKeyMake(1, 0)), kErrNoSuchObject);
}

TEST_F(XrefRecordTest, CopyMapRecordsEachSourceObjectOnce) {
  // The two source documents stay empty. The map uses them only to tell sources apart, and never
  // needs the copied objects to exist.
  folvo::DocPtr first(fpDocAllocate());
  folvo::DocPtr second(fpDocAllocate());
  const FPObjKey a = fpObjKeyMake(4, 0), b = fpObjKeyMake(5, 0);
  // Without a directory there is no place to keep the map, so recording fails instead of creating
  // one.
  EXPECT_EQ(fpXrefAddImport(doc, a, first.get(), b), kErrInvalidArgument);
  ASSERT_NE(fpXrefCreate(doc), nullptr);

  EXPECT_EQ(fpXrefFindImport(doc, doc, b), b);  // the document itself needs no copy
  EXPECT_EQ(fpXrefFindImport(doc, first.get(), b), 0u);
  ASSERT_EQ(fpXrefAddImport(doc, fpObjKeyMake(10, 0), first.get(), b), 0);
  // A repeated pair still answers success, so a caller cannot tell from the result that its key
  // was dropped. The lookup below shows that 10 0 stayed and 11 0 was not taken.
  ASSERT_EQ(fpXrefAddImport(doc, fpObjKeyMake(11, 0), first.get(), b), 0);  // recorded already: unchanged
  ASSERT_EQ(fpXrefAddImport(doc, fpObjKeyMake(12, 0), first.get(), a), 0);
  // The same source key in another document is a separate pair: the map goes by document and key
  // together.
  ASSERT_EQ(fpXrefAddImport(doc, fpObjKeyMake(13, 0), second.get(), b), 0);
  EXPECT_EQ(fpXrefFindImport(doc, first.get(), b), fpObjKeyMake(10, 0));
  EXPECT_EQ(fpXrefFindImport(doc, first.get(), a), fpObjKeyMake(12, 0));
  EXPECT_EQ(fpXrefFindImport(doc, second.get(), b), fpObjKeyMake(13, 0));
  EXPECT_EQ(fpXrefFindImport(doc, second.get(), a), 0u);
  ASSERT_NE(doc->xref->imports, nullptr);
  EXPECT_EQ(doc->xref->imports->source, second.get());  // new sources go first
  // The first source was pushed to second place. It holds two pairs, b to 10 0 and a to 12 0, as
  // the repeated b added none.
  EXPECT_EQ(doc->xref->imports->next->pairCount, 2);

  fpXrefFreeImports(doc->xref);
  EXPECT_EQ(doc->xref->imports, nullptr);
  EXPECT_EQ(fpXrefFindImport(doc, first.get(), b), 0u);

  // Under either limit the call must report the memory failure and leave no source linked, not
  // even a half-built one. The -1 afterwards lifts the limit, which would otherwise stay in force
  // for later code.
  trvSetAllocationLimit(0);
  EXPECT_EQ(fpXrefAddImport(doc, a, first.get(), b), kErrOutOfMemory);
  trvSetAllocationLimit(1);
  EXPECT_EQ(fpXrefAddImport(doc, a, first.get(), b), kErrOutOfMemory);
  trvSetAllocationLimit(-1);
  EXPECT_EQ(doc->xref->imports, nullptr);
}

// A table in the usual layout is read by blocks, its subsections found; a
// zero byte where it starts leaves it to the line reader, which the
// document tests compare the block reader with.
TEST_F(XrefRecordTest, AZeroByteLeavesATableToTheLineReader) {
  const std::string table =
      "xref\n0 2\n0000000000 65535 f \n0000000009 00000 n \n5 1\n0000000074 00000 n \ntrailer\n<< /Size 6 >>\n";
  for (const bool zero : {false, true}) {
    // The zero byte is built as a one-character string because the literal "\0" would be taken as
    // an empty C string and add nothing.
    const std::string text = std::string("%PDF-1.4\n") + (zero ? std::string(1, '\0') : "") + table;
    const std::filesystem::path dir = folvo::test::scratchDir("plain-table");
    const std::filesystem::path path = dir / "table.pdf";
    // The stream is a temporary, closed at the end of this statement, so the whole text is on disk
    // before the feed opens the file.
    std::ofstream(path, std::ios::binary) << text;
    FPFeed* feed = fpFileFeedCreate(path.string().c_str(), 0, -1);
    ASSERT_NE(feed, nullptr);
    ASSERT_EQ(fpFeedReset(feed), 0);
    XrefPlainTable plain;
    const long position = 9;  // where the table starts, the zero byte included
    EXPECT_EQ(xrefScanPlainTable(feed, position, &plain), !zero);
    fpFeedFree(feed);
    std::filesystem::remove_all(dir);
    if (zero) continue;
    ASSERT_EQ(plain.runs.size(), 2u);
    EXPECT_EQ(plain.runs[0].first, 0);
    EXPECT_EQ(plain.runs[0].count, 2);
    EXPECT_EQ(plain.runs[1].first, 5);
    EXPECT_EQ(plain.runs[1].count, 1);
    // The offset counts from the start of the file, not of the table. It is 9 for the header line,
    // 5 for "xref", 4 and 40 for the first subsection, 4 and 20 for the second: 82.
    EXPECT_EQ(plain.trailerAt, static_cast<long>(text.find("trailer")));
  }
}

}  // namespace
