// Values as the writer spells them: one table of parsed values and their
// text, the 80-column lines, nesting limits and whole objects with the
// objects they refer to.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "core/objects/object_make.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/objects/object_make.h"
#include "core/objects/object_table.h"
#include "doc/page/page.h"
#include "doc/page/page_parse.h"
#include "doc/page/page_state.h"
#include "save_test_support.h"
#include "support/pdf_builder.h"

namespace {

using folvo::test::PdfBuilder;

// A document with an empty page tree, numbers from 3 up left for the test.
PdfBuilder emptyDoc() {
  PdfBuilder pdf;
  pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>").object(2, "<< /Type /Pages /Kids [] /Count 0 >>").trailer("/Root 1 0 R");
  return pdf;
}

class WriterValuesTest : public folvo::test::SaveTest {};

TEST_F(WriterValuesTest, ParsedValuesAreWrittenInPdfSyntax) {
  struct Row {
    const char* source;
    const char* written;
  } const rows[] = {
      {"/A#20B", "/A#20B"},
      {"/a#2Fb#28", "/a#2fb#28"},
      {"/caf#E9", "/caf#e9"},
      {"(a\nb)", "(a\\012b)"},
      {"(p\\(q\\)r\\\\)", "(p\\(q\\)r\\\\)"},
      {"(\\377\\000x)", "(\\377\\000x)"},
      {"<0aFF>", "<0aff>"},
      {"<>", "<>"},
      {"()", "()"},
      {"42", "42"},
      {"-7", "-7"},
      {"0.5", "0.5"},
      {"-2.25", "-2.25"},
      {"1.0", "1.0"},
      {"3.", "3.0"},
      {"0.1", "0.1"},
      {"0.0000001", "0.0000001"},
      {"123456.7", "123456.7"},
      // As read, where no float holds the number.
      {"595.3039370078", "595.3039370078"},
      {"627.9999", "627.9999"},
      {"1533.0200195", "1533.0200195"},
      {"true", "true"},
      {"false", "false"},
      {"null", "null"},
      {"[1 [2 3] /N]", "[1 [2 3] /N]"},
      {"[]", "[]"},
      {"<< /B 2 /A [1 2] >>", "<</A [1 2] /B 2 >>"},
      {"<< >>", "<<>>"},
      {"3 0 R", "3 0 R"},
      {"9 0 R", "null"},
  };
  PdfBuilder pdf = emptyDoc();
  pdf.object(3, "7");
  for (std::size_t i = 0; i < std::size(rows); ++i) pdf.object(static_cast<int>(i) + 10, std::string("[") + rows[i].source + "]");
  auto doc = open(pdf.build());
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    FPObj* wrapper = fpDocGetObj(doc.get(), fpObjKeyMake(static_cast<uint32_t>(i) + 10, 0));
    ASSERT_NE(wrapper, nullptr) << rows[i].source;
    EXPECT_EQ(serialise(doc.get(), &wrapper->v.array->elements[0]), rows[i].written) << rows[i].source;
  }
}

// A damaged object can leave marks among its values ('>>' inside an open
// array): a dictionary leaves such an entry out, an array writes null in its
// place, so the written file reads back with what it could hold. A key
// written alone would take the next key as its value (a page tree node once
// lost its page so).
TEST_F(WriterValuesTest, ValuesWithoutAWrittenFormKeepTheSyntax) {
  auto doc = open(emptyDoc().build());
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  const FPObj mark = fpObjMakeBare(kObjArrayMark);
  FPDict* dict = fpDictCreate(doc.get());
  ASSERT_NE(dict, nullptr);
  ASSERT_EQ(fpDictPut(dict, fpNameIntern("Count"), fpObjInt(1)), 0);
  ASSERT_EQ(fpDictPut(dict, fpNameIntern("Kids"), &mark), 0);
  ASSERT_EQ(fpDictPut(dict, fpNameIntern("Type"), fpObjName("Page")), 0);
  const FPObj dictValue = fpObjMakeDict(dict);
  EXPECT_EQ(serialise(doc.get(), &dictValue), "<</Count 1 /Type /Page >>");

  FPArray* array = fpArrayCreate(doc.get(), 0);
  ASSERT_EQ(fpArrayAppend(array, fpObjInt(1)), 0);
  ASSERT_EQ(fpArrayAppend(array, &mark), 0);
  ASSERT_EQ(fpArrayAppend(array, fpObjInt(2)), 0);
  const FPObj value = fpObjMakeArray(array);
  EXPECT_EQ(serialise(doc.get(), &value), "[1 null 2]");
}

TEST_F(WriterValuesTest, RealsHaveNoExponentAndNonFiniteValuesBecomeZero) {
  auto doc = open(emptyDoc().build());
  ASSERT_NE(doc, nullptr);
  struct Row {
    float value;
    const char* written;
  } const rows[] = {{1e-10f, "0.0000000001"}, {3e9f, "3000000000.0"}, {-0.0f, "-0.0"},
                    {NAN, "0.0"},         {INFINITY, "0.0"}, {0.333333343f, "0.33333334"}};
  for (const Row& row : rows) {
    FPObj real = fpObjMakeReal(row.value);
    EXPECT_EQ(serialise(doc.get(), &real), row.written) << row.value;
  }
}

// A page read, drawn and changed keeps the numbers of its dictionary as
// they were read: a media box no float holds moves none of its digits.
TEST_F(WriterValuesTest, APageChangedKeepsItsDictionarysNumbersAsRead) {
  PdfBuilder pdf;
  pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.3039370078 841.8897637795] /Rotate 90 "
                 "/UserUnit 1.0000001 /Contents 4 0 R >>")
      .stream(4, "<< >>", "0 0 1 rg 10 10 100 50.1234567 re f")
      .trailer("/Root 1 0 R");
  auto doc = open(pdf.build());
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  FPPage* page = fpDocGetPage(doc.get(), 0);
  ASSERT_NE(page, nullptr) << trvGetErrorMsg();
  ASSERT_EQ(fpPageParse(page), 0) << trvGetErrorMsg();
  fpPageSetModified(page);
  fpPageRelease(page);
  const std::string file = saved(doc.get());
  EXPECT_NE(file.find("/MediaBox [0 0 595.3039370078 841.8897637795]"), std::string::npos) << file;
  EXPECT_NE(file.find("/UserUnit 1.0000001"), std::string::npos) << file;
}

// Whitespace-separated tokens of a text.
std::vector<std::string> tokens(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

TEST_F(WriterValuesTest, LongValuesBreakBetweenTokensBeforeEightyColumns) {
  std::string numbers = "[";
  for (int i = 0; i < 100; ++i) numbers += std::to_string(100000 + i) + " /N" + std::to_string(i) + " ";
  const std::string literal = "(a literal string longer than a line: " + std::string(90, 'x') + ")";
  const std::string hex = std::string(200, 'a');
  const std::string source = numbers + literal + " <" + hex + ">]";
  auto doc = open(emptyDoc().object(3, source).build());
  ASSERT_NE(doc, nullptr);
  FPObj* array = fpDocGetObj(doc.get(), fpObjKeyMake(3, 0));
  ASSERT_NE(array, nullptr);
  const std::string text = serialise(doc.get(), array);
  std::istringstream lines(text.substr(0, text.find('(')));
  for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 80u) << line;
  EXPECT_EQ(tokens(text.substr(0, text.find('('))), tokens(numbers));
  EXPECT_NE(text.find(literal), std::string::npos) << text;
  // A hex string may be broken anywhere: readers skip white space in it.
  std::string digits = text.substr(text.find('<') + 1);
  digits = digits.substr(0, digits.find('>'));
  std::erase(digits, '\n');
  EXPECT_EQ(digits, hex);
}

// A literal string is written through a buffer of 4,096 bytes: whatever
// the length of its text before an escape at its end, the closing
// parenthesis still fits (an escape filling the buffer's last byte once
// put it one past the end).
TEST_F(WriterValuesTest, ALiteralEndingAtTheBuffersEndIsWrittenWhole) {
  for (int plain = 4085; plain <= 4100; ++plain) {
    const std::string literal = "(" + std::string(plain, 'a') + "\\001)";
    auto doc = open(emptyDoc().object(3, "[" + literal + "]").build());
    ASSERT_NE(doc, nullptr);
    FPObj* array = fpDocGetObj(doc.get(), fpObjKeyMake(3, 0));
    ASSERT_NE(array, nullptr);
    EXPECT_NE(serialise(doc.get(), array).find(literal), std::string::npos) << plain;
  }
}

TEST_F(WriterValuesTest, NestingBeyondTheLimitIsRefused) {
  auto doc = open(emptyDoc().build());
  ASSERT_NE(doc, nullptr);
  FPObj outer = fpObjMakeArray(fpArrayCreate(doc.get(), 0));
  FPArray* inner = outer.v.array;
  for (int depth = 1; depth <= kWriterMaxDepth; ++depth) {
    FPObj next = fpObjMakeArray(fpArrayCreate(doc.get(), 0));
    ASSERT_EQ(fpArrayAppend(inner, &next), 0);
    inner = next.v.array;
  }
  trvClearError();
  std::size_t length = 0;
  EXPECT_EQ(fpObjSerialise(doc.get(), &outer, 0, &length), nullptr);
  EXPECT_EQ(trvGetError(), kErrLimitCheck);
  // One level less fits.
  FPObj shallower = outer.v.array->elements[0];
  const std::string text = serialise(doc.get(), &shallower);
  EXPECT_EQ(std::count(text.begin(), text.end(), '['), kWriterMaxDepth);
}

TEST_F(WriterValuesTest, ObjectsWithTheirReferencesAreWrittenOnceEachLastFoundFirst) {
  // Pages and page point at each other, as every page tree does.
  auto doc = open(PdfBuilder()
                      .object(1, "<< /Type /Catalog /Pages 2 0 R >>")
                      .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
                      .object(3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Extra 9 0 R >>")
                      .stream(4, "<< >>", "0 0 m")
                      .trailer("/Root 1 0 R")
                      .build());
  ASSERT_NE(doc, nullptr);
  FPObj reference = fpObjMakeRef(fpObjKeyMake(3, 0));
  const std::string text = serialise(doc.get(), &reference, true);
  // Found: 3, then its /Contents 4 and /Parent 2; 2 leads back to 3.
  const auto at = [&](const char* head) { return text.find(head); };
  ASSERT_NE(at("3 0 obj\n"), std::string::npos) << text;
  EXPECT_LT(at("2 0 obj\n"), at("4 0 obj\n")) << text;
  EXPECT_LT(at("4 0 obj\n"), at("3 0 obj\n")) << text;
  EXPECT_EQ(at("1 0 obj"), std::string::npos);
  std::size_t objects = 0;
  for (std::size_t pos = text.find(" obj\n"); pos != std::string::npos; pos = text.find(" obj\n", pos + 1)) ++objects;
  EXPECT_EQ(objects, 3u) << text;
  EXPECT_NE(text.find("/Extra null"), std::string::npos) << text;
  EXPECT_NE(text.find("/Length 5\n>>\nstream\n0 0 m\nendstream\n"), std::string::npos) << text;
}

TEST_F(WriterValuesTest, DictionariesStoredAsObjectsAreReferencedFromOtherValues) {
  auto doc = open(PdfBuilder()
                      .object(1, "<< /Type /Catalog /Pages 2 0 R >>")
                      .object(2, "<< /Type /Pages /Count 0 /Kids [] >>")
                      .trailer("/Root 1 0 R")
                      .build());
  ASSERT_NE(doc, nullptr);
  FPObj* pages = fpDocGetObj(doc.get(), fpObjKeyMake(2, 0));
  ASSERT_NE(pages, nullptr);
  FPObj holder = fpObjMakeArray(fpArrayCreate(doc.get(), 0));
  ASSERT_EQ(fpArrayAppend(holder.v.array, pages), 0);
  EXPECT_EQ(serialise(doc.get(), &holder), "[2 0 R]");
}

TEST(NameEscape, EscapesDelimitersWhiteSpaceAndHighBytes) {
  EXPECT_STREQ(fpNameEscape("A B"), "/A#20B");
  EXPECT_STREQ(fpNameEscape("#%()/<>[]{}"), "/#23#25#28#29#2f#3c#3e#5b#5d#7b#7d");
  EXPECT_STREQ(fpNameEscape("\x7f\x80\xff\t"), "/#7f#80#ff#09");
  EXPECT_STREQ(fpNameEscape("Plain-name_1.2"), "/Plain-name_1.2");
}

}  // namespace
