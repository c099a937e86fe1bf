#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/filters/filters.h"
#include "core/parser/scanner.h"
#include "support/encode_helpers.h"
#include "support/feed_helpers.h"
#include "support/interp_helpers.h"

namespace {

using folvo::test::InterpTest;
using folvo::test::TextFile;

class ScannerTest : public InterpTest {
 protected:
  // Every object read from `input`, as "type:text".
  std::vector<std::string> objects(std::string_view input, FPReadMode mode = kReadDocumentFile) {
    TextFile file(doc, input);
    return objectsOf(file.stream(), mode);
  }

  std::vector<std::string> objectsOf(FPStream* stream, FPReadMode mode = kReadDocumentFile) {
    doc->readMode = mode;
    trvClearError();
    std::vector<std::string> found;
    while (FPObj* object = fpNextObject(doc, stream)) found.push_back(describe(object));
    return found;
  }

  static std::string describe(const FPObj* object) {
    switch (object->type) {
      case kObjInt: return "int:" + text(object);
      case kObjReal: return "real:" + text(object);
      case kObjName: return "name:" + text(object);
      case kObjString: return (object->v.string->isHex ? "hex:" : "str:") + bytes(object);
      case kObjOperator: return "op:" + text(object);
      case kObjUnknownToken: return std::string("word:") + object->v.token;
      default: return "other:" + text(object);
    }
  }

  static std::string bytes(const FPObj* object) {
    return std::string(reinterpret_cast<const char*>(object->v.string->bytes), object->v.string->length);
  }
};

using Objects = std::vector<std::string>;

TEST_F(ScannerTest, Tokens) {
  struct Row {
    std::string input;
    Objects expected;
  } rows[] = {
      {"1-2", {"int:1", "int:-2"}},
      {"1.5-.5", {"real:1.500000", "real:-0.500000"}},
      {"a-b", {"word:a-b"}},
      {"(a(b)c)", {"str:a(b)c"}},
      {"(a\\101b)", {"str:aAb"}},
      {"(a\\9)", {"str:a9"}},
      {"(\\n\\r\\t\\b\\f\\\\\\(\\))", {"str:\n\r\t\b\f\\()"}},
      {"(\\0053)", {"str:\0053"}},
      {"(line\\\r\nnext\\\nend)", {"str:linenextend"}},
      {"(a\r\nb)", {"str:a\r\nb"}},
      {"/A#42", {"name:/AB"}},
      {"/Im# /a#4 /a#zz", {"name:/Im#", "name:/a#4", "name:/a#zz"}},  // a '#' without two digits stays
      {"/A/B", {"name:/A", "name:/B"}},
      {"/Name(x)", {"name:/Name", "str:x"}},
      {"< 41 42 >", {"hex:AB"}},
      {"<4>", {"hex:@"}},
      {"<>", {"hex:"}},
      {"<<", {"op:<<<>"}},
      {"<</A 1>>", {"op:<<<>", "name:/A", "int:1", "op:<>>>"}},
      {"%comment\r\n5", {"int:5"}},
      {"5%comment", {"int:5"}},
      {"+", {"int:0"}},
      {"-", {"int:0"}},
      {"1.", {"real:1.000000"}},
      {".5", {"real:0.500000"}},
      {"+7", {"int:7"}},
      // Integers wrap in 32 bits, whatever their number of digits.
      {"4294967297 -2147483649", {"int:1", "int:2147483647"}},
      {"123456789012345 -123456789012345", {"int:-2045911175", "int:2045911175"}},
      {"1234567890123456", {"int:1015724736"}},
      {"1.2.3 -1-", {"word:1.2.3", "int:-1", "int:0"}},
      {"1\f2", {"int:1", "int:2"}},
      {std::string("1\0002", 3), {"int:1", "int:2"}},
      {"1\x01" "2", {"int:12"}},
      // Braces are operators only where procedures exist.
      {"[1]{x}", {"op:<[>", "int:1", "op:<]>", "word:{", "word:x", "word:}"}},
      // Quotes are no delimiters; the text operators that they name come
      // with the document library, so core alone reads them as words.
      {"T* ' \"", {"word:T*", "word:'", "word:\""}},
      {"true false stop", {"op:<true>", "op:<false>", "word:stop"}},
      {"> x", {"word:>", "word:x"}},
      {"(unterminated", {"word:(unterminated"}},
      {"\xe9t\xe9", {"word:\xe9t\xe9"}},
  };
  for (const Row& row : rows) EXPECT_EQ(objects(row.input), row.expected) << row.input;
  EXPECT_EQ(objects("[1]{x} stop", kReadFontProgram),
            (std::vector<std::string>{"op:<[>", "int:1", "op:<]>", "op:<{>", "word:x", "op:<}>", "op:<stop>"}));
}

// A real is the double nearest its digits, however many digits it has (it
// is written back so); the sign of a zero stays.
TEST_F(ScannerTest, RealsRoundAsTheFullConversionDoes) {
  for (const char* text : {"0.1", "-0.0", "0.3", "1.", ".5", "-.5", "+2.5", "3.14159265", "2.675", "16777217.0",
                           "123456789012345.6", "1234567890123456.7", "9007199254740993.0", "0.000000000000001",
                           "0.0000000000000000000001", "-33.333333333333333"}) {
    TextFile file(doc, text);
    FPObj* object = fpNextObject(doc, file.stream());
    ASSERT_NE(object, nullptr) << text;
    ASSERT_EQ(object->type, kObjReal) << text;
    const double expected = std::strtod(text, nullptr);
    EXPECT_EQ(std::memcmp(&object->v.real, &expected, sizeof expected), 0) << text << " read as " << object->v.real;
  }
}

// A compressed stream hands its decoded bytes over a window at a time:
// tokens its window boundaries cut read as they do from one piece of text.
TEST_F(ScannerTest, TokensAcrossDecodedWindows) {
  std::string text;
  for (int i = 0; i < 3000; ++i) {
    const std::string n = std::to_string(i);
    text += "/F" + n + " " + n + "." + n + "-" + n + " <" + std::string(1 + i % 9, 'A') + "4" + n + "> (lit" + n +
            "\\051\\\n" + std::string(i % 13, 'x') + ") [" + n + "-.5]TJ %c" + n + "\n" + std::string(i % 5, ' ');
  }
  const Objects plain = objects(text);
  ASSERT_GT(plain.size(), 3000u * 8);
  folvo::FeedPtr flate(fpFlateFeedCreateWithParams(folvo::test::memFeed(folvo::test::bytesOf(folvo::test::deflate(text))),
                                                   -1, nullptr));
  ASSERT_TRUE(flate);
  ASSERT_EQ(fpFeedReset(flate.get()), 0);
  FPStream stream = {};
  stream.owner = doc;
  stream.topFeed = flate.get();
  EXPECT_EQ(objectsOf(&stream), plain);
}

// Words are taken from a window of decoded bytes in one go, a delimiter
// after one left there for the next token; read through a feed without a
// window (byte by byte, the delimiter pushed back) they give the same
// objects and count the same work, which the run limits are charged.
TEST_F(ScannerTest, WordsReadTheSameWithAndWithoutAWindow) {
  const std::string text =
      "BT /F47 12.62 Tf 1 0 0 1 8.125 560.495 Tm [<0039>20<0048>-260<0016>]TJ\n"
      "T* [(a)-1.5(b)]TJ 1-2 .5-.5 q\tQ 0 g\f0 G\r\n3 w 4\r5 true{x}/N 6\x01" "7 ET";
  std::string hex;
  for (unsigned char c : text) {
    static const char kDigits[] = "0123456789ABCDEF";
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  for (FPReadMode mode : {kReadDocumentFile, kReadPageContent}) {
    doc->workDone = 0;
    const Objects windowed = objects(text, mode);
    const int64_t windowedWork = doc->workDone;
    folvo::FeedPtr bytewise(fpAHxFeedCreate(folvo::test::memFeed(folvo::test::bytesOf(hex + ">")), -1));
    ASSERT_TRUE(bytewise);
    ASSERT_EQ(fpFeedReset(bytewise.get()), 0);
    FPStream stream = {};
    stream.owner = doc;
    stream.topFeed = bytewise.get();
    doc->workDone = 0;
    EXPECT_EQ(objectsOf(&stream, mode), windowed);
    EXPECT_EQ(doc->workDone, windowedWork);
    EXPECT_GT(windowed.size(), 40u);
  }
}

TEST_F(ScannerTest, NameLengthLimit) {
  std::string longest = "/" + std::string(255, 'n');
  Objects found = objects(longest);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], "name:" + longest);

  std::string tooLong = "/" + std::string(256, 'n') + " 5";
  EXPECT_TRUE(objects(tooLong).empty());
  EXPECT_EQ(trvGetError(), kErrSyntax);
  EXPECT_EQ(std::string(trvGetErrorMsg()), "Name too long '" + tooLong.substr(0, 257) + "'");
}

TEST_F(ScannerTest, UnterminatedHexStringFails) {
  EXPECT_EQ(objects("1 <41 42"), Objects{"int:1"});
  EXPECT_EQ(trvGetError(), kErrSyntax);
  EXPECT_STREQ(trvGetErrorMsg(), "Unterminated hex string <...>");
}

// Signatures and scripts exceed the 64 KB a token started with.
TEST_F(ScannerTest, LongStringTokenIsKeptWhole) {
  std::string content(70000, 'x');
  content[0] = 'a';
  content[69999] = 'z';
  Objects found = objects("(" + content + ") 7");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0], "str:" + content);
  EXPECT_EQ(found[1], "int:7");
  std::string hex(140000, 'A');
  found = objects("<" + hex + ">");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].size(), 4u + 70000u);
}

// A segment header of a font file (0x80 and five bytes) is skipped only while
// a font program is read; elsewhere the byte belongs to the token.
TEST_F(ScannerTest, SegmentHeadersSkippedOnlyInFontPrograms) {
  const char bytes[] = "1 \x80\x01\x10\x00\x00\x00 2";
  std::string input(bytes, sizeof bytes - 1);
  EXPECT_EQ(objects(input, kReadFontProgram), (Objects{"int:1", "int:2"}));
  Objects elsewhere = objects(input, kReadPageContent);
  ASSERT_EQ(elsewhere.size(), 3u);
  EXPECT_EQ(elsewhere[0], "int:1");
  EXPECT_EQ(elsewhere[2], "int:2");
  // Inside a word, a name or a hex string it is skipped too, while a
  // literal string keeps the byte.
  const std::string header("\x80\x01\x10\x00\x00\x00", 6);
  EXPECT_EQ(objects("12" + header + "34 /Na" + header + "me <41" + header + "42> (a\x80" "b)", kReadFontProgram),
            (Objects{"int:1234", "name:/Name", "hex:AB", "str:a\x80" "b"}));
}

// The data of a stream starts right after the end of line that follows the
// keyword, so a CR ending a token takes its LF along.
TEST_F(ScannerTest, LineEndAfterTokenIsConsumed) {
  for (const char* input : {"stream\r\ndata", "stream\ndata", "stream\rdata"}) {
    TextFile file(doc, input);
    ASSERT_EQ(fpScanToken(doc, file.feed()), 1);
    EXPECT_STREQ(doc->token, "stream");
    EXPECT_EQ(fpFeedGetc(file.feed()), 'd') << input;
  }
}

TEST_F(ScannerTest, ProcedureDepthFollowsBraces) {
  TextFile file(doc, "{ { } } } }");
  doc->procDepth = 1;
  ASSERT_EQ(fpScanToken(doc, file.feed()), 1);  // '{' while collecting: one deeper
  EXPECT_EQ(doc->procDepth, 2);
  fpScanToken(doc, file.feed());
  EXPECT_EQ(doc->procDepth, 3);
  fpScanToken(doc, file.feed());
  fpScanToken(doc, file.feed());
  EXPECT_EQ(doc->procDepth, 1);
  fpScanToken(doc, file.feed());
  fpScanToken(doc, file.feed());  // a stray '}' leaves the depth at 0
  EXPECT_EQ(doc->procDepth, 0);
  EXPECT_EQ(fpScanToken(doc, file.feed()), 0);
}

}  // namespace
