// Whole files as the writer lays them out: header, objects, the
// cross-reference section with its free list, the trailer, the Info stamps
// and stream lengths.
#include <gtest/gtest.h>

#include <string>

#include "core/objects/object_make.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/name.h"
#include "core/objects/object_table.h"
#include "core/text/pdf_string.h"
#include "core/parser/xref.h"
#include "doc/model/object_walk.h"
#include "doc/write/writer_file_internal.h"
#include "save_test_support.h"
#include "support/pdf_builder.h"

namespace {

using folvo::test::PdfBuilder;

// Returns the builder, not the finished bytes, so a test can add objects before build(). Some
// tests call trailer() or object(4, ...) again and rely on the later call being the one that
// counts.
PdfBuilder simpleDoc(const std::string& version = "1.4") {
  PdfBuilder pdf(version);
  pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>")
      .stream(4, "<< >>", "0 0 m 100 100 l S")
      .trailer("/Root 1 0 R");
  return pdf;
}

class WriterFileTest : public folvo::test::SaveTest {};

TEST_F(WriterFileTest, HeaderKeepsTheVersionButNeverBelowOnePointFour) {
  // A source of 1.3 is raised to 1.4, while 1.6 and 1.7 pass through unchanged.
  for (const auto& [version, header] : {std::pair{"1.3", "%PDF-1.4\n"}, {"1.4", "%PDF-1.4\n"}, {"1.6", "%PDF-1.6\n"},
                                        {"1.7", "%PDF-1.7\n"}}) {
    auto doc = open(simpleDoc(version).build());
    ASSERT_NE(doc, nullptr);
    const std::string out = saved(doc.get());
    EXPECT_EQ(out.substr(0, 9), header) << version;
    // The header line takes 9 bytes, so object 1 must start at offset 9, with no further comment
    // line between them.
    EXPECT_EQ(out.substr(9, 8), "1 0 obj\n") << version;
  }
}

TEST_F(WriterFileTest, OwnDictionariesHaveOneEntryPerLineAndNestedOnesOneLine) {
  auto doc = open(simpleDoc().object(5, "<< /Inner << /B 2 /A 1 >> /Z [1 2] >>").build());
  ASSERT_NE(doc, nullptr);
  const std::string out = saved(doc.get());
  // Keys come out sorted, so the source's /B 2 /A 1 turns into /A 1 /B 2. The newline before the 5
  // ties the match to the start of a line.
  EXPECT_NE(out.find("\n5 0 obj\n<<\n/Inner <</A 1 /B 2 >>\n/Z [1 2]\n>>\nendobj\n"), std::string::npos) << out;
}

TEST_F(WriterFileTest, MissingNumbersBecomeALinkedListOfFreeEntries) {
  auto doc = open(simpleDoc()
                      .object(5, "(five)")
                      .object(6, "(six)")
                      .object(7, "<< /Title (seven) >>")
                      .trailer("/Root 1 0 R /Info 7 0 R")
                      .build());
  ASSERT_NE(doc, nullptr);
  // 1 to 4 and 7 stay; 5 and 6 go.
  ASSERT_EQ(fpDocDeleteObj(doc.get(), fpObjKeyMake(5, 0)), 0);
  ASSERT_EQ(fpDocDeleteObj(doc.get(), fpObjKeyMake(6, 0)), 0);
  const std::string out = saved(doc.get());
  // The newline in the pattern keeps the search from stopping at the "xref" inside "startxref";
  // adding 1 then drops it from the table.
  const std::string table = out.substr(out.rfind("\nxref\n") + 1);
  // Eight entries, 0 to 7: the highest number in use plus one. These two lines take 9 bytes, which
  // is where the rows start.
  ASSERT_EQ(table.substr(0, 9), "xref\n0 8\n");
  std::vector<std::string> rows;
  // A classic table has rows of exactly 20 bytes: ten digits, a space, five digits, a space, the
  // letter and a two-byte line end.
  for (std::size_t at = 9; rows.size() < 8; at += 20) rows.push_back(table.substr(at, 20));
  // In a free row the first field is the next free number, so the chain runs 0, 5, 6 and back to
  // 0. Rows 5 and 6 carry generation 1, one above that of the deleted objects, while row 0 has the
  // fixed 65535.
  EXPECT_EQ(rows[0], "0000000005 65535 f \n");
  EXPECT_EQ(rows[5], "0000000006 00001 f \n");
  EXPECT_EQ(rows[6], "0000000000 00001 f \n");
  for (int n : {1, 2, 3, 4, 7}) {
    EXPECT_EQ(rows[n].substr(10), " 00000 n \n") << n;
    const long offset = std::stol(rows[n].substr(0, 10));
    // The offset must lead to the object's own head. The 7 is the length of " 0 obj" with its
    // newline, so for object 3 the comparison covers 8 bytes.
    EXPECT_EQ(out.compare(offset, std::to_string(n).size() + 7, std::to_string(n) + " 0 obj\n"), 0) << n;
  }
  EXPECT_NE(out.find("/Size 8\n"), std::string::npos);
  EXPECT_TRUE(folvo::test::qpdfChecks(dir_ / "out.pdf"));
}

TEST_F(WriterFileTest, TrailerNamesRootInfoAndTheSourcesId) {
  auto doc = open(simpleDoc()
                      .object(5, "<< /Title (T) >>")
                      .trailer("/Root 1 0 R /Info 5 0 R /ID [<00112233> <44556677>]")
                      .build());
  ASSERT_NE(doc, nullptr);
  const std::string out = saved(doc.get());
  const std::string trailer = out.substr(out.rfind("trailer\n"));
  // The first ">>" is the end of the dictionary, since the hex strings of the /ID close with a
  // single ">". Entries are sorted by key, and /Size is 6 because the highest object is 5.
  EXPECT_EQ(trailer.substr(0, trailer.find(">>") + 2),
            "trailer\n<<\n/ID [<00112233> <44556677>]\n/Info 5 0 R\n/Root 1 0 R\n/Size 6\n>>");
  // The number after startxref is the byte offset of the "x" in xref, one past the newline that
  // the search matches.
  const std::string xrefAt = std::to_string(out.rfind("\nxref\n") + 1);
  EXPECT_EQ(trailer.substr(trailer.find(">>") + 2), "\nstartxref\n" + xrefAt + "\n%%EOF\n");
}

TEST_F(WriterFileTest, InfoGetsModDateAndCreatorAndIsMadeWhenMissing) {
  auto doc = open(simpleDoc().build());
  ASSERT_NE(doc, nullptr);
  const std::string out = saved(doc.get());
  // The source uses numbers 1 to 4 and has no /Info, so the new dictionary gets the next one, 5.
  ASSERT_NE(out.find("/Info 5 0 R"), std::string::npos) << out;
  const std::string info = out.substr(out.find("5 0 obj\n"));
  // The text is UTF-16 with the high byte first: the mark FE FF is written \376\377, and the zero
  // byte before each letter \000. The parentheses of the name are escaped as well, as they would
  // otherwise count as string delimiters.
  EXPECT_NE(info.find("/Creator (\\376\\377\\000\\(\\000F\\000o\\000l\\000v\\000o\\000\\))"), std::string::npos)
      << info;
  // Compares just the century, so the result does not depend on the day the test runs.
  EXPECT_NE(info.find("/ModDate (D:20"), std::string::npos) << info;
}

TEST_F(WriterFileTest, CreatorGetsOurNameOnceAsABigEndianTextString) {
  auto doc = open(simpleDoc().build());
  ASSERT_NE(doc, nullptr);
  // Long enough to show up a fixed buffer: with the mark and "(Folvo)" the result is 2 + 2 * 3007
  // = 6016 bytes.
  const std::string longName(3000, 'w');
  struct Row {
    std::string before;  // string bytes; empty: no /Creator
    std::u16string after;
  } const rows[] = {
      {"", u"(Folvo)"},
      {"LaTeX", u"LaTeX(Folvo)"},
      {"x(Folvo)y", u""},  // unchanged
      {std::string("\xFE\xFF\x00\xE9\x20\x22", 6), u"\u00e9\u2022(Folvo)"},
      {"\x80 dot", u"\u2022 dot(Folvo)"},  // PDFDocEncoding's bullet
      {longName, std::u16string(longName.begin(), longName.end()) + u"(Folvo)"},
  };
  for (const Row& row : rows) {
    FPDict* info = fpDictCreate(doc.get());
    if (!row.before.empty()) {
      // The length is passed along because the UTF-16 row contains a zero byte, at which a C
      // string would end.
      FPObj value = fpObjMakeString(fpStringCreate(doc->mainChain, row.before.data(), static_cast<uint32_t>(row.before.size())));
      ASSERT_EQ(fpDictPutKey(info, "Creator", &value), 0);
    }
    ASSERT_EQ(fpInfoAddCreator(info), 0);
    const FPObj* creator = fpDictGetObj(info, "Creator", kObjString);
    ASSERT_NE(creator, nullptr);
    const std::string bytes(reinterpret_cast<const char*>(creator->v.string->bytes), creator->v.string->length);
    // An empty expectation means the name was already there, even in mid-text: the bytes must stay
    // as they were, not even recoded to UTF-16.
    if (row.after.empty()) {
      EXPECT_EQ(bytes, row.before);
      continue;
    }
    std::string expected = "\xFE\xFF";
    // Splits each unit high byte first, so U+2022 gives 20 22 and "F" gives 00 46. The mark is
    // added once above, also for the row whose source already had one.
    for (char16_t unit : row.after) expected += {static_cast<char>(unit >> 8), static_cast<char>(unit & 0xFF)};
    EXPECT_EQ(bytes, expected) << row.before.substr(0, 20);
  }
}

TEST_F(WriterFileTest, StreamsGetTheirRealLengthWrittenDirectly) {
  const std::string data = "0 0 m 100 100 l S";
  // Object 4 is given again with its length held in object 6, and object 7 states a wrong one.
  // Both must come out with the 17 bytes that the data really has.
  auto doc = open(simpleDoc()
                      .object(4, "<< /Length 6 0 R >>\nstream\n" + data + "\nendstream")
                      .object(6, std::to_string(data.size()))
                      .object(7, "<< /Length 3 /Z 1 >>\nstream\n" + data + "\nendstream")
                      .build());
  ASSERT_NE(doc, nullptr);
  // Object 7 says 3 bytes; the reader finds "endstream" after the real ones.
  const std::string out = saved(doc.get());
  ASSERT_FALSE(out.empty()) << trvGetErrorMsg();
  const std::string length = "/Length " + std::to_string(data.size()) + "\n";
  // The number stands in the dictionary itself, where the source had the reference 6 0 R.
  EXPECT_NE(out.find("4 0 obj\n<<\n" + length + ">>\nstream\n" + data + "\nendstream\n"), std::string::npos) << out;
  // Only the length is corrected, from 3 to 17; the unrelated /Z entry must survive.
  EXPECT_NE(out.find("7 0 obj\n<<\n" + length + "/Z 1\n>>\nstream\n" + data + "\nendstream\n"), std::string::npos);
  EXPECT_TRUE(folvo::test::qpdfChecks(dir_ / "out.pdf"));
}

}  // namespace
