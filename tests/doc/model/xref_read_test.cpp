// Reading cross-reference tables and trailers through the document open.
#include "core/parser/xref.h"

#include <gtest/gtest.h>

#include "support/pdf_oracle.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "core/base/chain.h"
#include "core/objects/dict.h"
#include "core/objects/object_access.h"
#include "core/base/engine_settings.h"
#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/objects/object.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"
#include "core/objects/repair_notes.h"
#include "core/objects/dict_find.h"
#include "doc/model/document_open.h"
#include "open_test_support.h"
#include "support/pdf_builder.h"

namespace {

using folvo::test::OpenTest;
using folvo::test::PdfBuilder;
using folvo::test::replaced;
using XrefReadTest = OpenTest;

// Catalog 1 with an empty page tree, integers 2 to 4 equal to their numbers.
PdfBuilder basic() {
  PdfBuilder pdf;
  pdf.object(1, "<< /Type /Catalog /Pages << /Type /Pages /Kids [] /Count 0 >> >>")
      .object(2, "2")
      .object(3, "3")
      .object(4, "4")
      .trailer("/Root 1 0 R");
  return pdf;
}

// The number after the last "startxref".
long startxrefOf(const std::string& text) { return std::stol(text.substr(text.rfind("startxref") + 10)); }

// The /Prev value of the newest trailer.
std::string prevOf(const std::string& text) {
  auto at = text.rfind("/Prev ") + 6;
  return text.substr(at, text.find(' ', at) - at);
}

TEST_F(XrefReadTest, StartxrefIsFoundFarFromTheEndAndOnItsOwnLine) {
  std::string padded = basic().build();
  std::size_t keyword = padded.rfind("startxref");
  for (int i = 0; i < 40; ++i) padded += "% a comment line after the end of the file\n";
  ASSERT_GT(padded.size() - keyword, 1500u);
  auto doc = open(padded);
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(intObject(doc.get(), 4), 4);

  doc = open(replaced(basic().build(), "startxref\n", "startxref "));
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(intObject(doc.get(), 3), 3);
}

TEST_F(XrefReadTest, TableLinesJoinedBySomeWritersReadAsUsual) {
  auto usual = open(basic().build(), "usual.pdf");
  ASSERT_NE(usual, nullptr);
  struct Row {
    const char* what;
    const char* from;
    const char* to;
  } rows[] = {
      {"first entry on the subsection header", "0 5\n0000000000", "0 5 0000000000"},
      {"subsection header on the keyword's line", "xref\n0 5\n", "xref 0 5\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto joined = open(replaced(basic().build(), row.from, row.to), "joined.pdf");
    ASSERT_NE(joined, nullptr) << trvGetErrorMsg();
    ASSERT_EQ(fpXrefGetCount(joined.get()), fpXrefGetCount(usual.get()));
    for (int32_t i = 0; i < fpXrefGetCount(usual.get()); ++i) {
      EXPECT_EQ(joined->xref->entries[i].key, usual->xref->entries[i].key) << i;
      EXPECT_EQ(joined->xref->entries[i].offset, usual->xref->entries[i].offset) << i;
    }
    EXPECT_EQ(intObject(joined.get(), 3), 3);
  }
}

TEST_F(XrefReadTest, NewerSectionsWinAndOlderEntriesStay) {
  PdfBuilder pdf = basic();
  pdf.freeEntry(5, 1).object(6, "6");
  pdf.update("/Root 1 0 R").object(3, "30").object(5, "5").object(9, "9").freeEntry(6, 1);
  auto doc = open(pdf.build());
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(intObject(doc.get(), 3), 30);  // listed in both: the newer offset
  EXPECT_EQ(intObject(doc.get(), 4), 4);   // only in the older section
  EXPECT_EQ(intObject(doc.get(), 5), 5);   // an older free entry hides nothing
  EXPECT_EQ(fpDocGetObjOffset(doc.get(), fpObjKeyMake(6, 0)), 0);  // a newer free one hides the older
  EXPECT_EQ(fpXrefGetFirstObj(doc.get()), fpObjKeyMake(3, 0));   // first entry of the newest table
  EXPECT_EQ(fpXrefGetRoot(doc.get()), fpObjKeyMake(1, 0));
}

TEST_F(XrefReadTest, FreeEntriesKeepTheirGeneration) {
  auto doc = open(basic().freeEntry(7, 3).build());
  ASSERT_NE(doc, nullptr);
  const FPXref* xref = doc->xref;
  const FPXrefEntry* seven = nullptr;
  for (int32_t i = 0; i < xref->count; ++i)
    if (xref->entries[i].number == 7) seven = &xref->entries[i];
  ASSERT_NE(seven, nullptr);
  EXPECT_EQ(seven->inUse, 0);
  EXPECT_EQ(seven->generation, 3);
  EXPECT_EQ(xref->entries[0].generation, 65535);
  EXPECT_EQ(fpDocNewObjNum(doc.get()), fpObjKeyMake(7, 3));  // reused with the next generation the file gave
  EXPECT_EQ(fpDocNewObjNum(doc.get()), fpObjKeyMake(8, 0));
}

// A reference of the file to a number without an object (past the table, or
// a free entry of the same generation) reads as null; a new object given
// that number would turn it into a reference to the new object, e.g. a page
// of the tree into a content stream.
TEST_F(XrefReadTest, NewObjectsTakeNoNumberAReferenceOfTheFileNames) {
  PdfBuilder pdf = basic();
  pdf.object(5, "[7 0 R 9 0 R 10 0 R]").freeEntry(7, 0).freeEntry(8, 0);
  auto doc = open(pdf.build());
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  ASSERT_NE(fpDocGetObj(doc.get(), fpObjKeyMake(5, 0)), nullptr);
  EXPECT_EQ(fpDocNewObjNum(doc.get()), fpObjKeyMake(8, 0));   // free and named by nothing
  EXPECT_EQ(fpDocNewObjNum(doc.get()), fpObjKeyMake(11, 0));  // 7 is named, 9 and 10 too
  EXPECT_EQ(fpDocNewObjNum(doc.get()), fpObjKeyMake(12, 0));
}

// An offset that leads to another object's text keeps nothing of that text:
// the document may hold that object already, changed, and a load into a
// chain of the caller's would leave it pointing into memory the caller frees.
TEST_F(XrefReadTest, ALoadKeepsOnlyTheObjectItAskedFor) {
  PdfBuilder pdf = basic();
  pdf.object(5, "(five)").object(6, "(six)");
  std::string text = pdf.build();
  const std::size_t table = text.find("xref\n0 7\n") + 9;
  std::string entry5 = text.substr(table + 5 * 20, 20);
  std::string entry6 = text.substr(table + 6 * 20, 20);
  auto doc = open(replaced(text, entry5, entry6));
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  FPObj* six = fpDocGetObj(doc.get(), fpObjKeyMake(6, 0));
  ASSERT_NE(six, nullptr);
  FPObj changed = *fpObjInt(66);
  ASSERT_EQ(fpDocStoreObj(doc.get(), 6, 0, &changed), 0);

  TRVChain* scratch = trvChainCreate(1024);
  ASSERT_NE(scratch, nullptr);
  FPObj* five = fpDocLoadObj(doc.get(), fpObjKeyMake(5, 0), scratch);
  ASSERT_NE(five, nullptr) << trvGetErrorMsg();  // found by the rebuild the failed read starts
  EXPECT_EQ(doc->xrefRepaired, 1);
  fpDocUnloadObj(doc.get(), fpObjKeyMake(5, 0));
  trvChainFree(scratch);
  EXPECT_EQ(intObject(doc.get(), 6), 66);
}

TEST_F(XrefReadTest, DeletedEntriesJoinTheFreeEntryBeforeThem) {
  PdfBuilder pdf = basic();
  pdf.freeEntry(5, 0);
  for (int number = 6; number <= 9; ++number) pdf.object(number, std::to_string(number));
  auto doc = open(pdf.build());
  ASSERT_NE(doc, nullptr);
  FPXrefEntry* entries = doc->xref->entries;
  ASSERT_EQ(doc->xref->count, 10);
  const long fiveLink = entries[5].offset;
  ASSERT_EQ(fpDocDeleteObj(doc.get(), fpObjKeyMake(7, 0)), 0);
  EXPECT_EQ(entries[7].offset, fiveLink);
  EXPECT_EQ(entries[5].offset, 7);
  EXPECT_EQ(entries[7].inUse, 0);
  EXPECT_EQ(entries[7].generation, 1);
  EXPECT_EQ(entries[6].inUse, 1);
}

TEST_F(XrefReadTest, OffsetsNeedTheEntrysGeneration) {
  auto doc = open(basic().object(8, "8", 2).build());
  ASSERT_NE(doc, nullptr);
  EXPECT_NE(fpDocGetObjOffset(doc.get(), fpObjKeyMake(8, 2)), 0);
  EXPECT_EQ(fpDocGetObjOffset(doc.get(), fpObjKeyMake(8, 0)), 0);
  EXPECT_EQ(fpDocGetObjOffset(doc.get(), fpObjKeyMake(3, 1)), 0);
  EXPECT_EQ(fpDocGetObjOffset(doc.get(), fpObjKeyMake(77, 0)), 0);
  EXPECT_EQ(intObject(doc.get(), 8, 2), 8);
}

TEST_F(XrefReadTest, DamagedTablesAreRebuiltFromTheObjects) {
  // startxref pointing into an object.
  auto doc = open(basic().startxref(12).build());
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(intObject(doc.get(), 4), 4);

  // No table at all, and an object defined twice: the later definition wins.
  PdfBuilder twice = basic();
  twice.withoutXref().update("/Root 1 0 R").object(4, "40");
  doc = open(twice.build());
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(intObject(doc.get(), 4), 40);
  EXPECT_EQ(intObject(doc.get(), 3), 3);

  // A subsection header that cannot be read.
  doc = open(replaced(basic().build(), "0 5\n", "zero five\n"));
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(intObject(doc.get(), 3), 3);

  // Objects that follow binary data or one another on a line, without a
  // line end before their header; a number glued to a word starts none.
  doc = open(
      "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages << /Type /Pages /Kids [] /Count 0 >> >> endobj\n"
      "%\xE2\xE3 binary 2 0 obj 20 endobj  3 0 obj 30 endobj x4 0 obj 40 endobj\n"
      "trailer << /Root 1 0 R >>\n%%EOF\n");
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(intObject(doc.get(), 2), 20);
  EXPECT_EQ(intObject(doc.get(), 3), 30);
  EXPECT_EQ(intObject(doc.get(), 4), -1);

  // Such a header on the file's last line, without a line end: the rebuild
  // ends (once it started over from the file's start, for ever).
  doc = open("%PDF-1.4\n1 0 obj << /Type /Catalog /Pages << /Type /Pages /Kids [] /Count 0 >> >> endobj\n"
             "trailer << /Root 1 0 R >>\n% 2 0 obj 20 endobj");
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(intObject(doc.get(), 2), 20);
}

// A table that reads well but sends an object elsewhere (a bogus offset,
// one shifted by edits) is rebuilt once from the object headers.
TEST_F(XrefReadTest, ObjectsAwayFromTheirTableOffsetAreFoundByOneRebuild) {
  std::string text = basic().build();
  std::string entry3 = text.substr(text.find("xref\n0 5\n") + 10 + 3 * 20, 20);
  for (const char* wrong : {"4294967295 00000 n \n", "0000000009 00000 n \n"}) {
    SCOPED_TRACE(wrong);
    auto doc = open(replaced(text, entry3, wrong));
    ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
    EXPECT_EQ(doc->xrefRepaired, 0);
    EXPECT_EQ(intObject(doc.get(), 3), 3);
    EXPECT_EQ(doc->xrefRepaired, 1);
    EXPECT_EQ(intObject(doc.get(), 4), 4);
    EXPECT_EQ(intObject(doc.get(), 9), -1);  // no such object: the rebuild is not tried twice
  }
}

// An object whose entry leads to another object's text (here a large
// string's) fails once; later uses fail at once with the same error and
// read nothing, until the object is stored.
TEST_F(XrefReadTest, AFailedLoadIsRememberedUntilTheObjectIsStored) {
  PdfBuilder pdf = basic();
  pdf.object(6, "(" + std::string(1 << 20, 'x') + ")");
  std::string text = pdf.build();
  std::string entry5 = text.substr(text.find("xref\n0 7\n") + 10 + 5 * 20, 20);
  std::string entry6 = text.substr(text.find("xref\n0 7\n") + 10 + 6 * 20, 20);
  auto doc = open(replaced(text, entry5, entry6));
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  const FPObjKey five = fpObjKeyMake(5, 0);
  EXPECT_EQ(fpDocGetObj(doc.get(), five), nullptr);
  const int code = trvGetError();
  EXPECT_NE(code, 0);
  const std::size_t before = trvHeapBytesRequested();
  for (int i = 0; i < 100; ++i) {
    trvClearError();
    EXPECT_EQ(fpDocGetObj(doc.get(), five), nullptr);
    EXPECT_EQ(trvGetError(), code);
  }
  EXPECT_LT(trvHeapBytesRequested() - before, 1000u);
  ASSERT_EQ(fpDocStoreObj(doc.get(), 5, 0, fpObjInt(55)), 0);
  EXPECT_EQ(intObject(doc.get(), 5), 55);
}

// A rebuild after the open leaves the objects the document has loaded or
// made under their keys, even where a later header in the file (here inside
// a string) names their number again; objects not loaded yet follow the
// headers found.
TEST_F(XrefReadTest, ARebuildKeepsTheObjectsLoadedOrMadeBeforeIt) {
  PdfBuilder pdf = basic();
  pdf.object(5, "(\n4 1 obj\n40\nendobj\n2 0 obj\n20\nendobj\n6 0 obj\n60\nendobj\n)");
  std::string text = pdf.build();
  std::string entry3 = text.substr(text.find("xref\n0 6\n") + 10 + 3 * 20, 20);
  auto doc = open(replaced(text, entry3, "0000000009 00000 n \n"));
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(intObject(doc.get(), 4), 4);
  FPDict* made = fpDocNewDictObj(doc.get());
  ASSERT_NE(made, nullptr) << trvGetErrorMsg();
  ASSERT_EQ(made->ownKey, fpObjKeyMake(6, 0));
  EXPECT_EQ(intObject(doc.get(), 3), 3);
  ASSERT_EQ(doc->xrefRepaired, 1);
  EXPECT_NE(fpDocGetObjOffset(doc.get(), fpObjKeyMake(4, 0)), 0);
  EXPECT_EQ(fpDocGetObjOffset(doc.get(), fpObjKeyMake(4, 1)), 0);
  EXPECT_EQ(intObject(doc.get(), 4), 4);
  FPObj* stillMade = fpDocGetObj(doc.get(), made->ownKey);
  ASSERT_NE(stillMade, nullptr);
  EXPECT_EQ(stillMade->v.dict, made);
  EXPECT_EQ(intObject(doc.get(), 2), 20);
}

TEST_F(XrefReadTest, RebuildingKeepsNewerEntriesAtTheirPlace) {
  // The older table is damaged and the file starts after junk; object 9 of
  // the newer section has no header at a line start, so only its entry finds it.
  PdfBuilder pdf = basic();
  pdf.prefix(std::string(50, '#') + "\n").update("/Root 1 0 R").object(3, "30").object(9, "9");
  std::string text = replaced(pdf.build(), "xref\n0 5", "xrex\n0 5");
  text = replaced(text, "endobj\n9 0 obj", "endobj 9 0 obj");
  auto doc = open(text);
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(doc->headerOffset, 0);
  EXPECT_EQ(intObject(doc.get(), 3), 30);
  EXPECT_EQ(intObject(doc.get(), 4), 4);
  EXPECT_EQ(intObject(doc.get(), 9), 9);
}

TEST_F(XrefReadTest, EntriesBeyondTheDeclaredSizeAreKept) {
  PdfBuilder pdf = basic();
  for (int number = 10; number < 40; ++number) pdf.object(number, std::to_string(number));
  auto doc = open(replaced(pdf.build(), "/Size 40", "/Size 1"));
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  for (int number = 10; number < 40; ++number) EXPECT_EQ(intObject(doc.get(), number), number);

  PdfBuilder damaged = pdf;
  doc = open(replaced(damaged.startxref(12).build(), "/Size 40", "/Size 1"));
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(intObject(doc.get(), 39), 39);
}

TEST_F(XrefReadTest, TrailerLayouts) {
  using namespace std::string_literals;
  struct Row {
    const char* what;
    std::string from;
    std::string to;
  } rows[] = {
      {"dictionary on the keyword's line", "trailer\n<<", "trailer << "},
      {"dictionary after CR LF", "trailer\n", "trailer\r\n"},
      {"junk before startxref", ">>\nstartxref", ">>\n% note\n\0\0 s 7 \nstartxref"s},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto doc = open(replaced(basic().build(), row.from, row.to));
    ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
    EXPECT_EQ(fpXrefGetRoot(doc.get()), fpObjKeyMake(1, 0));
    EXPECT_EQ(intObject(doc.get(), 4), 4);
  }
}

TEST_F(XrefReadTest, DuplicateNumbersInOneSectionKeepTheFirst) {
  auto doc = open(replaced(basic().build(), "trailer", "3 1\n0000000000 00000 n \ntrailer"));
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(intObject(doc.get(), 3), 3);
  int threes = 0;
  for (int32_t i = 0; i < doc->xref->count; ++i) threes += doc->xref->entries[i].number == 3;
  EXPECT_EQ(threes, 1);
}

// A table at the end of the file, after its trailer and startxref.
std::string tableRunningToTheEnd() {
  std::string text = "%PDF-1.4\n";
  long one = static_cast<long>(text.size());
  text += "1 0 obj << /Type /Catalog /Pages << /Type /Pages /Kids [] /Count 0 >> >> endobj\n";
  std::string trailer = "trailer\n<< /Size 9 /Root 1 0 R >>\nstartxref\n";
  long table = static_cast<long>(text.size() + trailer.size() + 8);
  text += trailer + std::to_string(table);
  text.resize(static_cast<std::size_t>(table), '\n');
  char entry[32];
  std::snprintf(entry, sizeof entry, "%010ld 00000 n \n", one);
  return text + "xref\n0 9\n0000000000 65535 f \n" + entry;
}

// What an open made of a file: its error, or its root and directory.
struct DirectoryRead {
  int error = 0;
  FPObjKey root = 0;
  std::vector<std::tuple<FPObjKey, long, int, int>> entries;  // key, offset, in use, generation
  bool operator==(const DirectoryRead&) const = default;
};

DirectoryRead directoryOf(FPDoc* doc) {
  DirectoryRead read;
  if (!doc) {
    read.error = trvGetError();
    return read;
  }
  read.root = fpXrefGetRoot(doc);
  for (int32_t i = 0; i < doc->xref->count; ++i) {
    const FPXrefEntry& entry = doc->xref->entries[i];
    read.entries.emplace_back(entry.key, entry.offset, entry.inUse, entry.generation);
  }
  return read;
}

// A zero byte before a table keeps its bytes but leaves it to the line
// reader (XrefRecordTest.AZeroByteLeavesATableToTheLineReader): whatever
// the damage, the table read by blocks opens as that.
TEST_F(XrefReadTest, TablesReadByBlocksOpenAsReadByLines) {
  const std::string text =
      basic().update("/Root 1 0 R").object(3, "30").freeEntry(4, 2).object(7, "7").object(8, "8").build();
  const std::size_t table = text.rfind("\nxref\n") + 1;
  const std::size_t end = text.rfind("startxref");
  auto byLines = [&](const std::string& bytes) { return bytes.substr(0, table) + '\0' + bytes.substr(table); };
  {
    auto doc = open(text);
    ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
    auto lines = open(byLines(text), "lines.pdf");
    ASSERT_NE(lines, nullptr) << trvGetErrorMsg();
    EXPECT_EQ(directoryOf(doc.get()), directoryOf(lines.get()));
  }
  const char replacements[] = {'x', ' ', '\n', '\r', '9', '\0'};
  for (std::size_t at = table; at < end; ++at) {
    for (char replacement : replacements) {
      std::string damaged = text;
      damaged[at] = replacement;
      const DirectoryRead blocks = directoryOf(open(damaged).get());
      EXPECT_EQ(blocks, directoryOf(open(byLines(damaged), "lines.pdf").get())) << at << " " << int{replacement};
    }
  }
}

// The table of `text` (one subsection from 0) with a letter in the offset
// of object `number`'s row.
std::string withBadRow(std::string text, int number) {
  const std::size_t rows = text.find("\n", text.find("\nxref\n") + 6) + 1;
  text[rows + 20 * static_cast<std::size_t>(number) + 5] = 'x';
  return text;
}

// Files other readers open although a trailer or table is damaged: each
// is read by repairing what is wrong from what the file holds, and says so.
TEST_F(XrefReadTest, DamagedTrailersAndTablesOpenRepaired) {
  const std::string good = basic().build();
  std::string selfLoop = basic().update("/Root 1 0 R").object(3, "30").build();
  selfLoop = replaced(selfLoop, "/Prev " + prevOf(selfLoop), "/Prev " + std::to_string(startxrefOf(selfLoop)));
  PdfBuilder twoSections = basic();
  twoSections.trailer("/Root 1 0 R /Prev 999999").update("/Root 1 0 R").object(3, "30");
  std::string twoLoop = twoSections.build();
  char newest[8];
  std::snprintf(newest, sizeof newest, "%06ld", startxrefOf(twoLoop));
  twoLoop = replaced(twoLoop, "999999", newest);
  struct Row {
    const char* what;
    std::string text;
    int object;  // its value is its number (30 for 3 in the update)
    int value;
    const char* note;
  } rows[] = {
      {"trailer no dictionary", replaced(good, "<< /Size 5 /Root 1 0 R >>", "[1 2]"), 4, 4, "does not read"},
      {"no /Size", replaced(good, "/Size 5", ""), 4, 4, "A trailer without /Size"},
      {"/Prev a name", replaced(good, "/Root 1 0 R", "/Root 1 0 R /Prev /x"), 4, 4, "A /Prev that is no integer"},
      {"bad entry", replaced(good, " 00000 n \n", " n \n"), 4, 4, "does not read: the directory is rebuilt"},
      {"bad entry in the middle", withBadRow(good, 3), 4, 4, "does not read: the directory is rebuilt"},
      {"table runs to the end", tableRunningToTheEnd(), 1, -1, "does not read: the directory is rebuilt"},
      {"/Prev to its own section", selfLoop, 3, 30, "leads back to a section read already"},
      {"/Prev back to the newer section", twoLoop, 3, 30, "leads back to a section read already"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto doc = open(row.text);
    ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
    EXPECT_NE(doc->catalog, nullptr);
    if (row.value >= 0) {
      EXPECT_EQ(intObject(doc.get(), row.object), row.value);
    }
    ASSERT_GE(fpDocRepairCount(doc.get()), 1);
    EXPECT_NE(std::string(fpDocRepairNote(doc.get(), 0)).find(row.note), std::string::npos)
        << fpDocRepairNote(doc.get(), 0);
  }

  // An /Info given as a dictionary becomes an object of the document.
  auto doc = open(replaced(good, "/Root 1 0 R", "/Root 1 0 R /Info << /Title (T) >>"));
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  ASSERT_NE(fpXrefGetInfo(doc.get()), 0u);
  FPObj* info = fpDocGetObj(doc.get(), fpXrefGetInfo(doc.get()));
  ASSERT_NE(info, nullptr);
  ASSERT_EQ(info->type, kObjDict);
  EXPECT_NE(fpDictFindStored(info->v.dict, "Title"), nullptr);
}

// Objects that hold what has no place in them (a stray word or bracket, a
// reference of numbers that are no key, a key without value) read as
// other readers read them: the stray token passed over, the reference
// null, the key dropped; each repair is noted by object.
TEST_F(XrefReadTest, StrayTokensInObjectsArePassedOver) {
  const struct {
    const char* body;
    const char* key;    // a key of the dictionary read, and its value
    int value;
    const char* nullKey;  // a key whose value reads as null, or none
    const char* note;
  } rows[] = {
      {"<< /A 1.5 0 R /B 5 >>", "B", 5, "A", "names no object"},
      {"<< /A -1 0 R /B 5 >>", "B", 5, "A", "names no object"},
      {"<< /A 1 0.0 R /B 5 >>", "B", 5, "A", "names no object"},
      {"<< /A /x R /B 5 >>", "B", 5, nullptr, "the stray token 'R'"},
      {"<< /B 5 { /C 6 } >>", "C", 6, nullptr, "the stray token '{'"},
      {"<< /B 5 > /C 6 >>", "C", 6, nullptr, "the stray token '>'"},
      {"<< /C 6 /B nan 5 >>", "C", 6, nullptr, "the stray token 'nan'"},
      {"<< /B 5 ] /C 6 >>", "C", 6, nullptr, "the stray token ']'"},
      {"<< /B 5 /C 6 >> >>", "C", 6, nullptr, "the stray token '>>'"},
      {"<< /B 5 /C 6 /D >>", "C", 6, nullptr, "missing a value"},
      {"<< /B 5 7 /C 6 >>", "C", 6, nullptr, "missing a value"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.body);
    PdfBuilder pdf = basic();
    pdf.object(2, row.body);
    auto doc = open(pdf.build());
    ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
    FPObj* object = fpDocGetObj(doc.get(), fpObjKeyMake(2, 0));
    ASSERT_NE(object, nullptr) << trvGetErrorMsg();
    ASSERT_EQ(object->type, kObjDict);
    EXPECT_EQ(fpDictIntOr(object->v.dict, row.key, -1), row.value);
    if (row.nullKey) {
      const FPObj* value = fpDictFindStored(object->v.dict, row.nullKey);
      ASSERT_NE(value, nullptr);
      EXPECT_EQ(value->type, kObjNull);
    }
    ASSERT_GE(fpDocRepairCount(doc.get()), 1);
    const std::string note = fpDocRepairNote(doc.get(), 0);
    EXPECT_EQ(note.rfind("Object [2 0]: ", 0), 0u) << note;
    EXPECT_NE(note.find(row.note), std::string::npos) << note;
  }

  // Past a hundred in one object the text is no object at all (an offset
  // into other data): the read fails naming the token and the object.
  std::string junk = "[";
  for (int i = 0; i < 101; ++i) junk += " nan";
  PdfBuilder pdf = basic();
  pdf.object(2, junk + " ]");
  auto doc = open(pdf.build());
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(fpDocGetObj(doc.get(), fpObjKeyMake(2, 0)), nullptr);
  EXPECT_EQ(trvGetError(), kErrNoSuchObject);
  EXPECT_STREQ(trvGetErrorMsg(), "'nan' in object [2 0]");
}

TEST_F(XrefReadTest, UnreadableFilesReportWhy) {
  const std::string good = basic().build();
  PdfBuilder rootInOlder = basic();
  rootInOlder.update("").object(3, "30");

  struct Row {
    const char* what;
    std::string text;
    int code;
    const char* message;
  } rows[] = {
      {"/Root only in the older trailer", rootInOlder.build(), kErrSyntax, "/Root missing from Catalogue"},
      {"negative startxref", replaced(good, "startxref\n" + std::to_string(startxrefOf(good)), "startxref\n-5"),
       kErrUnexpectedFormat, "Cross-reference offset -5 is outside the file"},
      {"cross-reference stream whose catalog is nowhere",
       "%PDF-1.5\n1 0 obj << /Type /XRef /Size 2 /W [1 1 1] /Root 2 0 R /Length 0 >>\nstream\n\nendstream\n"
       "endobj\nstartxref\n9\n%%EOF\n",
       kErrDoesNotExist, "Object does not exist [2 0]"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(open(row.text), nullptr);
    EXPECT_EQ(trvGetError(), row.code);
    EXPECT_STREQ(trvGetErrorMsg(), row.message);
  }
}

TEST_F(XrefReadTest, OffsetsPastTheEndRebuildTheDirectory) {
  auto doc = open(basic().startxref(99999).build());
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(intObject(doc.get(), 3), 3);

  std::string text = basic().update("/Root 1 0 R").object(3, "30").build();
  doc = open(replaced(text, "/Prev " + prevOf(text), "/Prev 99999"));
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(intObject(doc.get(), 3), 30);
  EXPECT_EQ(intObject(doc.get(), 4), 4);
}

// Sets the passwords the open tries, for one scope.
class OpenPasswords {
 public:
  OpenPasswords(const std::string& user, const std::string& owner) {
    fpSetOpenPassword(user.data(), static_cast<int>(user.size()));
    fpSetOpenOwnerPassword(owner.data(), static_cast<int>(owner.size()));
  }
  ~OpenPasswords() {
    fpSetOpenPassword(nullptr, 0);
    fpSetOpenOwnerPassword(nullptr, 0);
  }
};

TEST_F(XrefReadTest, EncryptedFilesOpenOnlyWithTheirPasswords) {
  if (!folvo::test::qpdfAvailable()) GTEST_SKIP() << "qpdf not installed";
  // qpdf drops objects that nothing refers to, and renumbers: the text
  // stands in the catalog.
  PdfBuilder plain;
  plain.object(1, "<< /Type /Catalog /Pages << /Type /Pages /Kids [] /Count 0 >> /Secret (secret text) >>")
      .trailer("/Root 1 0 R /ID [<0123456789abcdef> <0123456789abcdef>]");
  std::filesystem::path source = plain.write(dir_ / "plain.pdf");
  struct Row {
    const char* what;
    const char* qpdfArguments;
    int revision;
  } rows[] = {
      {"RC4 40 bits", "--allow-weak-crypto --encrypt user owner 40 --", 2},
      {"RC4 128 bits", "--allow-weak-crypto --encrypt user owner 128 --use-aes=n --", 3},
      {"AES 128 bits", "--allow-weak-crypto --encrypt user owner 128 --use-aes=y --", 4},
      {"AES 256 bits", "--encrypt user owner 256 --", 6},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::filesystem::path encrypted = dir_ / "encrypted.pdf";
    std::string command = std::string("qpdf ") + row.qpdfArguments + " '" + source.string() + "' '" + encrypted.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* password : {"", "user", "owner"}) {
      SCOPED_TRACE(password);
      OpenPasswords passwords(password, "");
      trvClearError();
      folvo::OpenDocPtr doc(fpDocOpen(encrypted.c_str()));
      if (*password == '\0') {
        EXPECT_EQ(doc, nullptr);
        EXPECT_EQ(trvGetError(), kErrMismatch);
      } else {
        ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
        EXPECT_EQ(doc->openedSecurity.revision, row.revision);
        FPObj* text = fpDictGetObj(doc->catalog, "Secret", kObjString);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(text->v.string->bytes), text->v.string->length), "secret text");
      }
    }
  }
}

TEST_F(XrefReadTest, EncryptDictionariesAreNeverIgnored) {
  PdfBuilder direct = basic();
  direct.trailer("/Root 1 0 R /Encrypt << /Filter /Standard /V 1 /R 2 >>");
  EXPECT_EQ(open(direct.build()), nullptr);
  EXPECT_EQ(trvGetError(), kErrMissingKey);
  EXPECT_EQ(open(basic().trailer("/Root 1 0 R /Encrypt 8 0 R").build()), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "Object does not exist [8 0]");
  EXPECT_EQ(open(basic().trailer("/Root 1 0 R /Encrypt 2 0 R").build()), nullptr);
  EXPECT_EQ(trvGetError(), kErrTypeCheck);
}

TEST_F(XrefReadTest, EveryTruncationOpensOrFailsCleanly) {
  std::string text = basic().update("/Root 1 0 R").object(3, "30").build();
  for (std::size_t length = 0; length < text.size(); ++length) {
    auto doc = open(text.substr(0, length));
    if (!doc) {
      EXPECT_NE(trvGetError(), 0) << length;
    }
  }
}

TEST_F(XrefReadTest, DamageAnywhereInTheTablesOpensOrFailsCleanly) {
  const std::string text = basic().update("/Root 1 0 R").object(3, "30").freeEntry(4, 2).build();
  const char replacements[] = {'x', ' ', '\n', '9', '\0'};
  for (std::size_t at = text.find("xref"); at < text.size(); ++at) {
    for (char replacement : replacements) {
      std::string damaged = text;
      damaged[at] = replacement;
      auto doc = open(damaged);
      if (!doc) {
        EXPECT_NE(trvGetError(), 0) << at;
      }
    }
  }
}

}  // namespace
