// Behaviour of each decoding feed on small inputs, its edges and its errors.
#include "core/filters/filters.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <cstdio>
#include <string>

#include "core/base/alloc.h"
#include "core/filters/eexec.h"
#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "support/encode_helpers.h"
#include "support/feed_helpers.h"
#include "support/test_paths.h"

using folvo::FeedPtr;
using namespace folvo::test;

namespace {

// Takes an explicit length because the inputs contain zero bytes, at which a search for the
// terminator would stop.
Bytes bytesOfLiteral(const char* text, size_t n) { return Bytes(text, text + n); }
// The argument must be a literal: sizeof counts its characters plus the terminating zero, which is
// taken off. For a pointer it would give the pointer's size.
#define BYTES(literal) bytesOfLiteral(literal, sizeof(literal) - 1)

// Decodes `input` through the feed `make` builds over a memory feed.
template <class Make>
Bytes decode(const Bytes& input, Make make) {
  // `make` hands the memory feed to the feed it builds, so a single FeedPtr releases both.
  // EXPECT_TRUE does not stop the function, hence the second null check before the reset.
  FeedPtr feed(make(memFeed(input)));
  EXPECT_TRUE(feed);
  if (!feed || fpFeedReset(feed.get()) != 0) return {};
  return readByGetc(feed.get());
}

Bytes deflateBytes(const Bytes& data) { return bytesOf(folvo::test::deflate(std::string(data.begin(), data.end()))); }

// Deterministic text that compresses to several input chunks.
Bytes sampleText(size_t size) {
  Bytes text;
  // A fixed seed gives the same text on each run, so a failing size or cut can be repeated.
  uint32_t seed = 7;
  while (text.size() < size) {
    seed = seed * 1103515245u + 12345u;
    // The upper 12 bits give a number from 0 to 4095 and bit 8 picks the separator. The first seed
    // after 7 is 3429651764, which gives "q3270" and a line feed.
    std::string word = "q" + std::to_string(seed >> 20) + (seed & 0x100 ? "\n" : " ");
    text.insert(text.end(), word.begin(), word.end());
  }
  // The last word usually runs over the wanted size and is cut here.
  text.resize(size);
  return text;
}

TEST(Filters, StartAtUpstreamTellAndOwnIt) {
  FPFeed* source = memFeed(bytesOf("0123456789"));
  // Two bytes are taken before the hex feed exists, so its start must be 2, the upstream's
  // position, and not 0. `source` gets no FeedPtr, as `hex` releases it.
  fpFeedGetc(source);
  fpFeedGetc(source);
  FeedPtr hex(fpAHxFeedCreate(source, -1));
  EXPECT_EQ(hex->start, 2);
  EXPECT_EQ(hex->upstream, source);
}

TEST(ASCIIHex, Decodes) {
  struct Case {
    Bytes input;
    Bytes output;
  };
  // In "4g>" the pair gives 4 * 16 - 1 = 63, which is 0x3F; in "gg" it gives -16 - 1 = -17, which
  // is 0xEF as a byte.
  const Case cases[] = {
      {BYTES("4 1 4 2 >"), {0x41, 0x42}},
      {BYTES("414>"), {0x41, 0x40}},        // an odd last digit is followed by 0
      {BYTES("41 4"), {0x41, 0x40}},        // the end of the data ends it as well
      {BYTES("aBcD\n\r\t0f>"), {0xAB, 0xCD, 0x0F}},
      {BYTES("41>4243"), {0x41}},
      {BYTES(">"), {}},
      {BYTES(""), {}},
      {BYTES("4g>"), {0x3F}},               // a non-digit counts as -1
      {BYTES("gg"), {0xEF}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(decode(c.input, [](FPFeed* s) { return fpAHxFeedCreate(s, -1); }), c.output)
        << std::string(c.input.begin(), c.input.end());
}

// Block reads used to run on past the '>' that ends the data.
TEST(ASCIIHex, BlockReadsStopAtTheEndMarker) {
  for (long block : {1L, 2L, 64L}) {
    // The bytes after '>' are valid hex on purpose: a feed that ran on would deliver 0x42 as well.
    FeedPtr feed(fpAHxFeedCreate(memFeed(bytesOf("41>42 endstream")), -1));
    ASSERT_EQ(fpFeedReset(feed.get()), 0);
    EXPECT_EQ(readByBlocks(feed.get(), block), Bytes{0x41}) << block;
  }
}

// A file feed over `bytes` as stream data is read (a memory feed cannot seek).
class FileSource {
 public:
  explicit FileSource(const Bytes& bytes) : dir_(scratchDir("filter")) {
    path_ = (dir_ / "data").string();
    writeBytes(path_, bytes);
  }
  // Declare the FileSource before the feeds it opens. Locals are destroyed in reverse order, so
  // the feeds then go before their directory is removed.
  ~FileSource() { std::filesystem::remove_all(dir_); }
  // Each call gives a new feed that the caller, or the decoding feed built on it, must release.
  FPFeed* open() { return fpFileFeedCreate(path_.c_str(), 0, -1); }

 private:
  std::filesystem::path dir_;
  std::string path_;
};

TEST(ASCIIHex, LimitTellAndSeek) {
  FileSource file(BYTES("41 42\n43 44 45>\nendstream"));
  // The 4 counts decoded bytes: the feed ends after 0x44, although 45 and the end marker still
  // follow.
  FeedPtr feed(fpAHxFeedCreate(file.open(), 4));
  ASSERT_EQ(fpFeedReset(feed.get()), 0);
  EXPECT_EQ(readByGetc(feed.get()), (Bytes{0x41, 0x42, 0x43, 0x44}));
  EXPECT_EQ(fpFeedEof(feed.get()), 1);
  EXPECT_EQ(fpFeedTell(feed.get()), 4);
  struct Case {
    long offset;
    int origin;
    int next;
  };
  // Each case starts where the one before stopped. After the seek to 2 and one read the position
  // is 3, so -2 leads to byte 1, which is 0x42. SEEK_END counts from the limit: 4 - 1 is byte 3,
  // which is 0x44. A position before the beginning becomes 0, where a file feed would refuse it.
  const Case cases[] = {{2, SEEK_SET, 0x43}, {-2, SEEK_CUR, 0x42}, {-1, SEEK_END, 0x44}, {-9, SEEK_SET, 0x41}};
  for (const Case& c : cases) {
    EXPECT_EQ(fpFeedSeek(feed.get(), c.offset, c.origin), 0);
    EXPECT_EQ(fpFeedGetc(feed.get()), c.next) << c.offset << " " << c.origin;
  }
}

TEST(ASCII85, Decodes) {
  struct Case {
    Bytes input;
    Bytes output;
  };
  // Five characters give four bytes, and a last group of n characters gives n - 1. The 17
  // characters of the greeting are three full groups and two more, so 12 + 1 = 13 bytes. In "!<N?"
  // the digits 0, 27, 45 and 30, filled up with 84, make 0x0102034E, of which 1, 2 and 3 are kept.
  // A 'z' alone stands for four zero bytes.
  const Case cases[] = {
      {BYTES("z~>"), {0, 0, 0, 0}},
      {BYTES("rr~>"), {0xFF}},
      {BYTES("87cURD_*#4DfTZ)+T~>"), bytesOf("Hello, World!")},
      {BYTES("87cU RD_*\n#4DfT\r Z)+T"), bytesOf("Hello, World!")},  // white space anywhere, no marker
      {BYTES("z!<N?~>"), {0, 0, 0, 0, 1, 2, 3}},
      {BYTES("qYU3hrr2~>"), {0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF}},
      {BYTES("!~>"), {}},                                                  // one lone character gives nothing
      {BYTES("~>87cUR"), {}},
      {BYTES(""), {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(decode(c.input, [](FPFeed* s) { return fpA85FeedCreate(s, -1); }), c.output)
        << std::string(c.input.begin(), c.input.end());
}

TEST(ASCII85, LimitFromLengthTellAndSeek) {
  const Bytes input = BYTES("87cURD_*#4DfTZ)+T~>");
  Bytes stored = input;
  stored.insert(stored.end(), {'\n', 'e', 'n', 'd', 's', 't', 'r', 'e', 'a', 'm'});
  FileSource file(stored);
  FeedPtr feed(fpA85FeedCreate(file.open(), static_cast<long>(input.size())));
  // The 19 stored characters include the marker: 19 / 5 is 3 in whole numbers, times 4 is 12. That
  // is one less than the 13 bytes the text decodes to, and the reads below expect all 13, ending
  // at the marker.
  EXPECT_EQ(feed->limit, 12);  // (length / 5) * 4
  ASSERT_EQ(fpFeedReset(feed.get()), 0);
  EXPECT_EQ(readByGetc(feed.get(), 6), bytesOf("Hello,"));
  EXPECT_EQ(fpFeedTell(feed.get()), 6);
  EXPECT_EQ(fpFeedSeek(feed.get(), 0, SEEK_SET), 0);
  EXPECT_EQ(readByGetc(feed.get()), bytesOf("Hello, World!"));
  // Byte 7 is the last of the second group of four, so the feed has to decode that group and skip
  // its first three bytes.
  EXPECT_EQ(fpFeedSeek(feed.get(), 7, SEEK_SET), 0);
  EXPECT_EQ(readByGetc(feed.get()), bytesOf("World!"));
}

TEST(LZW, Decodes) {
  struct Case {
    const char* what;
    Bytes input;
    Bytes output;
  };
  // Codes are 9 bits wide here, 256 clears the table, 257 ends the data and new strings start at
  // 258. The own-use case is 256, 97, 258, 259, 260, 257: each of the middle codes arrives before
  // it is complete and means the previous string plus its first byte, so 1 + 2 + 3 + 4 letters
  // come out. In the case past the next free code, 400 arrives where 258 is due and is treated the
  // same way, giving "a" and "aa".
  const Case cases[] = {
      {"the classic example", BYTES("\x80\x0B\x60\x50\x22\x0C\x0C\x85\x01"), bytesOf("-----A---B")},
      {"a code defined by its own use", BYTES("\x80\x18\x60\x50\x38\x24\x04"), bytesOf("aaaaaaaaaa")},
      {"repeating pairs", BYTES("\x80\x10\x48\x50\x28\x24\x0E\x0D\x01"), bytesOf("ABABABABABAB")},
      {"only clear and end", BYTES("\x80\x40\x40"), {}},
      {"no clear, no end code", BYTES("\x30\x98\x80"), bytesOf("ab")},
      {"clear codes in a row", BYTES("\x80\x40\x0C\x30\x10"), bytesOf("a")},
      {"a clear in the middle", BYTES("\x80\x18\x60\x06\x28\x08"), bytesOf("ab")},
      {"a code past the next free one", BYTES("\x30\xE4\x20\x20"), bytesOf("aaa")},
      {"empty", {}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(decode(c.input, [](FPFeed* s) { return fpLZWFeedCreate(s, nullptr); }), c.output) << c.what;
}

TEST(LZW, BadFirstCodeEndsWithError) {
  trvClearError();
  // The codes are 256, 300 and 257. Right after a clear there is no previous string from which 300
  // could be built, so this is an error and not the own-use case.
  EXPECT_EQ(decode(BYTES("\x80\x4B\x20\x20"), [](FPFeed* s) { return fpLZWFeedCreate(s, nullptr); }), Bytes{});
  EXPECT_EQ(trvGetError(), kErrUnexpectedFormat);
}

TEST(LZW, DataThatIsNotLzwEndsCleanly) {
  // zlib data labelled LZW in a real file: its codes soon run past the table.
  const Bytes raw = readBytes(fixture("filters/lzw-bad-data.raw"));
  FeedPtr feed(fpLZWFeedCreate(memFeed(raw), nullptr));
  ASSERT_EQ(fpFeedReset(feed.get()), 0);
  // The cap ends the loop even if the decoder never reports an end.
  const Bytes got = readByBlocks(feed.get(), 64, 1 << 20);
  // A string in a 12-bit table is shorter than 4096 bytes and a code takes more than one byte of
  // input, so output beyond this bound would mean codes were made up without reading input.
  EXPECT_LT(got.size(), raw.size() * 4096);
  // An ASSERT, because the two lines after it index into the result.
  ASSERT_GE(got.size(), 2u);
  EXPECT_EQ(got[0], 0xF1);  // as far as qpdf goes before it gives up
  EXPECT_EQ(got[1], 0x71);
  EXPECT_EQ(fpFeedGetc(feed.get()), -1);
}

TEST(LZW, TellCountsDecodedBytesAndSeekIsIgnored) {
  FeedPtr feed(fpLZWFeedCreate(memFeed(BYTES("\x80\x0B\x60\x50\x22\x0C\x0C\x85\x01")), nullptr));
  EXPECT_EQ(feed->limit, 0);
  ASSERT_EQ(fpFeedReset(feed.get()), 0);
  EXPECT_EQ(readByGetc(feed.get(), 3), bytesOf("---"));
  EXPECT_EQ(fpFeedTell(feed.get()), 3);
  // A return of 1 marks a seek that was not carried out. The position stays at 3, so the next read
  // goes on with "--A---B".
  EXPECT_EQ(fpFeedSeek(feed.get(), 0, SEEK_SET), 1);
  EXPECT_EQ(readByGetc(feed.get()), bytesOf("--A---B"));
  EXPECT_EQ(fpFeedRead(feed.get(), nullptr, 1), -1);
}

TEST(RunLength, Decodes) {
  struct Case {
    const char* what;
    Bytes input;
    Bytes output;
  };
  // A length byte n below 128 is followed by n + 1 literal bytes, one above 128 repeats the next
  // byte 257 - n times, and 128 ends the data. So 0xFE gives 3 copies and 0x81 gives 128. The
  // literals are split after some escapes because a letter such as 'a' would otherwise be read as
  // another hex digit.
  const Case cases[] = {
      {"literal and repeat", BYTES("\x02" "abc" "\xFE" "x" "\x80"), bytesOf("abcxxx")},
      {"one-byte literal", BYTES("\x00q\x80"), bytesOf("q")},
      {"longest repeat", BYTES("\x81z\x80"), Bytes(128, 'z')},
      {"longest literal", [] {
         // 0x7F is 127, the largest literal length byte, so 128 bytes follow.
         Bytes b{0x7F};
         for (int k = 0; k < 128; ++k) b.push_back(static_cast<uint8_t>(k));
         return b;
       }(),
       [] {
         Bytes b;
         for (int k = 0; k < 128; ++k) b.push_back(static_cast<uint8_t>(k));
         return b;
       }()},
      {"no end marker", BYTES("\x01" "ab"), bytesOf("ab")},
      {"literal cut short", BYTES("\x05" "ab"), bytesOf("ab")},
      {"repeat without its byte", BYTES("\xFF"), {}},
      {"data after the end marker", BYTES("\x00" "a\x80\x00" "b"), bytesOf("a")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(decode(c.input, [](FPFeed* s) { return fpRLFeedCreate(s, -1); }), c.output) << c.what;
}

TEST(RunLength, TellCountsUpstreamBytesAndNothingPastTheEnd) {
  FPFeed* source = memFeed(BYTES("\x02" "abc" "\xFD" "x" "\x80" "EI"));
  FeedPtr feed(fpRLFeedCreate(source, 9));
  ASSERT_EQ(fpFeedReset(feed.get()), 0);
  EXPECT_EQ(fpFeedGetc(feed.get()), 'a');
  // One byte was delivered, but the whole literal run has been taken from upstream: its length
  // byte and three letters make 4. At the end the repeat pair and the marker bring it to 7 of the
  // 9 bytes.
  EXPECT_EQ(fpFeedTell(feed.get()), 4);
  EXPECT_EQ(readByGetc(feed.get()), bytesOf("bcxxxx"));
  EXPECT_EQ(fpFeedTell(feed.get()), 7);
  // The bytes after the end marker stay for whoever reads on (an inline
  // image's "EI").
  EXPECT_EQ(fpFeedGetc(source), 'E');
}

// PNG row filters applied to `rows` of `rowBytes` with `bpp`, row k with
// filter types[k]: what a PNG encoder writes.
Bytes pngEncode(const Bytes& rows, long rowBytes, int bpp, const std::vector<int>& types) {
  Bytes out;
  // `rows` must hold whole rows, and `types` needs an entry from 0 to 4 for each of them, since
  // neither is checked.
  for (size_t r = 0; r * rowBytes < rows.size(); ++r) {
    const uint8_t* cur = &rows[r * rowBytes];
    const uint8_t* up = r ? &rows[(r - 1) * rowBytes] : nullptr;
    int type = types[r];
    out.push_back(static_cast<uint8_t>(type));
    for (long k = 0; k < rowBytes; ++k) {
      // The neighbours are the byte one pixel to the left, the one above and the one above left,
      // with 0 where there is none. They come from the original rows and not from the filtered
      // output, because a decoder has restored those bytes by the time it needs them.
      int a = k >= bpp ? cur[k - bpp] : 0, b = up ? up[k] : 0, c = up && k >= bpp ? up[k - bpp] : 0;
      int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
      // Picks the neighbour nearest to a + b - c, with ties going to a, then b. For a = 10, b =
      // 20, c = 12 the target is 18, the distances are 8, 2 and 6, and b is chosen.
      int paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      int predicted[] = {0, a, b, (a + b) / 2, paeth};
      // The cast wraps the difference modulo 256, and the decoder's addition undoes it.
      out.push_back(static_cast<uint8_t>(cur[k] - predicted[type]));
    }
  }
  return out;
}

Bytes flateDecode(const Bytes& compressed, FPPredictorParams params) {
  // `params` can be captured by reference, because decode calls the lambda before it returns.
  return decode(compressed, [&](FPFeed* s) { return fpFlateFeedCreateWithParams(s, -1, &params); });
}

TEST(Flate, PngRowsEachWithItsOwnFilter) {
  // Predictor 12, Columns 3, one row per filter type 0 to 4, twice.
  Bytes image;
  for (int k = 0; k < 30; ++k) image.push_back(static_cast<uint8_t>(k * k * 7 + 3 * k + 200));
  // The types run up and then down, so that filters meet in different orders from one row to the
  // next. The first row uses type 0, so this image does not test a missing row above; the wide one
  // does with other filters.
  const std::vector<int> types = {0, 1, 2, 3, 4, 4, 3, 2, 1, 0};
  EXPECT_EQ(flateDecode(deflateBytes(pngEncode(image, 3, 1, types)), {12, 1, 8, 3, 0}), image);
  // Two components of 16 bits: four bytes per pixel.
  Bytes wide;
  // 128 bytes make 8 rows of 16: 4 columns of 2 components with 2 bytes each. The first row has
  // type 1, whose first pixel has no left neighbour.
  for (int k = 0; k < 8 * 16; ++k) wide.push_back(static_cast<uint8_t>(k * 37 + (k >> 3)));
  const std::vector<int> types16 = {1, 2, 3, 4, 0, 4, 3, 2};
  EXPECT_EQ(flateDecode(deflateBytes(pngEncode(wide, 16, 4, types16)), {15, 2, 16, 4, 0}), wide);
}

TEST(Flate, PngUnknownFilterTypeAndShortLastRow) {
  // Filter type 7 is not one: the row is left as it is, its first byte 0.
  Bytes rows = {7, 9, 8, 7, 1, 1, 1, 1, 2, 5};
  // The second row, type 1, adds the left byte and turns 1, 1, 1 into 1, 2, 3. The last row, type
  // 2, has only one byte and still comes out, as 5 plus the 1 above it.
  EXPECT_EQ(flateDecode(deflateBytes(rows), {10, 1, 8, 3, 0}), (Bytes{0, 8, 7, 1, 2, 3, 6}));
}

TEST(Flate, TiffPredictorRestoresRgbDifferences) {
  Bytes diffs = {10, 20, 30, 1, 1, 1, 2, 2, 2, 250, 0, 0, 10, 20, 30};
  // Each component adds the same component of the pixel before, modulo 256. The fourth red value
  // is 13 + 250 = 263, which becomes 7, and the fifth continues from there with 7 + 10 = 17.
  EXPECT_EQ(flateDecode(deflateBytes(diffs), {2, 3, 8, 5, 0}), (Bytes{10, 20, 30, 11, 21, 31, 13, 23, 33, 7, 23, 33, 17, 43, 63}));
}

TEST(Flate, OtherPredictorsGiveRowsWithTheirFirstByteCleared) {
  Bytes rows = {5, 6, 7, 8, 9, 10};
  // Rows carry no filter byte here: with 3 columns the six bytes are two full rows, and only 5 and
  // 8 become 0.
  EXPECT_EQ(flateDecode(deflateBytes(rows), {3, 1, 8, 3, 0}), (Bytes{0, 6, 7, 0, 9, 10}));
  EXPECT_EQ(flateDecode(deflateBytes(rows), {1, -5, 0, 0, 0}), rows);  // no predictor: the rest is not read
}

TEST(Flate, RefusesPredictorRowsBeyondReason) {
  // Covers zero, negative and too large values one at a time, then products that overflow int. 4
  // components of 16 bits in 1 << 22 columns fit in an int as bits, but make a row of 32 MiB.
  const FPPredictorParams bad[] = {{2, 0, 8, 1, 0},     {2, 1, 0, 1, 0},         {2, 1, 8, 0, 0},
                                   {12, 1, 17, 1, 0},   {12, -3, 8, 10, 0},      {15, INT_MAX, 16, INT_MAX, 0},
                                   {12, 4, 16, 1 << 22, 0}, {2, 1, 8, INT_MIN, 0}};
  for (const FPPredictorParams& p : bad) {
    // A refused constructor does not take over its upstream, so the FeedPtr keeps `source` and
    // both constructors can be tried on it.
    FeedPtr source(memFeed({}));
    trvClearError();
    EXPECT_EQ(fpFlateFeedCreateWithParams(source.get(), -1, &p), nullptr) << p.colors << " " << p.columns;
    EXPECT_EQ(trvGetError(), kErrOutOfRange);
    EXPECT_EQ(fpLZWFeedCreate(source.get(), &p), nullptr);
  }
}

TEST(Flate, LargeOutputAcrossChunks) {
  const Bytes text = sampleText(300000);
  const Bytes compressed = deflateBytes(text);
  EXPECT_EQ(decode(compressed, [](FPFeed* s) { return fpFlateFeedCreateWithParams(s, -1, nullptr); }), text);
}

TEST(Flate, TruncatedDataDeliversWhatInflatedThenEndsWithError) {
  const Bytes text = sampleText(100000);
  const Bytes compressed = deflateBytes(text);
  // A zlib stream ends in a checksum of four bytes. The last two cuts therefore lose none of the
  // text, but the missing checksum must still raise the error.
  for (size_t cut : {size_t{1}, size_t{10}, compressed.size() / 2, compressed.size() - 4, compressed.size() - 1}) {
    Bytes input(compressed.begin(), compressed.begin() + cut);
    FeedPtr feed(fpFlateFeedCreateWithParams(memFeed(input), -1, nullptr));
    ASSERT_EQ(fpFeedReset(feed.get()), 0);
    // Cleared after the reset, so that the error checked below comes from the reads.
    trvClearError();
    Bytes got = readByBlocks(feed.get(), 4096);
    EXPECT_EQ(fpFeedGetc(feed.get()), -1) << cut;
    EXPECT_EQ(fpFeedEof(feed.get()), 1) << cut;
    EXPECT_EQ(trvGetError(), kErrSystem) << cut;
    EXPECT_NE(std::string(trvGetErrorMsg()).find("ZLib Inflate: "), std::string::npos);
    ASSERT_LE(got.size(), text.size());
    // What was delivered before the error must be an exact beginning of the text, with no filler
    // behind it.
    EXPECT_TRUE(std::equal(got.begin(), got.end(), text.begin())) << cut;
  }
}

TEST(Flate, EmptyDataIsAnEmptyStream) {
  trvClearError();
  EXPECT_EQ(decode(Bytes{}, [](FPFeed* s) { return fpFlateFeedCreateWithParams(s, -1, nullptr); }), Bytes{});
  // No input at all is not an error, in contrast to the cut after one byte above.
  EXPECT_EQ(trvGetError(), 0);
}

TEST(Flate, CorruptDataEndsWithError) {
  const Bytes text = sampleText(50000);
  Bytes compressed = deflateBytes(text);
  // XOR with a nonzero value changes the byte whatever it was, so the damage is certain. It sits
  // in the middle, so the data starts out valid.
  compressed[compressed.size() / 2] ^= 0x55;
  compressed[compressed.size() / 2 + 1] ^= 0xAA;
  trvClearError();
  Bytes got = decode(compressed, [](FPFeed* s) { return fpFlateFeedCreateWithParams(s, -1, nullptr); });
  EXPECT_LT(got.size(), text.size() + 1);
  EXPECT_EQ(trvGetError(), kErrSystem);

  trvClearError();
  // The low four bits of the first zlib byte must be 8; 'n' is 0x6E and has 14 there, so the
  // header is rejected before any output.
  EXPECT_EQ(decode(bytesOf("not zlib at all"), [](FPFeed* s) { return fpFlateFeedCreateWithParams(s, -1, nullptr); }),
            Bytes{});
  EXPECT_EQ(trvGetError(), kErrSystem);
}

TEST(Flate, InlineImageReadsNoBytePastItsData) {
  const Bytes image = sampleText(5000);
  Bytes input = deflateBytes(image);
  const long compressedSize = static_cast<long>(input.size());
  input.insert(input.end(), {'\n', 'E', 'I'});
  FPFeed* source = memFeed(input);
  FeedPtr feed(fpFlateFeedCreateWithParams(source, compressedSize, nullptr));
  // Set before the reset, so that it holds from the first byte read. The decoder must then leave
  // the upstream exactly behind the compressed data, where a content parser goes on with "EI".
  fpFeedSetInline(feed.get(), 1);
  ASSERT_EQ(fpFeedReset(feed.get()), 0);
  EXPECT_EQ(readByBlocks(feed.get(), 100), image);
  EXPECT_EQ(fpFeedTell(source), compressedSize);
  EXPECT_EQ(fpFeedGetc(source), '\n');
}

TEST(Flate, NothingBeforeResetTellZeroSeekIgnored) {
  const Bytes text = sampleText(100);
  FeedPtr feed(fpFlateFeedCreateWithParams(memFeed(deflateBytes(text)), -1, nullptr));
  EXPECT_EQ(fpFeedGetc(feed.get()), -1);
  EXPECT_EQ(fpFeedEof(feed.get()), 1);
  ASSERT_EQ(fpFeedReset(feed.get()), 0);
  EXPECT_EQ(fpFeedGetc(feed.get()), text[0]);
  // Tell stays at 0 although a byte has been read: this feed does not count its output, unlike the
  // LZW feed.
  EXPECT_EQ(fpFeedTell(feed.get()), 0);
  EXPECT_EQ(fpFeedSeek(feed.get(), 0, SEEK_SET), 1);
  EXPECT_EQ(fpFeedGetc(feed.get()), text[1]);
}

TEST(Flate, ResetWithoutMemoryFailsAndLeavesTheFeedEmpty) {
  FeedPtr feed(fpFlateFeedCreateWithParams(memFeed(deflateBytes(sampleText(100))), -1, nullptr));
  // A limit of 0 makes the next allocation fail and -1 lifts the limit. It is lifted before the
  // checks, so that they run with memory available.
  trvSetAllocationLimit(0);
  int code = fpFeedReset(feed.get());
  trvSetAllocationLimit(-1);
  EXPECT_EQ(code, kErrOutOfMemory);
  EXPECT_STREQ(trvGetErrorMsg(), "Flate in/out buff");
  EXPECT_EQ(fpFeedGetc(feed.get()), -1);
  EXPECT_EQ(fpFeedRead(feed.get(), nullptr, 10), -1);
  // With predictor rows, the row buffers may fail too.
  FPPredictorParams params{12, 1, 8, 3, 0};
  FeedPtr rows(fpFlateFeedCreateWithParams(memFeed(deflateBytes(Bytes{0, 1, 2, 3})), -1, &params));
  // Allows one more allocation on each pass, so that the failure moves on through the allocations
  // of a reset until one succeeds. Each failed pass must leave the feed empty.
  for (long allowed = 0; allowed < 8; ++allowed) {
    trvSetAllocationLimit(allowed);
    code = fpFeedReset(rows.get());
    trvSetAllocationLimit(-1);
    if (code == 0) break;
    EXPECT_TRUE(code == kErrOutOfMemory || code == kErrSystem) << allowed << " " << code;
    EXPECT_EQ(fpFeedGetc(rows.get()), -1);
  }
  // The same feed must work fully after all those failed resets, so nothing half built may be left
  // in it.
  ASSERT_EQ(fpFeedReset(rows.get()), 0);
  EXPECT_EQ(readByGetc(rows.get()), (Bytes{1, 2, 3}));
}

TEST(Constructors, FailWithoutMemoryAndLeaveTheUpstream) {
  struct Case {
    const char* tag;
    FPFeed* (*make)(FPFeed*);
  };
  // The tag is the exact message set when the feed's first allocation fails, so its spelling has
  // to match.
  const Case cases[] = {
      {"ASCIIHex feed", [](FPFeed* s) { return fpAHxFeedCreate(s, -1); }},
      {"ASCI85 feed", [](FPFeed* s) { return fpA85FeedCreate(s, -1); }},
      {"LZW Feed", [](FPFeed* s) { return fpLZWFeedCreate(s, nullptr); }},
      {"Flate Feed", [](FPFeed* s) { return fpFlateFeedCreateWithParams(s, -1, nullptr); }},
      {"Rle feed", [](FPFeed* s) { return fpRLFeedCreate(s, -1); }},
      {"Random eexec bytes", [](FPFeed* s) { return fpEExecFeedCreate(s, nullptr, 0, -1); }},
      {"Blank feed", [](FPFeed* s) { return fpBlankFeedCreate(kFeedJPX, s, 10, kErrOpenFailed); }},
  };
  for (const Case& c : cases) {
    FeedPtr source(memFeed(bytesOf("x")));
    trvSetAllocationLimit(0);
    FPFeed* feed = c.make(source.get());
    // Lifted before the checks, as a failure left in force would reach the next case too.
    trvSetAllocationLimit(-1);
    EXPECT_EQ(feed, nullptr) << c.tag;
    EXPECT_EQ(trvGetError(), kErrOutOfMemory) << c.tag;
    EXPECT_STREQ(trvGetErrorMsg(), c.tag);
    EXPECT_EQ(fpFeedGetc(source.get()), 'x') << c.tag;  // still the caller's, still usable
  }
  FeedPtr source(memFeed(bytesOf("x")));
  // One allocation is let through, so the eexec feed gets its random bytes and fails on the feed
  // itself. The different message proves which step failed.
  trvSetAllocationLimit(1);
  EXPECT_EQ(fpEExecFeedCreate(source.get(), nullptr, 0, -1), nullptr);
  trvSetAllocationLimit(-1);
  EXPECT_STREQ(trvGetErrorMsg(), "EExec feed");
}

// The eexec cipher run forwards, as a font writer does.
Bytes eexecCipher(const Bytes& plain) {
  uint16_t r = kEExecKey;
  Bytes out;
  for (uint8_t p : plain) {
    auto c = static_cast<uint8_t>(p ^ (r >> 8));
    // The enciphered byte feeds the next key, which wraps to 16 bits. The unsigned constants
    // matter: (255 + 65535) * 52845 is 3476672550, too large for a signed 32-bit int but not for
    // an unsigned one.
    r = static_cast<uint16_t>((c + r) * 52845u + 22719u);
    out.push_back(c);
  }
  return out;
}

TEST(EExec, DecryptsAfterTheBytesReadBefore) {
  // The literal is split before "dup" because 'd' is a hex digit and would be taken into the
  // escape.
  const Bytes plain = bytesOf("\x11\x22\x33\x44" "dup /Private 8 dict dup begin /RD{string currentfile exch readstring pop}executeonly def");
  const Bytes cipher = eexecCipher(plain);
  // The loader has read the first four bytes itself (to tell binary from hex).
  FeedPtr feed(fpEExecFeedCreate(memFeed(Bytes(cipher.begin() + 4, cipher.end())), cipher.data(), 4, -1));
  const Bytes expected(plain.begin() + 4, plain.end());
  EXPECT_EQ(readByGetc(feed.get()), expected);  // works from creation on
  EXPECT_EQ(fpFeedTell(feed.get()), static_cast<long>(expected.size()));
  ASSERT_EQ(fpFeedReset(feed.get()), 0);
  EXPECT_EQ(readByBlocks(feed.get(), 11), expected);  // and identically after a reset
  EXPECT_EQ(fpFeedSeek(feed.get(), 0, SEEK_SET), 1);
}

// A section longer than the feed's blocks reads the same however it is
// taken (bytes, blocks of odd sizes, a mix), and the upstream is read no
// further than the limit.
TEST(EExec, LongSectionsReadTheSameAcrossBlocks) {
  Bytes plain;
  for (int k = 0; k < 30000; ++k) plain.push_back(static_cast<uint8_t>((k * 131 + k / 7) & 0xFF));
  Bytes cipher = eexecCipher(plain);
  // A marker just behind the limit. Reading it from the upstream afterwards proves that the feed
  // stopped at exactly 30000 bytes.
  cipher.push_back('Z');
  constexpr long kLimit = 30000;
  FeedPtr feed(fpEExecFeedCreate(memFeed(cipher), nullptr, 0, kLimit));
  EXPECT_EQ(readByGetc(feed.get()), plain);
  EXPECT_EQ(fpFeedTell(feed.get()), kLimit);
  EXPECT_EQ(fpFeedGetc(feed->upstream), 'Z');
  for (long block : {1L, 997L, 8192L, 20000L}) {
    ASSERT_EQ(fpFeedReset(feed.get()), 0);
    EXPECT_EQ(readByBlocks(feed.get(), block), plain) << block;
  }
  ASSERT_EQ(fpFeedReset(feed.get()), 0);
  Bytes mixed;
  for (int k = 0; k < 5000; ++k) mixed.push_back(static_cast<uint8_t>(fpFeedGetc(feed.get())));
  EXPECT_EQ(fpFeedTell(feed.get()), 5000);
  // 25000 bytes remain, which makes two blocks of 12345 and a short one of 310.
  const Bytes rest = readByBlocks(feed.get(), 12345);
  mixed.insert(mixed.end(), rest.begin(), rest.end());
  EXPECT_EQ(mixed, plain);
}

TEST(EExec, StopsAtItsLimit) {
  const Bytes plain = sampleText(64);
  FeedPtr feed(fpEExecFeedCreate(memFeed(eexecCipher(plain)), nullptr, 0, 10));
  ASSERT_EQ(fpFeedReset(feed.get()), 0);
  EXPECT_EQ(readByGetc(feed.get()), Bytes(plain.begin(), plain.begin() + 10));
  EXPECT_EQ(fpFeedEof(feed.get()), 1);
}

TEST(EExec, CharStringKey) {
  // A charstring enciphered from key 4330 comes back with the same key.
  Bytes plain = {1, 2, 3, 200, 14};
  uint16_t encryptKey = kCharStringKey, decryptKey = kCharStringKey;
  for (uint8_t p : plain) {
    // With the key 4330 the first byte is 1 ^ (4330 >> 8) = 1 ^ 16 = 17, and the next key is (17 +
    // 4330) * 52845 + 22719 modulo 65536 = 36254. Deciphering computes the key from the same
    // cipher byte, so both keys must stay equal.
    auto c = static_cast<uint8_t>(p ^ (encryptKey >> 8));
    encryptKey = static_cast<uint16_t>((c + encryptKey) * 52845u + 22719u);
    EXPECT_EQ(eexecDecryptByte(&decryptKey, c), p);
  }
  EXPECT_EQ(encryptKey, decryptKey);
}

TEST(BlankFeed, GivesWhiteOfTheExpectedSizeThenEndsWithError) {
  FeedPtr feed(fpBlankFeedCreate(kFeedJPX, memFeed({}), 10000, kErrOpenFailed));
  EXPECT_EQ(feed->kind, kFeedJPX);
  ASSERT_EQ(fpFeedReset(feed.get()), 0);
  // The reset has already succeeded, so the error found later must have been raised on reaching
  // the end.
  trvClearError();
  // Three full blocks and one of 1000 make up the 10000 bytes.
  EXPECT_EQ(readByBlocks(feed.get(), 3000), Bytes(10000, 0xFF));
  EXPECT_EQ(fpFeedGetc(feed.get()), -1);
  EXPECT_EQ(fpFeedEof(feed.get()), 1);
  EXPECT_EQ(trvGetError(), kErrOpenFailed);
  ASSERT_EQ(fpFeedReset(feed.get()), 0);
  EXPECT_EQ(readByGetc(feed.get()).size(), 10000u);
  // A blank feed can do without an upstream, and a negative size gives no bytes.
  FeedPtr empty(fpBlankFeedCreate(kFeedJBIG2, nullptr, -5, kErrInvalidImage));
  EXPECT_EQ(fpFeedGetc(empty.get()), -1);
}

}  // namespace
