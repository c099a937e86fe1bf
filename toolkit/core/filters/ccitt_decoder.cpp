#include "core/filters/ccitt_decoder.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/filters/ccitt_lines_internal.h"
#include "core/base/error_status.h"

namespace {

// Sentinel entries after a row's changes, so a search for b1 and b2 never
// runs off the list.
constexpr int kSentinels = 3;

// Consecutive end-of-line codes that end the data: the end-of-facsimile-block
// of two-dimensional coding has two; the return-to-control of the other codings
// has six, of which five already tell it from row data.
int endOfBlockCodes(const FPFaxParams& params) { return params.k < 0 ? 2 : 5; }

// Skips zero bits and the one that ends them; false when the input ends in zeros.
bool skipThroughOne(FaxBits* in) {
  for (;;) {
    if (in->bits) {
      faxSkip(in, std::countl_zero(in->bits) + 1);
      return true;
    }
    faxSkip(in, in->count);
    if (!faxFetch(in)) return false;
  }
}

// Skips end-of-line codes (eleven or more zeros, then a one; fill zeros may
// lengthen them). Returns how many stood in a row, or -1 when nothing but zero
// bits is left. In mixed coding the end-of-block pattern repeats end-of-line
// plus a tag bit 1, so a 1 followed by another end-of-line is skipped too.
int skipEndOfLines(FPFaxDecoder* decoder) {
  FaxBits* in = &decoder->in;
  int count = 0;
  for (;;) {
    if (!faxNextBitsAre(in, 0, 11)) return in->ended && in->bits == 0 ? -1 : count;
    if (!skipThroughOne(in)) return -1;
    ++count;
    if (decoder->params.k > 0 && faxNextBitsAre(in, 1u << 11, 12)) faxSkip(in, 1);
    if (count >= endOfBlockCodes(decoder->params)) return count;
  }
}

enum RowStart { kRowData, kEndOfBlock, kInputEnded };

// Positions the input at the next row's data; or tells why no row follows:
// an end-of-block pattern, or nothing but zero bits left.
RowStart startRow(FPFaxDecoder* decoder) {
  const FPFaxParams& params = decoder->params;
  // Without end-of-line codes, alignment fill cannot be told from the leading
  // zeros of a row's first code, so it is dropped first. With them, the fill
  // stands before the code, which then ends on the byte boundary.
  if (params.encodedByteAlign && !params.endOfLine) faxAlign(&decoder->in);
  int eols = skipEndOfLines(decoder);
  if (eols < 0) return kInputEnded;
  if (eols >= endOfBlockCodes(params)) return kEndOfBlock;
  if (params.encodedByteAlign && eols == 0) faxAlign(&decoder->in);
  return kRowData;
}

FaxStatus decodeLine(FPFaxDecoder* decoder, FaxLine* line) {
  FaxBits* in = &decoder->in;
  bool twoDimensional = decoder->params.k < 0;
  if (decoder->params.k > 0) {
    // Mixed coding: a tag bit before each row, 1 for one-dimensional.
    if (!faxNeed(in, 1)) return kFaxTruncated;
    twoDimensional = faxPeek(in, 1) == 0;
    faxSkip(in, 1);
  }
  return twoDimensional ? faxDecode2D(in, decoder->reference, line) : faxDecode1D(in, line);
}

void clearBits(uint8_t* row, long from, long to) {
  for (; from < to && (from & 7); ++from) row[from >> 3] &= ~(0x80 >> (from & 7));
  long wholeBytes = (to - from) >> 3;
  std::memset(row + (from >> 3), 0, wholeBytes);
  for (from += wholeBytes << 3; from < to; ++from) row[from >> 3] &= ~(0x80 >> (from & 7));
}

// 1 bits are white; an odd number of changes leaves the row's end, padding
// included, black.
void renderRow(const FaxLine& line, long rowBytes, bool blackIs1, uint8_t* row) {
  std::memset(row, 0xFF, rowBytes);
  for (int i = 0; i < line.count; i += 2)
    clearBits(row, line.changes[i], i + 1 < line.count ? line.changes[i + 1] : rowBytes * 8);
  if (blackIs1)
    for (long i = 0; i < rowBytes; ++i) row[i] = static_cast<uint8_t>(~row[i]);
}

void setSentinels(FPFaxDecoder* decoder) {
  for (int i = 0; i < kSentinels; ++i)
    decoder->reference[decoder->referenceCount + i] = static_cast<int32_t>(decoder->params.columns);
}

}  // namespace

void fpFaxParamsInit(FPFaxParams* params) {
  *params = FPFaxParams{};
  params->columns = 1728;
  params->endOfBlock = 1;
}

long fpFaxRowBytes(const FPFaxParams* params) { return (params->columns + 7) / 8; }

int fpFaxParamsCheck(const FPFaxParams* params) {
  if (params->columns < 1 || params->columns > kFaxMaxColumns)
    return trvSetError(kErrOutOfRange, "CCITT fax Columns %ld out of range", params->columns);
  return 0;
}

int fpFaxDecoderInit(FPFaxDecoder* decoder, const FPFaxParams* params,
                     FPFaxByteSource source, void* context) {
  *decoder = FPFaxDecoder{};
  if (int code = fpFaxParamsCheck(params)) return code;
  std::size_t size = (params->columns + kSentinels) * sizeof(int32_t);
  decoder->coding = static_cast<int32_t*>(trvMalloc(size, "fax changes"));
  if (!decoder->coding) return kErrOutOfMemory;
  decoder->reference = static_cast<int32_t*>(trvMalloc(size, "ref fax changes"));
  if (!decoder->reference) {
    fpFaxDecoderRelease(decoder);
    return kErrOutOfMemory;
  }
  decoder->params = *params;
  fpFaxDecoderRewind(decoder, source, context);
  return 0;
}

void fpFaxDecoderRewind(FPFaxDecoder* decoder, FPFaxByteSource source, void* context) {
  decoder->in = FaxBits{source, context, 0, 0, false};
  decoder->referenceCount = 0;
  decoder->rowsDone = 0;
  setSentinels(decoder);  // the row above the first is white
  decoder->state = 1;
}

void fpFaxDecoderRelease(FPFaxDecoder* decoder) {
  std::free(decoder->coding);
  std::free(decoder->reference);
  decoder->coding = decoder->reference = nullptr;
  decoder->state = 0;
}

int fpFaxDecodeRow(FPFaxDecoder* decoder, uint8_t* row) {
  if (decoder->state != 1) return decoder->state;
  const FPFaxParams& params = decoder->params;
  if (params.rows > 0 && !params.endOfBlock && decoder->rowsDone >= params.rows) return decoder->state = 0;
  switch (startRow(decoder)) {
    case kRowData:
      break;
    case kEndOfBlock:
      return decoder->state = 0;
    case kInputEnded:
      // Between rows the input may end anywhere; only a known height tells
      // that rows are missing.
      if (decoder->rowsDone >= params.rows) return decoder->state = 0;
      trvSetError(kErrInvalidImage, "CCITT fax data ends after %ld of %ld rows", decoder->rowsDone, params.rows);
      return decoder->state = -1;
  }
  FaxLine line = {decoder->coding, 0, static_cast<int>(params.columns), 0};
  FaxStatus status = decodeLine(decoder, &line);
  if (status != kFaxOk) {
    trvSetError(kErrInvalidImage,
                status == kFaxTruncated ? "CCITT fax data ends inside row %ld"
                                        : "Corrupt CCITT fax data in row %ld",
                decoder->rowsDone);
    return decoder->state = -1;
  }
  renderRow(line, fpFaxRowBytes(&params), params.blackIs1, row);
  std::swap(decoder->coding, decoder->reference);
  decoder->referenceCount = line.count;
  setSentinels(decoder);
  ++decoder->rowsDone;
  return 1;
}
