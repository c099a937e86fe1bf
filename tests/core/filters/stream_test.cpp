// Stream objects read from a file: /Length and its repair, the filter chain
// that /Filter and /DecodeParms describe, and reading and rewinding.
#include "support/encode_helpers.h"
#include "core/filters/stream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/filters/feed.h"
#include "core/filters/filter_params_internal.h"
#include "core/parser/interp.h"
#include "core/parser/interp_stacks.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"
#include "core/objects/repair_notes.h"
#include "core/parser/operators.h"
#include "fax_samples.h"
#include "support/feed_helpers.h"
#include "support/file_io.h"
#include "support/interp_helpers.h"
#include "support/pdf_builder.h"
#include "support/pnm.h"
#include "support/test_paths.h"

using namespace folvo::test;

namespace {

// Three rows of four bytes coded with the PNG filters None, Up and Sub.
const std::string kPngRows("\x00\x01\x02\x03\x04\x02\x01\x01\x01\x01\x01\x05\x01\x01\x01", 15);
const std::string kPlainRows("\x01\x02\x03\x04\x02\x03\x04\x05\x05\x06\x07\x08", 12);

class StreamTest : public InterpTest {
 protected:
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  // Makes `text` the document's file, in place of any earlier one.
  void useFile(const std::string& text) {
    fpFeedFree(doc->fileFeed);
    text_ = text;
    dir_ = scratchDir("streams");
    path_ = (dir_ / "file.pdf").string();
    writeFile(path_, text);
    FPFeed* feed = fpFileFeedCreate(path_.c_str(), 0, -1);
    ASSERT_NE(feed, nullptr);
    fpDocSetFileFeed(doc, feed);
  }
  void useFile(const PdfBuilder& builder) { useFile(builder.build()); }

  long offsetOf(int number) const {
    std::size_t at = text_.find("\n" + std::to_string(number) + " 0 obj");
    return at == std::string::npos ? -1 : static_cast<long>(at + 1);
  }

  FPObj* load(int number) {
    trvClearError();
    return fpDocLoadObjAt(doc, fpObjKeyMake(number, 0), doc->mainChain, offsetOf(number));
  }

  FPStream* loadStream(int number) {
    FPObj* object = load(number);
    EXPECT_NE(object, nullptr) << trvGetErrorMsg();
    if (!object) return nullptr;
    EXPECT_EQ(object->type, kObjFile);
    return object->type == kObjFile ? object->v.stream : nullptr;
  }

  // Everything the stream decodes to, read from a fresh rewind.
  static std::string decoded(FPStream* stream) {
    if (!stream || fpStreamReset(stream) != 0) return "<no reset>";
    std::string out;
    char buffer[7];  // small, so that reads end mid-window
    for (long n; (n = fpStreamRead(stream, buffer, sizeof buffer)) > 0;)
      out.append(buffer, static_cast<std::size_t>(n));
    fpStreamClose(stream);
    return out;
  }

  std::string decodedObject(int number) { return decoded(loadStream(number)); }

  // The kinds of the stream's feeds, top first.
  static std::vector<int> kinds(const FPStream* stream) {
    std::vector<int> out;
    for (FPFeed* feed = stream->topFeed; feed; feed = feed->upstream) out.push_back(feed->kind);
    return out;
  }

  std::string text_;
  std::string path_;
  std::filesystem::path dir_;
};

TEST_F(StreamTest, PlainStreamStartsAfterTheLineEndOfItsKeyword) {
  struct Row {
    const char* lineEnd;
  } rows[] = {{"\n"}, {"\r\n"}, {"\r"}};
  for (const Row& row : rows) {
    const std::string text = std::string("%PDF-1.4\n4 0 obj\n<< /Length 5 /Kind /X >>\nstream") + row.lineEnd +
                             "Hello\nendstream\nendobj\n";
    useFile(text);
    FPStream* stream = loadStream(4);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->dataOffset, static_cast<long>(text.find("Hello")));
    EXPECT_EQ(stream->length, 5);
    EXPECT_EQ(stream->owner, doc);
    EXPECT_EQ(stream->dict->ownKey, fpObjKeyMake(4, 0));
    EXPECT_NE(fpDictGetObj(stream->dict, "Kind", kObjName), nullptr);
    EXPECT_EQ(kinds(stream), std::vector<int>{kFeedFile});
    EXPECT_EQ(decoded(stream), "Hello");
    EXPECT_EQ(decoded(stream), "Hello");  // a rewind reads it again
    EXPECT_EQ(fpOpStackCount(doc), 0);
    EXPECT_EQ(doc->objNumber, 0);
  }
}

// A wrong /Length is replaced by the distance to the end of the first line
// that holds only "endstream"; decoders stop at their own end markers, so the
// bytes of the keyword in the data do no harm.
TEST_F(StreamTest, WrongLengthIsRepairedToTheEndstreamLine) {
  const std::string flate = deflate("compressed content");
  struct Row {
    const char* what;
    std::string dict;
    std::string data;
    std::string content;
  } rows[] = {
      {"hex, one short", "<< /Length 6 /Filter /AHx >>", "414243>", "ABC"},
      {"flate, one short",
       "<< /Length " + std::to_string(flate.size() - 1) + " /Filter /FlateDecode >>", flate,
       "compressed content"},
      {"flate, far too long", "<< /Length 100000 /Filter /Fl >>", flate, "compressed content"},
      {"hex, negative", "<< /Length -3 /Filter /AHx >>", "4142>", "AB"},
      {"plain, zero", "<< /Length 0 >>", "xyz", "xyz\nendstream\n"},
  };
  for (const Row& row : rows) {
    const std::string text = "%PDF-1.4\n3 0 obj\n" + row.dict + "\nstream\n" + row.data + "\nendstream\nendobj\n";
    useFile(text);
    FPStream* stream = loadStream(3);
    ASSERT_NE(stream, nullptr) << row.what;
    long endOfLine = static_cast<long>(text.find("endstream") + 10);
    EXPECT_EQ(stream->length, endOfLine - stream->dataOffset) << row.what;
    EXPECT_EQ(decoded(stream), row.content) << row.what;
  }
}

TEST_F(StreamTest, RightLengthIsKeptWhateverWhiteSpaceFollows) {
  struct Row {
    const char* between;
  } rows[] = {{""}, {"\n"}, {"\r\n"}, {" \t\r\n  "}};
  for (const Row& row : rows) {
    useFile(std::string("%PDF-1.4\n3 0 obj\n<< /Length 4 >>\nstream\nabcd") + row.between + "endstream\nendobj\n");
    FPStream* stream = loadStream(3);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->length, 4);
    EXPECT_EQ(decoded(stream), "abcd");
  }
}

TEST_F(StreamTest, EndstreamAtTheVeryEndOfTheFileIsFound) {
  const std::string text = "%PDF-1.4\n3 0 obj\n<< /Length 1 >>\nstream\nabcd\nendstream";
  useFile(text);
  FPStream* stream = loadStream(3);
  ASSERT_NE(stream, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(stream->dataOffset + stream->length, static_cast<long>(text.size()));
  EXPECT_EQ(decoded(stream), "abcd\nendstream");
}

TEST_F(StreamTest, MissingEndstreamFailsAndKeepsNothing) {
  useFile("%PDF-1.4\n3 0 obj\n<< /Length 3 >>\nstream\nabcdef\nendstreamer\nendobj\n");
  EXPECT_EQ(load(3), nullptr);
  EXPECT_EQ(trvGetError(), kErrSyntax);
  EXPECT_STREQ(trvGetErrorMsg(), "Missing 'endstream' in document");
  EXPECT_EQ(fpDocFindLoadedObj(doc, fpObjKeyMake(3, 0)), -1);
}

// A file cut inside a stream's data: a length that leaves no room for the
// keyword before the end keeps the data the file still holds; one that
// leaves room (the keyword is merely missing) fails as above.
TEST_F(StreamTest, DataCutShortByTheEndOfTheFileIsKept) {
  struct Row {
    const char* what;
    int length;
    const char* data;
    const char* kept;  // null: the load fails
  } rows[] = {
      {"length past the end", 40, "abcdef", "abcdef"},
      {"length to the very end", 6, "abcdef", "abcdef"},
      {"no room for the keyword", 4, "abcdef", "abcd"},
      {"room left for the keyword", 4, "abcdefghijklmnop", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    useFile("%PDF-1.4\n3 0 obj\n<< /Length " + std::to_string(row.length) + " >>\nstream\n" + row.data);
    if (!row.kept) {
      EXPECT_EQ(load(3), nullptr);
      EXPECT_STREQ(trvGetErrorMsg(), "Missing 'endstream' in document");
      continue;
    }
    FPStream* stream = loadStream(3);
    ASSERT_NE(stream, nullptr) << trvGetErrorMsg();
    EXPECT_EQ(decoded(stream), row.kept);
  }
}

// A stream without a /Length, or whose /Length does not read as an
// integer, runs to its endstream, as other readers take it; the repair is
// noted by object.
TEST_F(StreamTest, StreamsWithoutAUsableLengthRunToTheirEndstream) {
  for (const char* dict : {"<< >>", "<< /Length (5) >>", "<< /Length 9 0 R >>"}) {
    SCOPED_TRACE(dict);
    useFile(std::string("%PDF-1.4\n3 0 obj\n") + dict + "\nstream\nabcde\nendstream\nendobj\n");
    const int32_t repairs = fpDocRepairCount(doc);
    FPStream* stream = loadStream(3);
    ASSERT_NE(stream, nullptr) << trvGetErrorMsg();
    // The data runs to the end of the keyword's line, as for any length
    // repaired: content reading ends at the keyword.
    EXPECT_EQ(decoded(stream), "abcde\nendstream\n");
    ASSERT_EQ(fpDocRepairCount(doc), repairs + 1);
    EXPECT_STREQ(fpDocRepairNote(doc, repairs), "Object [3 0]: a stream without a /Length runs to its endstream");
  }
  // Without an endstream to run to, the object does not read.
  useFile("%PDF-1.4\n3 0 obj\n<< >>\nstream\nabcde");
  EXPECT_EQ(load(3), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "Missing 'endstream' in document");
}

TEST_F(StreamTest, IndirectLengthIsTheValueOfItsObject) {
  useFile(PdfBuilder().object(7, "5").object(3, "<< /Length 7 0 R >>\nstream\nHello\nendstream"));
  ASSERT_NE(load(7), nullptr) << trvGetErrorMsg();
  FPStream* stream = loadStream(3);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->length, 5);
  EXPECT_EQ(decoded(stream), "Hello");
}

TEST_F(StreamTest, StreamNeedsADictionary) {
  useFile("%PDF-1.4\n3 0 obj\n42\nstream\nabc\nendstream\nendobj\n");
  EXPECT_EQ(load(3), nullptr);
  EXPECT_EQ(trvGetError(), kErrSyntax);
  EXPECT_STREQ(trvGetErrorMsg(), "Stream requires a dictionary object");
}

TEST_F(StreamTest, FilterArrayTakesEachFiltersOwnParameters) {
  useFile(PdfBuilder().stream(5, "<< /Filter [/AHx /Fl] /DecodeParms [null << /Predictor 12 /Columns 4 >>] >>",
                              asciiHex(deflate(kPngRows))));
  FPStream* stream = loadStream(5);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(kinds(stream), (std::vector<int>{kFeedFlate, kFeedASCIIHex, kFeedFile}));
  EXPECT_EQ(fpObjGetType(fpStreamGetFilter(doc, stream)), kObjArray);
  EXPECT_EQ(fpStreamGetDecodeParms(stream, 0), nullptr);
  FPDict* flateParms = fpStreamGetDecodeParms(stream, 1);
  ASSERT_NE(flateParms, nullptr);
  EXPECT_EQ(fpDictIntOr(flateParms, "Predictor", 0), 12);
  EXPECT_EQ(fpStreamGetDecodeParms(stream, 2), nullptr);
  EXPECT_EQ(decoded(stream), kPlainRows);
}

// Parameters given through references are followed: without them the
// predictor bytes would arrive as data.
TEST_F(StreamTest, DecodeParmsByReferenceAreFollowed) {
  const std::string data = deflate(kPngRows);
  struct Row {
    const char* dict;
  } rows[] = {
      {"<< /Filter /FlateDecode /DecodeParms 8 0 R >>"},
      {"<< /Filter [/FlateDecode] /DecodeParms [8 0 R] >>"},
      {"<< /Filter /FlateDecode /DecodeParms 9 0 R >>"},
  };
  for (const Row& row : rows) {
    useFile(PdfBuilder()
                .object(8, "<< /Predictor 12 /Columns 4 >>")
                .object(9, "[8 0 R]")
                .stream(5, row.dict, data));
    ASSERT_NE(load(8), nullptr) << trvGetErrorMsg();
    ASSERT_NE(load(9), nullptr) << trvGetErrorMsg();
    EXPECT_EQ(decodedObject(5), kPlainRows) << row.dict;
  }
}

// Filter names stored as indirect objects are followed too.
TEST_F(StreamTest, FilterNamesByReferenceAreFollowed) {
  useFile(PdfBuilder().object(8, "/FlateDecode").stream(5, "<< /Filter [/AHx 8 0 R] >>", "789c4b4c4a0600024d0127>"));
  ASSERT_NE(load(8), nullptr) << trvGetErrorMsg();
  EXPECT_EQ(decodedObject(5), "abc");
}

TEST_F(StreamTest, ParametersThatAreNoDictionaryCountAsNone) {
  useFile(PdfBuilder()
              .stream(5, "<< /Filter /Fl /DecodeParms /Predictor >>", deflate("abc"))
              .stream(6, "<< /Filter /Fl /DecodeParms 99 0 R >>", deflate("def")));
  EXPECT_EQ(decodedObject(5), "abc");
  EXPECT_EQ(decodedObject(6), "def");  // a reference to no object is null
}

TEST_F(StreamTest, LongAndShortFilterNames) {
  const std::string lzw("\x80\x0B\x60\x50\x22\x0C\x0C\x85\x01", 9);
  struct Row {
    const char* filter;
    std::string data;
    int kind;
    std::string content;
  } rows[] = {
      {"/ASCIIHexDecode", "414243>", kFeedASCIIHex, "ABC"},
      {"/AHx", "414243>", kFeedASCIIHex, "ABC"},
      {"/ASCII85Decode", "87cURD]i,\"Ebo7~>", kFeedASCII85, "Hello World"},
      {"/A85", "87cURD]i,\"Ebo7~>", kFeedASCII85, "Hello World"},
      {"/LZWDecode", lzw, kFeedLZW, "-----A---B"},
      {"/LZW", lzw, kFeedLZW, "-----A---B"},
      {"/FlateDecode", deflate("flat"), kFeedFlate, "flat"},
      {"/Fl", deflate("flat"), kFeedFlate, "flat"},
      {"/RunLengthDecode", std::string("\x02xyz\xFE!\x80", 7), kFeedRunLength, "xyz!!!"},
      {"/RL", std::string("\x02xyz\xFE!\x80", 7), kFeedRunLength, "xyz!!!"},
      {"[]", "raw", kFeedFile, "raw"},
      {"null", "raw", kFeedFile, "raw"},
      // The security handler deciphers what /Crypt names at the source; in
      // the chain the filter passes the data on.
      {"/Crypt", "raw", kFeedFile, "raw"},
      {"[/Crypt /AHx]", "414243>", kFeedASCIIHex, "ABC"},
  };
  for (const Row& row : rows) {
    useFile(PdfBuilder().stream(5, std::string("<< /Filter ") + row.filter + " >>", row.data));
    FPStream* stream = loadStream(5);
    ASSERT_NE(stream, nullptr) << row.filter;
    EXPECT_EQ(stream->topFeed->kind, row.kind) << row.filter;
    EXPECT_EQ(decoded(stream), row.content) << row.filter;
  }
}

TEST_F(StreamTest, FilterErrors) {
  std::string tooMany = "[";
  for (int i = 0; i <= kMaxStreamFilters; ++i) tooMany += "/AHx ";
  tooMany += "]";
  struct Row {
    std::string filter;
    int code;
    const char* message;
  } rows[] = {
      {"/Decrypt", kErrDoesNotExist, "Unknown filter for stream 'Decrypt'"},
      {"[/AHx /Decrypt]", kErrDoesNotExist, "Unknown filter for stream 'Decrypt'"},
      {"/DCTDecodeX", kErrDoesNotExist, "Unknown filter for stream 'DCTDecodeX'"},
      {"5", kErrTypeCheck, "stream:Filter must be name or array"},
      {"[/AHx (Fl)]", kErrTypeCheck, "stream:Filter elements must be names"},
      {tooMany, kErrOutOfRange, nullptr},
      {"/Fl /DecodeParms << /Predictor 12 /Columns -4 >>", kErrOutOfRange, nullptr},
      {"/CCF /DecodeParms << /Columns 0 >>", kErrOutOfRange, nullptr},
  };
  // The object loads all the same (a save keeps its bytes); reading it
  // decoded fails with the error of its filters.
  for (const Row& row : rows) {
    useFile(PdfBuilder().stream(5, "<< /Filter " + row.filter + " >>", "4142>"));
    FPStream* stream = loadStream(5);
    ASSERT_NE(stream, nullptr) << row.filter;
    trvClearError();
    EXPECT_EQ(fpStreamReset(stream), row.code) << row.filter;
    EXPECT_EQ(trvGetError(), row.code) << row.filter;
    if (row.message) {
      EXPECT_STREQ(trvGetErrorMsg(), row.message) << row.filter;
    }
    char byte;
    EXPECT_EQ(fpStreamRead(stream, &byte, 1), -1) << row.filter;
    EXPECT_EQ(fpStreamSourceFeed(stream)->kind, kFeedFile) << row.filter;
  }
}

// Every fax coding, mixed one- and two-dimensional rows included, decodes
// through the parameters of the stream's dictionary.
TEST_F(StreamTest, FaxParametersComeFromTheDictionary) {
  for (const CodedSample& sample : codedSamples()) {
    const Bitmap image = imageOf(sample);
    for (bool blackIs1 : {false, true}) {
      const std::vector<uint8_t> coded = codedBytes(sample);
      std::string parms = "<< /K " + std::to_string(sample.k) + " /Columns " + std::to_string(image.width) +
                          " /Rows " + std::to_string(image.height) + (blackIs1 ? " /BlackIs1 true" : "") +
                          (sample.endOfLine ? " /EndOfLine true" : "") +
                          (sample.encodedByteAlign ? " /EncodedByteAlign true" : "") + " >>";
      useFile(PdfBuilder().stream(5, "<< /Filter /CCITTFaxDecode /DecodeParms " + parms + " >>",
                                  std::string(coded.begin(), coded.end())));
      std::string expected;
      for (long y = 0; y < image.height; ++y) {
        std::vector<uint8_t> row = expectedRow(image, y, blackIs1);
        expected.append(row.begin(), row.end());
      }
      EXPECT_EQ(decodedObject(5), expected) << sample.file << " BlackIs1 " << blackIs1;
    }
  }
}

std::string codecFixture(const std::string& name) {
  std::vector<uint8_t> bytes = readBytes(fixture("codecs/" + name));
  return std::string(bytes.begin(), bytes.end());
}

// 8-bit samples of a PGM or PPM picture; the bits of a PBM one inverted (the
// JBIG2 feed gives 0 for black).
std::string pictureBytes(const std::string& name) {
  Pnm picture = readPnm(fixture("codecs/" + name));
  std::string out;
  for (uint16_t sample : picture.samples) out += static_cast<char>(sample);
  for (uint8_t bits : picture.bits) out += static_cast<char>(~bits);
  return out;
}

TEST_F(StreamTest, ImageFiltersDecodeToTheirPixels) {
  struct Row {
    const char* filter;
    const char* data;
    const char* picture;
    int kind;
  } rows[] = {
      {"/DCTDecode", "rgb420.jpg", "rgb420.ppm", kFeedDCT},
      {"/DCT", "grey_progressive.jpg", "grey_progressive.pgm", kFeedDCT},
      {"/JPXDecode", "rgb8.jp2", "rgb8.ppm", kFeedJPX},
      {"/JBIG2Decode", "symbol.jb2", "symbol.pbm", kFeedJBIG2},
  };
  for (const Row& row : rows) {
    useFile(PdfBuilder().stream(5, std::string("<< /Filter ") + row.filter + " >>", codecFixture(row.data)));
    FPStream* stream = loadStream(5);
    ASSERT_NE(stream, nullptr) << row.filter;
    EXPECT_EQ(stream->topFeed->kind, row.kind) << row.filter;
    EXPECT_EQ(decoded(stream), pictureBytes(row.picture)) << row.filter;
  }
}

// The global segments come from a stream of their own, decoded first.
TEST_F(StreamTest, Jbig2GlobalsAreReadFromTheirStream) {
  const std::string globals = codecFixture("p32_globals.jb2");
  struct Row {
    const char* what;
    std::string globalsDict;
    std::string globalsData;
  } rows[] = {
      {"plain", "<< >>", globals},
      {"compressed", "<< /Filter /FlateDecode >>", deflate(globals)},
  };
  for (const Row& row : rows) {
    useFile(PdfBuilder()
                .stream(6, row.globalsDict, row.globalsData)
                .stream(5, "<< /Filter /JBIG2Decode /DecodeParms << /JBIG2Globals 6 0 R >> >>",
                        codecFixture("p32.jb2")));
    ASSERT_NE(load(6), nullptr) << trvGetErrorMsg();
    EXPECT_EQ(decodedObject(5), pictureBytes("p32.pbm")) << row.what;
  }
}

TEST_F(StreamTest, Jbig2GlobalsHaveACap) {
  useFile(PdfBuilder()
              .stream(6, "<< /Filter /FlateDecode >>", deflate(std::string(kMaxJBIG2GlobalsBytes + 1, '\0')))
              .stream(5, "<< /Filter /JBIG2Decode /DecodeParms << /JBIG2Globals 6 0 R >> >>", codecFixture("p32.jb2")));
  ASSERT_NE(load(6), nullptr) << trvGetErrorMsg();
  FPStream* stream = loadStream(5);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(fpStreamReset(stream), kErrLimitCheck);
}

TEST_F(StreamTest, InlineImageTakesTheShortKeys) {
  const std::string text = "%PDF-1.4\nBI /F [/AHx /Fl] /DP [null << /Predictor 12 /Columns 4 >>] ID\n" +
                           asciiHex(deflate(kPngRows)) + "\nEI\n";
  useFile(text);
  ASSERT_EQ(run("<< /F [/AHx /Fl] /DP [null << /Predictor 12 /Columns 4 >>] >>"), 0) << trvGetErrorMsg();
  FPObj dict = *fpOpStackPop(doc);
  ASSERT_EQ(dict.type, kObjDict);
  FPStream stream = {};
  stream.owner = doc;
  stream.dict = dict.v.dict;
  stream.isInline = 1;
  stream.dataOffset = static_cast<long>(text.find("ID\n") + 3);
  stream.length = static_cast<long>(text.find("\nEI") - static_cast<std::size_t>(stream.dataOffset));
  ASSERT_EQ(fpStreamOpen(doc, &stream, nullptr), 0) << trvGetErrorMsg();
  EXPECT_EQ(kinds(&stream), (std::vector<int>{kFeedFlate, kFeedASCIIHex, kFeedFile}));
  EXPECT_EQ(stream.topFeed->isInline, 1);
  EXPECT_EQ(decoded(&stream), kPlainRows);

  stream.isInline = 0;  // /F and /DP mean nothing to other streams
  ASSERT_EQ(fpStreamOpen(doc, &stream, nullptr), 0);
  EXPECT_EQ(kinds(&stream), std::vector<int>{kFeedFile});
  fpStreamFreeFeeds(&stream);
}

TEST_F(StreamTest, OpenReadsDataOfAnotherFileAndNeedsAFileFeed) {
  FPStream stream = {};
  stream.owner = doc;
  stream.dict = fpDictCreate(doc);
  stream.length = 3;
  EXPECT_EQ(fpStreamOpen(doc, &stream, nullptr), kErrNoSuchObject);
  EXPECT_STREQ(trvGetErrorMsg(), "doc has no stream");

  useFile("%PDF-1.4\n");
  auto other = dir_ / "other.bin";
  writeFile(other, "0123456789");
  stream.dataOffset = 4;
  ASSERT_EQ(fpStreamOpen(doc, &stream, other.string().c_str()), 0) << trvGetErrorMsg();
  EXPECT_EQ(decoded(&stream), "456");
  ASSERT_EQ(fpStreamOpen(doc, &stream, path_.c_str()), 0);  // the document's own file
  EXPECT_EQ(decoded(&stream), "-1.");
  fpStreamFreeFeeds(&stream);
  EXPECT_EQ(fpStreamReset(&stream), kErrReadFailed);
  EXPECT_EQ(fpStreamRead(&stream, nullptr, 1), -1);
  EXPECT_EQ(fpStreamAddFilter("AHx", &stream, 3, 0), kErrReadFailed);
}

TEST_F(StreamTest, ObjectGetStreamRewindsAndCloseReleases) {
  useFile(PdfBuilder().stream(5, "<< /Filter /AHx >>", "68656C6C6F>"));
  FPObj* object = load(5);
  ASSERT_NE(object, nullptr);
  FPStream* stream = fpObjGetStream(object);
  ASSERT_NE(stream, nullptr);
  char buffer[16];
  EXPECT_EQ(fpStreamRead(stream, buffer, 3), 3);
  fpStreamClose(stream);
  EXPECT_EQ(fpStreamRead(stream, buffer, 3), -1);
  for (FPFeed* feed = stream->topFeed; feed; feed = feed->upstream) EXPECT_EQ(feed->atEnd, 1);
  ASSERT_EQ(fpObjGetStream(object), stream);
  EXPECT_EQ(fpStreamReadBytes(stream, buffer, sizeof buffer), 5);
  EXPECT_EQ(std::string(buffer, 5), "hello");
  fpStreamClose(stream);
}

// Loading a stream object again replaces the first copy, whose feeds go.
TEST_F(StreamTest, ReloadedStreamReleasesTheFirstCopy) {
  useFile(PdfBuilder().stream(5, "<< >>", "abc"));
  FPStream* first = loadStream(5);
  ASSERT_NE(first, nullptr);
  FPStream* second = loadStream(5);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->topFeed, nullptr);
  EXPECT_EQ(decoded(second), "abc");
}

// The keyword ends a stream's data only at its end: before more data it
// fails, and reading can go on after it.
TEST_F(StreamTest, EndstreamEndsTheDataOnlyAtItsEnd) {
  for (FPReadMode mode : {kReadPageContent, kReadCMap, kReadFontProgram, kReadCalculator}) {
    fpOpStackClear(doc);
    EXPECT_EQ(run("4 endstream \r\n ", mode), 0) << mode << ": " << trvGetErrorMsg();
    EXPECT_EQ(stack(), std::vector<std::string>{"4"}) << mode;
  }
  fpOpStackClear(doc);
  folvo::test::TextFile file(doc, "1 2 endstream 3");
  doc->readMode = kReadPageContent;
  EXPECT_EQ(fpInterpRunFile(doc, file.stream()), kErrSyntax);
  EXPECT_STREQ(trvGetErrorMsg(), "'endstream' before the end of the stream's data");
  EXPECT_EQ(stack(), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(fpInterpRunFile(doc, file.stream()), 0);
  EXPECT_EQ(stack(), (std::vector<std::string>{"1", "2", "3"}));
  // The file and its objects know no such keyword: a trailer refuses it, an
  // object passes it over as a stray token.
  EXPECT_EQ(run("4 endstream", kReadDocumentFile), kErrNotInScope);
  fpOpStackClear(doc);
  EXPECT_EQ(run("4 endstream", kReadObject), 0) << trvGetErrorMsg();
  EXPECT_EQ(stack(), std::vector<std::string>{"4"});
  EXPECT_EQ(fpfEndstream(doc), 0);  // no file on the execution stack
}

// A content stream whose length was repaired holds the keyword, which ends
// its reading there.
TEST_F(StreamTest, RepairedContentStreamEndsAtItsKeyword) {
  useFile("%PDF-1.4\n3 0 obj\n<< /Length 2 >>\nstream\n7 8 9\nendstream\nendobj\n");
  FPStream* stream = fpObjGetStream(load(3));
  ASSERT_NE(stream, nullptr) << trvGetErrorMsg();
  doc->readMode = kReadPageContent;
  EXPECT_EQ(fpInterpRunFile(doc, stream), 0) << trvGetErrorMsg();
  EXPECT_EQ(stack(), (std::vector<std::string>{"7", "8", "9"}));
}

}  // namespace
