// Cross-reference streams and object streams read through the document
// open: objects in the file and inside object streams, incremental updates,
// hybrid files, and damaged streams that are errors only for the objects
// they reach, or that rebuild the directory from the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

#include "core/base/error_status.h"
#include "core/objects/document_record.h"
#include "core/objects/object_table.h"
#include "core/objects/repair_notes.h"
#include "core/parser/xref.h"
#include "open_test_support.h"
#include "support/pdf_oracle.h"
#include "support/xref_stream_builder.h"

namespace {

using folvo::test::OpenTest;
using folvo::test::replaced;
using folvo::test::XrefStreamBuilder;
using XrefStreamTest = OpenTest;

// Catalog 1 and page tree 2 in object stream 10 with the integers 4 and 5,
// page 3 in the file; the cross-reference stream is object 11.
XrefStreamBuilder streamedFile() {
  XrefStreamBuilder pdf;
  pdf.streamed(10, 1, "<< /Type /Catalog /Pages 2 0 R >>")
      .streamed(10, 2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>")
      .streamed(10, 4, "4")
      .streamed(10, 5, "5")
      .trailer("/Root 1 0 R");
  return pdf;
}

FPObjKey key(int number, int generation = 0) {
  return fpObjKeyMake(static_cast<uint32_t>(number), static_cast<uint32_t>(generation));
}

int streamOf(FPDoc* doc, int number) {
  FPObjPlace place = {};
  return fpDocFindObjPlace(doc, key(number), &place) ? place.stream : -1;
}

TEST_F(XrefStreamTest, ObjectsInObjectStreamsLoadWhenFirstNeeded) {
  auto doc = open(streamedFile().build());
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(doc->pageCount, 1);
  EXPECT_EQ(doc->xrefRepaired, 0);
  EXPECT_EQ(streamOf(doc.get(), 4), 10);
  EXPECT_EQ(streamOf(doc.get(), 3), 0);
  EXPECT_EQ(fpDocGetObjOffset(doc.get(), key(4)), 0) << "no file offset for an object in a stream";
  EXPECT_EQ(fpDocHasObj(doc.get(), key(4)), 1);
  EXPECT_EQ(fpDocFindLoadedObj(doc.get(), key(5)), -1) << "loaded on demand";
  EXPECT_EQ(intObject(doc.get(), 5), 5);
  EXPECT_EQ(intObject(doc.get(), 4), 4);
  EXPECT_EQ(intObject(doc.get(), 4, 1), -1) << "objects in streams have generation 0";
  // The streams that list and hold objects are no objects of the document.
  EXPECT_EQ(fpXrefIsCrossRefData(doc.get(), 10), 1);
  EXPECT_EQ(fpXrefIsCrossRefData(doc.get(), 11), 1);
  EXPECT_EQ(fpDocHasObj(doc.get(), key(10)), 0);
  EXPECT_EQ(fpXrefIsCrossRefData(doc.get(), 3), 0);
}

// Field widths of 0 (a type of 1 by default) up to 8 bytes read alike.
TEST_F(XrefStreamTest, FieldWidthsFromNoneToEightBytes) {
  for (const std::array<int, 3> widths : {std::array<int, 3>{1, 2, 1}, std::array<int, 3>{1, 8, 2},
                                          std::array<int, 3>{2, 3, 8}}) {
    SCOPED_TRACE(widths[1]);
    auto doc = open(streamedFile().widths(widths).build());
    ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
    EXPECT_EQ(doc->xrefRepaired, 0);
    EXPECT_EQ(intObject(doc.get(), 5), 5);
  }
  XrefStreamBuilder plain;
  plain.object(1, "<< /Type /Catalog /Pages 2 0 R >>").object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
  plain.object(3, "33").trailer("/Root 1 0 R").widths({0, 4, 1});
  // Without a type field every entry is an object in the file, the free
  // object 0 among them: that one has no object to read there.
  auto doc = open(plain.build());
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(intObject(doc.get(), 3), 33);
}

TEST_F(XrefStreamTest, NewerSectionsWinAcrossStreamsAndFile) {
  XrefStreamBuilder pdf = streamedFile();
  pdf.update("/Root 1 0 R").object(4, "40").streamed(20, 5, "50").streamed(20, 6, "60");
  auto doc = open(pdf.build());
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(intObject(doc.get(), 4), 40) << "redefined in the file";
  EXPECT_EQ(intObject(doc.get(), 5), 50) << "redefined in a newer object stream";
  EXPECT_EQ(intObject(doc.get(), 6), 60);
  EXPECT_EQ(streamOf(doc.get(), 5), 20);
  EXPECT_EQ(doc->pageCount, 1);
}

// A hybrid file lists its objects in object streams as free in its table
// and names them in the stream of /XRefStm.
TEST_F(XrefStreamTest, HybridFilesReadTheirStreamEntries) {
  auto doc = open(streamedFile().hybrid().build());
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(doc->xrefRepaired, 0);
  EXPECT_EQ(doc->xref->sectionKinds, kXrefTables | kXrefStreams);
  EXPECT_EQ(doc->pageCount, 1);
  EXPECT_EQ(intObject(doc.get(), 4), 4);
  EXPECT_EQ(streamOf(doc.get(), 5), 10);

  XrefStreamBuilder updated = streamedFile().hybrid();
  updated.update("/Root 1 0 R").object(5, "55").streamed(20, 6, "66").hybrid();
  doc = open(updated.build());
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(intObject(doc.get(), 5), 55);
  EXPECT_EQ(intObject(doc.get(), 6), 66);
  EXPECT_EQ(intObject(doc.get(), 4), 4) << "from the older section's stream";
}

// `text` (a hybrid file whose table lists every number from 0) with the
// table's row of `number` naming the object in the file, in use.
std::string listedInTable(std::string text, int number) {
  char row[32];
  std::snprintf(row, sizeof row, "%010zu 00000 n ", text.find("\n" + std::to_string(number) + " 0 obj") + 1);
  const std::size_t rows = text.find("\n", text.rfind("\nxref\n") + 6) + 1;
  text.replace(rows + 20 * static_cast<std::size_t>(number), 19, row);
  return text;
}

// A hybrid file whose table lists object 6 in the file ("66") and whose
// /XRefStm lists it in object stream 10 ("6"), as other readers take it:
// the table's entry in use wins; the stream adds what the table marks free
// (4 and 5). A stream that does not read leaves the table to stand alone,
// with nothing rebuilt for the objects the table lists.
TEST_F(XrefStreamTest, HybridTablesInUseWinOverTheirStreams) {
  XrefStreamBuilder pdf;
  pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>")
      .object(6, "66")
      .streamed(10, 4, "4")
      .streamed(10, 5, "5")
      .streamed(10, 6, "6")
      .trailer("/Root 1 0 R")
      .hybrid();
  const std::string text = listedInTable(pdf.build(), 6);
  auto doc = open(text);
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(streamOf(doc.get(), 6), 0);
  EXPECT_EQ(intObject(doc.get(), 6), 66);
  EXPECT_EQ(intObject(doc.get(), 4), 4);
  EXPECT_EQ(streamOf(doc.get(), 5), 10);
  EXPECT_EQ(doc->xrefRepaired, 0);
  // qpdf reads the file so too.
  if (folvo::test::qpdfAvailable()) {
    for (const auto& [number, value] : {std::pair<int, const char*>{6, "66"}, {4, "4"}, {5, "5"}}) {
      const auto shown = folvo::test::runQpdf({"--show-object=" + std::to_string(number)}, dir_ / "test.pdf");
      ASSERT_TRUE(shown.has_value()) << number;
      EXPECT_EQ(shown->substr(0, shown->find_last_not_of(" \n") + 1), value) << number;
    }
  }

  doc = open(replaced(text, "/W [1 4 2]", "/W [1 9 2]"));
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(doc->pageCount, 1);
  EXPECT_EQ(doc->xrefRepaired, 0);
  ASSERT_GE(fpDocRepairCount(doc.get()), 1);
  EXPECT_NE(std::string(fpDocRepairNote(doc.get(), 0)).find("the table stands alone"), std::string::npos);
  // What only the stream listed is found when needed, by one rebuild, which
  // keeps the table's entries that it finds where the table said.
  EXPECT_EQ(intObject(doc.get(), 5), 5);
  EXPECT_EQ(doc->xrefRepaired, 1);
  EXPECT_EQ(intObject(doc.get(), 6), 66);
}

// Streams whose rows cannot be read rebuild the directory from the file,
// which finds the objects inside object streams too.
TEST_F(XrefStreamTest, DamagedStreamsRebuildTheDirectory) {
  const std::string good = streamedFile().build();
  const struct {
    const char* what;
    std::string text;
  } rows[] = {
      {"a width over 8 bytes", replaced(good, "/W [1 4 2]", "/W [1 9 2]")},
      {"widths summing to 0", replaced(good, "/W [1 4 2]", "/W [0 0 0]")},
      {"no widths", replaced(good, "/W [1 4 2]", "")},
      {"an /Index of one number", replaced(good, "/Index [0 6 ", "/Index [0 ")},
      {"startxref past the stream", replaced(good, "startxref\n", "startxref\n1")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    auto doc = open(row.text);
    ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
    EXPECT_EQ(doc->pageCount, 1);
    EXPECT_EQ(doc->xrefRepaired, 1);
    EXPECT_EQ(intObject(doc.get(), 4), 4);
    EXPECT_EQ(streamOf(doc.get(), 5), 10);
  }
}

// The rebuild takes the later definition of a number, wherever it stands.
TEST_F(XrefStreamTest, TheRebuildTakesTheLaterDefinition) {
  XrefStreamBuilder pdf = streamedFile();
  pdf.update("/Root 1 0 R").object(4, "40").streamed(20, 5, "50");
  auto doc = open(replaced(pdf.build(), "/W [1 4 2]", "/W [1 4 9]"));
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(doc->xrefRepaired, 1);
  EXPECT_EQ(intObject(doc.get(), 4), 40);
  EXPECT_EQ(intObject(doc.get(), 5), 50);
}

// Rows for numbers past /Size and a second listing of a number are passed
// over; a number missing so is found by the rebuild when it is needed.
TEST_F(XrefStreamTest, IndexPastSizeOrOverlappingReachesOnlyItsObjects) {
  // Object 5 and the object stream 10 lie past /Size: the first object
  // needed from that stream rebuilds the directory.
  auto doc = open(streamedFile().size(5).build());
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(doc->xrefRepaired, 1);
  EXPECT_EQ(intObject(doc.get(), 4), 4);
  EXPECT_EQ(intObject(doc.get(), 5), 5);

  // Object 4's row listed again for number 5: the first listing of 4 stands.
  doc = open(replaced(streamedFile().build(), "/Index [0 6 ", "/Index [0 5 4 2 "));
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(intObject(doc.get(), 4), 4);
  EXPECT_EQ(doc->pageCount, 1);
}

// Faults inside an object stream are errors of the objects they reach; the
// other objects and the document read.
TEST_F(XrefStreamTest, ObjectStreamFaultsStayWithTheirObjects) {
  XrefStreamBuilder holdsStream = streamedFile();
  holdsStream.streamed(10, 6, "<< /Length 3 >>\nstream\nabc\nendstream");
  XrefStreamBuilder claimsMore = streamedFile();
  claimsMore.streamDict(10, "/N 9");
  XrefStreamBuilder firstPastData = streamedFile();
  firstPastData.streamed(30, 6, "6").streamDict(30, "/First 999");
  const struct {
    const char* what;
    std::string text;
    int object;
    const char* message;
  } rows[] = {
      {"a stream inside", holdsStream.build(), 6, "Object stream 10 holds a stream [6 0]"},
      {"more objects claimed than listed", claimsMore.build(), 7, "Object does not exist [7 0]"},
      {"objects past the data", firstPastData.build(), 6, "Object [6 0] lies outside object stream 30"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    auto doc = open(row.text);
    ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
    EXPECT_EQ(doc->pageCount, 1);
    EXPECT_EQ(intObject(doc.get(), 5), 5);
    trvClearError();
    EXPECT_EQ(fpDocGetObj(doc.get(), key(row.object)), nullptr);
    EXPECT_STREQ(trvGetErrorMsg(), row.message);
  }
}

// An object stream listed as lying in an object stream (itself, here) reads
// nothing, not even as a loop; a /Length that disagrees with the data is
// repaired as for any stream.
TEST_F(XrefStreamTest, ObjectStreamInItselfAndWrongLength) {
  XrefStreamBuilder pdf = streamedFile();
  pdf.streamed(30, 6, "6").entry(30, 2, 30, 0);
  auto doc = open(pdf.build());
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  trvClearError();
  EXPECT_EQ(fpDocGetObj(doc.get(), key(6)), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "Object stream 30 lies in an object stream");
  EXPECT_EQ(intObject(doc.get(), 4), 4);

  const std::string text = streamedFile().build();
  const auto at = text.find("/Type /ObjStm");
  const auto length = text.find("/Length ", at);
  const auto end = text.find(' ', length + 8);
  for (const std::string& wrong : {std::string("3"), std::string("9999")}) {
    SCOPED_TRACE(wrong);
    std::string damaged = text;
    damaged.replace(length + 8, end - length - 8, wrong);
    doc = open(damaged);
    ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
    EXPECT_EQ(intObject(doc.get(), 5), 5) << trvGetErrorMsg();
    EXPECT_EQ(doc->pageCount, 1);
  }
}

// A /Prev that leads back to the newest section ends the chain there, as
// other readers cut such a loop: the file opens with the sections read.
TEST_F(XrefStreamTest, PrevLoopsAreCutAtTheirFirstRepeat) {
  XrefStreamBuilder pdf = streamedFile();
  pdf.update("/Root 1 0 R").object(6, "6");
  std::string text = pdf.build();
  const std::string newest = std::to_string(std::stol(text.substr(text.rfind("startxref") + 10)));
  const auto prev = text.find("/Prev ") + 6;
  const auto prevEnd = text.find(' ', prev);
  // The same number of digits keeps every offset where it was.
  ASSERT_LE(newest.size(), prevEnd - prev);
  text.replace(prev, prevEnd - prev, std::string(prevEnd - prev - newest.size(), '0') + newest);
  auto doc = open(text);
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(doc->pageCount, 1);
  EXPECT_EQ(intObject(doc.get(), 6), 6);
  ASSERT_EQ(fpDocRepairCount(doc.get()), 1);
  EXPECT_NE(std::string(fpDocRepairNote(doc.get(), 0)).find("leads back to a section read already"),
            std::string::npos);
}

}  // namespace
