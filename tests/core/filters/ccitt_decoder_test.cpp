/*
 * Checks the fax decoder and its code tables against committed images, bit strings written by
 * hand, and cut, altered or random data. A test typically builds parameters with faxParams or
 * paramsOf, runs decodeAll, and compares the Decoded record with rows derived from the image. The
 * bytes go in through nextFaxByte, so the source position tells how far the decoder has read. The
 * error status and the allocation limit live outside the decoder, so they are cleared or lifted
 * around the calls that depend on them.
 */
#include "core/filters/ccitt_decoder.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/base/alloc.h"
#include "core/filters/ccitt_codes_internal.h"
#include "core/base/error_status.h"
#include "fax_samples.h"

namespace {

using folvo::test::Bitmap;
using folvo::test::bitBytes;
using folvo::test::CodedSample;
using folvo::test::codedSamples;
using folvo::test::expectedRow;
using folvo::test::FaxSource;
using folvo::test::imageOf;
using folvo::test::nextFaxByte;
using folvo::test::paramsOf;
using folvo::test::codedBytes;

using Rows = std::vector<std::vector<uint8_t>>;

// What one run of decodeAll saw. Only rows for which the decoder returned 1 are kept, so a row
// that fails halfway is not among them.
struct Decoded {
  Rows rows;
  // 0 is the end of the data and -1 an error; a 1 left here means that decodeAll gave up at its
  // row bound.
  int result = 1;       // of the last fpFaxDecodeRow call
  int error = 0;        // the error status afterwards
  std::string message;
  // Bytes handed out by the source, which includes a last byte of which only some bits were used.
  std::size_t consumed = 0;
  // Entry i is the source position just after row i, which lets a test tell the rows that were
  // finished before a given byte was read.
  std::vector<std::size_t> consumedAfterRow;
};

// Decodes until the decoder returns something other than 1 or the row bound is passed. For 2 bytes
// the bound is 17, so the loop stops after 18 rows at the latest and a decoder that never ends
// shows as result 1 instead of a hang.
Decoded decodeAll(const FPFaxParams& params, std::vector<uint8_t> bytes) {
  FaxSource source{std::move(bytes)};
  FPFaxDecoder decoder;
  // An error left by an earlier run would otherwise be reported as this one's.
  trvClearError();
  EXPECT_EQ(fpFaxDecoderInit(&decoder, &params, nextFaxByte, &source), 0);
  Decoded out;
  std::vector<uint8_t> row(fpFaxRowBytes(&params));
  // Every row uses at least one bit, so more rows than bits is a runaway.
  const std::size_t bound = source.bytes.size() * 8 + 1;
  // The size test comes first, so once the bound is passed no further row is decoded and result
  // keeps its last value, 1.
  while (out.rows.size() <= bound && (out.result = fpFaxDecodeRow(&decoder, row.data())) == 1) {
    out.rows.push_back(row);
    out.consumedAfterRow.push_back(source.pos);
  }
  // The status and message are copied before the release, so they describe the decoding alone.
  out.error = trvGetError();
  out.message = trvGetErrorMsg();
  out.consumed = source.pos;
  fpFaxDecoderRelease(&decoder);
  return out;
}

// Fields not named here keep the values of fpFaxParamsInit; tests that need rows, endOfBlock or
// blackIs1 set them afterwards.
FPFaxParams faxParams(long k, long columns, bool endOfLine = false, bool encodedByteAlign = false) {
  FPFaxParams params;
  fpFaxParamsInit(&params);
  params.k = k;
  params.columns = columns;
  params.endOfLine = endOfLine;
  params.encodedByteAlign = encodedByteAlign;
  return params;
}

// The first `count` rows of the image, as the decoder must give them.
Rows imageRows(const Bitmap& image, long count, bool blackIs1 = false) {
  // A count of 0 gives an empty list, which is what a run that failed in its first row is compared
  // with.
  Rows rows;
  for (long y = 0; y < count; ++y) rows.push_back(expectedRow(image, y, blackIs1));
  return rows;
}

TEST(FaxCodes, RunTablesAreCompletePrefixCodes) {
  // Each code fills the 2^(13 - length) patterns that begin with it, so an
  // overlap or a gap shows in the counts; only patterns beginning with eight
  // zeros (end-of-line and mode-entry codes) stay empty.
  for (int black = 0; black < 2; ++black) {
    std::map<int, int> patterns;
    std::map<int, int> lengths;
    int empty = 0;
    for (uint32_t bits = 0; bits < 1u << kFaxRunCodeBits; ++bits) {
      FaxRunCode code = faxRunCode(black, bits);
      if (code.length == 0) {
        // The window has 13 bits, so a shift by 5 leaves the first eight; all of them must be zero
        // where no code matches, which makes 2^5 = 32 empty patterns.
        EXPECT_EQ(bits >> 5, 0u) << black << " " << bits;
        ++empty;
        continue;
      }
      ++patterns[code.run];
      // emplace keeps the length first seen for a run, so a second code of another length for the
      // same run fails here.
      EXPECT_EQ(lengths.emplace(code.run, code.length).first->second, code.length) << black << " " << code.run;
    }
    EXPECT_EQ(empty, 32) << black;
    // 64 terminating codes and 2560 / 64 = 40 make-up codes.
    EXPECT_EQ(patterns.size(), 64u + 40u) << black;  // 0..63, 64..2560 by 64
    for (auto [run, count] : patterns) {
      EXPECT_TRUE(run < 64 || run % 64 == 0) << run;
      // For example, black run 2 has the code 11, so it must fill 2^(13 - 2) = 2048 patterns.
      EXPECT_EQ(count, 1 << (kFaxRunCodeBits - lengths[run])) << black << " " << run;
    }
  }
}

// Of the 128 patterns of seven bits only 0000000 has no mode. A short code is looked up with its
// bits at the top of the window, so the single bit 1 is 0x40, and a negative offset means a change
// to the left.
TEST(FaxCodes, ModeTableCoversAllButSevenZeros) {
  int covered = 0;
  for (uint32_t bits = 0; bits < 1u << kFaxModeCodeBits; ++bits) covered += faxModeCode(bits).length > 0;
  EXPECT_EQ(covered, 127);
  EXPECT_EQ(faxModeCode(0x40).mode, kFaxModeVertical);  // 1......
  EXPECT_EQ(faxModeCode(0x40).offset, 0);
  EXPECT_EQ(faxModeCode(0x10).mode, kFaxModeHorizontal);  // 001....
  EXPECT_EQ(faxModeCode(0x08).mode, kFaxModePass);        // 0001...
  EXPECT_EQ(faxModeCode(0x01).mode, kFaxModeExtension);   // 0000001
  EXPECT_EQ(faxModeCode(0x02).offset, -3);                // 0000010
  EXPECT_EQ(faxModeCode(0x03).offset, 3);                 // 0000011
}

// Images coded by libtiff in every coding: each decodes to its pixels, and
// the data ends cleanly after the last row.
TEST(FaxDecoder, CodedSamplesDecodeToTheirImages) {
  for (const CodedSample& sample : codedSamples()) {
    Bitmap image = imageOf(sample);
    // With no rows in the image, the comparisons below would hold for a decoder that gives
    // nothing.
    ASSERT_GT(image.height, 0) << sample.file;
    for (bool blackIs1 : {false, true}) {
      FPFaxParams params = paramsOf(sample, image.width);
      params.blackIs1 = blackIs1;
      Decoded out = decodeAll(params, codedBytes(sample));
      EXPECT_EQ(out.result, 0) << sample.file << " " << out.message;
      EXPECT_EQ(out.error, 0) << sample.file;
      ASSERT_EQ(out.rows.size(), static_cast<std::size_t>(image.height)) << sample.file;
      EXPECT_EQ(out.rows, imageRows(image, image.height, blackIs1)) << sample.file << " blackIs1 " << blackIs1;
    }
  }
}

// End-of-line codes are taken wherever a row starts, promised or not.
TEST(FaxDecoder, EndOfLineCodesAreAcceptedWithoutTheFlag) {
  // Picks samples by name out of the shared list and turns off the flag they were coded with. A
  // name missing from that list would be passed over silently.
  for (const char* file : {"pattern.g3", "pattern.g3-2d", "runs.g3"}) {
    for (const CodedSample& sample : codedSamples()) {
      if (std::string(sample.file) != file) continue;
      Bitmap image = imageOf(sample);
      FPFaxParams params = paramsOf(sample, image.width);
      params.endOfLine = false;
      Decoded out = decodeAll(params, codedBytes(sample));
      EXPECT_EQ(out.result, 0) << file << " " << out.message;
      EXPECT_EQ(out.rows, imageRows(image, image.height)) << file;
    }
  }
}

// One bit string with the rows it must give. Spaces in bits only separate codes, and bitBytes
// fills the last byte with zeros, which the decoder must not take for another row.
struct HandCase {
  const char* name;
  FPFaxParams params;
  std::string bits;
  Rows rows;
  int result;
  const char* message;  // the error message when result is -1
};

// The first case shows how to read the table: 1000 is white 3 and 00011 black 7, which gives
// 1110000000 and black padding, so E0 00. The next row starts with 00110101, a white run of 0,
// then 11 for black 2 and 10011 for white 8, which gives 0011111111 and white padding, so 3F FF.
TEST(FaxDecoder, HandCodedRows) {
  const std::string eol = "000000000001";
  // Return-to-control is six end-of-line codes in a row. The cases put 1 bits after it to show
  // that nothing behind it is decoded.
  const std::string rtc = eol + eol + eol + eol + eol + eol;
  std::string mixedRtc;
  // In mixed coding each end-of-line code is followed by a tag bit, 1 for a one-dimensional row,
  // so the six codes carry it too.
  for (int i = 0; i < 6; ++i) mixedRtc += eol + "1";
  // Two cases need a trace. In the vertical one, row 0 is white 2, black 2, white 4, or CF; the
  // 0000010 of row 1 then moves 3 left from the change at column 2, to -1, which is an error. In
  // the two-dimensional uncompressed one, 1, 01 and 000001 give the pixels 1, 01 and 00001 with 1
  // as black, or 5F; the exit's last bit 1 makes the next run black, so the horizontal mode gives
  // black 4 and white 4, or 0F.
  const std::vector<HandCase> cases = {
      {"padding takes the colour of the last run", faxParams(0, 10),
       "1000 00011  00110101 11 10011", {{0xE0, 0x00}, {0x3F, 0xFF}}, 0, ""},
      {"a zero-length run inside a row", faxParams(0, 8), "1000 0000110111 1100", {{0xFF}}, 0, ""},
      {"a run past the row's end is cut there", faxParams(0, 8), "00111", {{0xFF}}, 0, ""},
      {"one-dimensional rows after end-of-line codes, then return-to-control",
       faxParams(0, 8, true), eol + "10011" + eol + "10011" + rtc + "1111111111111111",
       {{0xFF}, {0xFF}}, 0, ""},
      {"aligned rows whose end-of-line code starts on a byte", faxParams(0, 8, true, true),
       eol + "10011" + "0000000" + eol + "10011", {{0xFF}, {0xFF}}, 0, ""},
      {"mixed coding: tag bits after end-of-line codes, then return-to-control",
       faxParams(2, 8, true), eol + "1" + "10011" + eol + "0" + "1" + mixedRtc + "11111111",
       {{0xFF}, {0xFF}}, 0, ""},
      {"mixed coding without end-of-line codes", faxParams(2, 8), "1 10011 0 1", {{0xFF}, {0xFF}}, 0, ""},
      {"horizontal, vertical and a row that begins black", faxParams(-1, 8),
       "001 00110101 10 1   1 1 1", {{0x1F}, {0x1F}}, 0, ""},
      {"pass mode", faxParams(-1, 16), "001 0111 011 1  0001 1", {{0xC3, 0xFF}, {0xFF, 0xFF}}, 0, ""},
      {"aligned two-dimensional rows", faxParams(-1, 8, false, true), "1 0000000  001 0111 011 1",
       {{0xFF}, {0xC3}}, 0, ""},
      {"end-of-facsimile-block ends the data before more bytes", faxParams(-1, 8),
       std::string("1 1") + eol + eol + "1111111111111111", {{0xFF}, {0xFF}}, 0, ""},
      {"uncompressed mode in two-dimensional rows", faxParams(-1, 16),
       "0000001111 1 01 000001 0000001 1  001 011 1011", {{0x5F, 0x0F}}, 0, ""},
      {"uncompressed mode in one-dimensional rows", faxParams(0, 16),
       "000000001111 1 01 000001 000000001 1  011 0111", {{0x5F, 0xC3}}, 0, ""},
      {"an end-of-line code inside a row", faxParams(0, 16), "1000" + eol + "10011", {}, -1,
       "Corrupt CCITT fax data in row 0"},
      {"a vertical change left of the row start", faxParams(-1, 8), "001 0111 11 1  0000010", {{0xCF}}, -1,
       "Corrupt CCITT fax data in row 1"},
      {"an unknown extension", faxParams(-1, 8), "0000001 000 1111", {}, -1,
       "Corrupt CCITT fax data in row 0"},
      {"uncompressed mode without its exit", faxParams(-1, 8), "0000001111 000000000001", {}, -1,
       "Corrupt CCITT fax data in row 0"},
      {"the data ends inside a row", faxParams(0, 16), "1000", {}, -1, "CCITT fax data ends inside row 0"},
      {"the data ends inside uncompressed mode", faxParams(0, 16), "000000001111 01", {}, -1,
       "CCITT fax data ends inside row 0"},
      {"mixed coding ends after a tag bit", faxParams(2, 8), "1 10011 1", {{0xFF}}, -1,
       "CCITT fax data ends inside row 1"},
  };
  for (const HandCase& c : cases) {
    Decoded out = decodeAll(c.params, bitBytes(c.bits));
    // Rows are compared for failing cases as well: those before the bad row must still be
    // delivered.
    EXPECT_EQ(out.rows, c.rows) << c.name;
    EXPECT_EQ(out.result, c.result) << c.name;
    if (c.result < 0) {
      EXPECT_EQ(out.error, kErrInvalidImage) << c.name;
      EXPECT_EQ(out.message, c.message) << c.name;
    } else {
      EXPECT_EQ(out.error, 0) << c.name << " " << out.message;
    }
  }
}

TEST(FaxDecoder, DefaultParamsGiveRowsOf216Bytes) {
  FPFaxParams params;
  fpFaxParamsInit(&params);
  EXPECT_EQ(params.k, 0);
  // 1728 columns at eight pixels to a byte.
  EXPECT_EQ(fpFaxRowBytes(&params), 216);
  // A white row of 1728: make-up 1728 and terminating 0.
  Decoded out = decodeAll(params, bitBytes("010011011 00110101"));
  // The two codes take 17 bits, so 7 zero bits follow in the last byte; they must count as the end
  // and not as a second row.
  ASSERT_EQ(out.rows.size(), 1u);
  EXPECT_EQ(out.rows[0], std::vector<uint8_t>(216, 0xFF));
  EXPECT_EQ(out.result, 0);
}

// 2,560 + 63 pixels: an extended make-up code and a terminating code.
TEST(FaxDecoder, ExtendedMakeUpCodes) {
  const long columns = 2560 + 63;
  // 2623 columns take 328 bytes, or 2624 bits. The one padding bit repeats the last pixel's
  // colour, so a row of one colour is uniform over all its bytes.
  const long bytes = (columns + 7) / 8;
  Decoded white = decodeAll(faxParams(0, columns), bitBytes("000000011111 00110100"));
  ASSERT_EQ(white.rows.size(), 1u);
  EXPECT_EQ(white.rows[0], std::vector<uint8_t>(bytes, 0xFF));
  // Rows start with a white run, so the black row needs the zero-length white code 00110101 first.
  // The make-up code for 2560 is the same in both colours.
  Decoded black = decodeAll(faxParams(0, columns), bitBytes("00110101 000000011111 000001100111"));
  ASSERT_EQ(black.rows.size(), 1u);
  EXPECT_EQ(black.rows[0], std::vector<uint8_t>(bytes, 0x00));
}

TEST(FaxDecoder, ColumnsOutOfRangeAreRefusedBeforeAllocating) {
  for (long columns : {0L, -1L, kFaxMaxColumns + 1, LONG_MAX, LONG_MIN}) {
    FPFaxParams params = faxParams(-1, columns);
    FPFaxDecoder decoder;
    // With no allocation allowed, a decoder that allocated before checking the width would report
    // kErrOutOfMemory here instead of kErrOutOfRange.
    trvSetAllocationLimit(0);
    EXPECT_EQ(fpFaxDecoderInit(&decoder, &params, nextFaxByte, nullptr), kErrOutOfRange) << columns;
    trvSetAllocationLimit(-1);
    EXPECT_EQ(trvGetError(), kErrOutOfRange) << columns;
    EXPECT_EQ(fpFaxParamsCheck(&params), kErrOutOfRange) << columns;
  }
  FPFaxParams widest = faxParams(-1, kFaxMaxColumns);
  // A single 1 bit is vertical mode with offset 0. Against the all-white row assumed above the
  // first one, it makes the whole row white, whatever its width.
  Decoded out = decodeAll(widest, bitBytes("1"));
  ASSERT_EQ(out.rows.size(), 1u);
  EXPECT_EQ(out.rows[0], std::vector<uint8_t>(kFaxMaxColumns / 8, 0xFF));
}

TEST(FaxDecoder, AllocationFailuresNameTheList) {
  FPFaxParams params = faxParams(-1, 100);
  // The number is how many allocations succeed before one fails, so 0 stops the first list and 1
  // the second; the tag of the failed one becomes the error message.
  const std::pair<long, const char*> cases[] = {{0, "fax changes"}, {1, "ref fax changes"}};
  for (auto [allowed, tag] : cases) {
    FPFaxDecoder decoder;
    trvSetAllocationLimit(allowed);
    EXPECT_EQ(fpFaxDecoderInit(&decoder, &params, nextFaxByte, nullptr), kErrOutOfMemory);
    trvSetAllocationLimit(-1);
    EXPECT_STREQ(trvGetErrorMsg(), tag);
    // 100 columns round up to 13 bytes.
    uint8_t row[13];
    EXPECT_EQ(fpFaxDecodeRow(&decoder, row), 0);  // nothing to decode, nothing to release
  }
}

// With EndOfBlock off, a known height stops decoding; with it on, the data's
// own end does.
TEST(FaxDecoder, RowsStopDecodingOnlyWithoutEndOfBlock) {
  const CodedSample& sample = codedSamples()[4];  // pattern.g4
  Bitmap image = imageOf(sample);
  FPFaxParams params = paramsOf(sample, image.width);
  // The height stays 5 for both runs below and only endOfBlock changes, so the second run shows
  // that the height is then ignored.
  params.rows = 5;
  params.endOfBlock = 0;
  Decoded capped = decodeAll(params, codedBytes(sample));
  EXPECT_EQ(capped.rows, imageRows(image, 5));
  EXPECT_EQ(capped.result, 0);
  params.endOfBlock = 1;
  Decoded all = decodeAll(params, codedBytes(sample));
  EXPECT_EQ(all.rows.size(), static_cast<std::size_t>(image.height));
}

// An inline image's data is followed by content-stream text: knowing the
// height, the decoder reads no byte after the last row's data.
TEST(FaxDecoder, ReadsNothingAfterTheLastRow) {
  for (const CodedSample& sample : codedSamples()) {
    Bitmap image = imageOf(sample);
    FPFaxParams params = paramsOf(sample, image.width);
    params.rows = image.height;
    params.endOfBlock = 0;
    std::vector<uint8_t> bytes = codedBytes(sample);
    const std::size_t size = bytes.size();
    // Stands for the content-stream text after an inline image; reading even its first byte would
    // raise consumed above size.
    bytes.insert(bytes.end(), {'\n', 'E', 'I', '\n'});
    Decoded out = decodeAll(params, bytes);
    EXPECT_EQ(out.rows.size(), static_cast<std::size_t>(image.height)) << sample.file;
    EXPECT_EQ(out.result, 0) << sample.file;
    // Less is allowed too, since codes or fill after the last row may stay unread.
    EXPECT_LE(out.consumed, size) << sample.file;
  }
}

TEST(FaxDecoder, EndIsStickyAndReadsNoMore) {
  // The two 1 bits are two white rows and the two end-of-line codes end the block. The 1 bits
  // behind them would decode as more rows if the decoder went on.
  FaxSource source{bitBytes("1 1 000000000001 000000000001 11111111")};
  FPFaxParams params = faxParams(-1, 8);
  FPFaxDecoder decoder;
  ASSERT_EQ(fpFaxDecoderInit(&decoder, &params, nextFaxByte, &source), 0);
  uint8_t row[1];
  EXPECT_EQ(fpFaxDecodeRow(&decoder, row), 1);
  EXPECT_EQ(fpFaxDecodeRow(&decoder, row), 1);
  EXPECT_EQ(fpFaxDecodeRow(&decoder, row), 0);
  std::size_t consumed = source.pos;
  EXPECT_EQ(fpFaxDecodeRow(&decoder, row), 0);
  EXPECT_EQ(source.pos, consumed);
  fpFaxDecoderRelease(&decoder);
  fpFaxDecoderRelease(&decoder);  // a second release is harmless
}

// Cut data gives the rows before the cut, exactly, then error 17. Without a
// known height, a cut between rows cannot be told from the end.
TEST(FaxDecoder, TruncatedDataEndsWithAnErrorAfterTheGoodRows) {
  for (const CodedSample& sample : codedSamples()) {
    Bitmap image = imageOf(sample);
    std::vector<uint8_t> whole = codedBytes(sample);
    for (std::size_t cut : {whole.size() / 3, whole.size() / 2, whole.size() * 3 / 4}) {
      std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<long>(cut));
      // A height of 0 means that it is unknown.
      for (long rows : {image.height, 0L}) {
        FPFaxParams params = paramsOf(sample, image.width);
        params.rows = rows;
        Decoded out = decodeAll(params, part);
        std::string where = std::string(sample.file) + " cut " + std::to_string(cut) + " rows " + std::to_string(rows);
        EXPECT_LT(out.rows.size(), static_cast<std::size_t>(image.height)) << where;
        EXPECT_EQ(out.rows, imageRows(image, static_cast<long>(out.rows.size()))) << where;
        // With the height known, too few rows is always an error. Without it, a cut that falls
        // between two rows may end with 0, so only the match of status and result is checked.
        if (rows) {
          EXPECT_EQ(out.result, -1) << where;
        }
        EXPECT_EQ(out.error, out.result < 0 ? kErrInvalidImage : 0) << where;
      }
    }
  }
}

// Damaged data never crashes or runs away: it ends, cleanly or with error 17,
// and every row whose coded bytes all lie before the damage is intact.
TEST(FaxDecoder, DamagedDataEndsCleanly) {
  // The seed is fixed, so a trial named in a failure can be repeated.
  std::mt19937 random(20240611);
  for (const CodedSample& sample : codedSamples()) {
    Bitmap image = imageOf(sample);
    const std::vector<uint8_t> whole = codedBytes(sample);
    const FPFaxParams params = paramsOf(sample, image.width);
    // The undamaged run supplies the source position after each row, from which the intact rows
    // are counted below.
    const Decoded clean = decodeAll(params, whole);
    for (int trial = 0; trial < 60; ++trial) {
      std::vector<uint8_t> bytes = whole;
      const std::size_t at = random() % bytes.size();
      const auto from = bytes.begin() + static_cast<long>(at);
      // Three kinds of damage in turn: one byte changed, by an XOR with 1 to 255 so that it really
      // differs; up to six bytes zeroed; one byte inserted, which shifts all that follows.
      switch (trial % 3) {
        case 0: bytes[at] ^= static_cast<uint8_t>(1 + random() % 255); break;
        case 1: std::fill(from, from + std::min<long>(6, bytes.end() - from), 0); break;
        case 2: bytes.insert(from, static_cast<uint8_t>(random())); break;
      }
      Decoded out = decodeAll(params, bytes);
      std::string where = std::string(sample.file) + " trial " + std::to_string(trial);
      // A 1 would mean that decodeAll stopped at its bound and not at an end or an error.
      ASSERT_NE(out.result, 1) << where;
      if (out.result < 0) {
        EXPECT_EQ(out.error, kErrInvalidImage) << where;
      }
      std::size_t intact = 0;
      while (intact < clean.rows.size() && clean.consumedAfterRow[intact] <= at) ++intact;
      // With damage at byte 10, a row after which 10 bytes had been read used bytes 0 to 9 and
      // must survive; one that had read 11 may be lost.
      ASSERT_GE(out.rows.size(), intact) << where;
      EXPECT_EQ(Rows(out.rows.begin(), out.rows.begin() + static_cast<long>(intact)), imageRows(image, static_cast<long>(intact))) << where;
    }
  }
}

TEST(FaxDecoder, RandomBytesEndCleanlyInEveryCoding) {
  std::mt19937 random(7);
  for (int trial = 0; trial < 300; ++trial) {
    std::vector<uint8_t> bytes(1 + random() % 400);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    const long ks[] = {-1, 0, 3};
    // The divisors 3, 2 and 5 share no factor, so every coding meets every pair of flags within 30
    // trials.
    FPFaxParams params = faxParams(ks[trial % 3], 1 + random() % 300, trial % 2, trial % 5 == 0);
    Decoded out = decodeAll(params, bytes);
    ASSERT_NE(out.result, 1) << trial;
    if (out.result < 0) {
      EXPECT_EQ(out.error, kErrInvalidImage) << trial;
    }
  }
}

}  // namespace
