#include "core/filters/ccitt_lines_internal.h"

#include <algorithm>

#include "core/filters/ccitt_codes_internal.h"

namespace {

constexpr int kWhite = 0;
constexpr int kBlack = 1;

// Reads the code at the front of the input, fetching bytes only while no code
// can be told from the bits already read.
template <typename Code, typename Lookup>
FaxStatus readCode(FaxBits* in, int width, Lookup lookup, Code* code) {
  for (;;) {
    *code = lookup(faxPeek(in, width));
    if (code->length && code->length <= in->count) {
      faxSkip(in, code->length);
      return kFaxOk;
    }
    if (in->count >= width) return kFaxCorrupt;
    if (!faxFetch(in)) return kFaxTruncated;
  }
}

// A run length: make-up codes add up until a terminating code (below 64) ends the run.
FaxStatus readRun(FaxBits* in, int colour, int64_t* run) {
  *run = 0;
  for (;;) {
    FaxRunCode code;
    FaxStatus status = readCode(in, kFaxRunCodeBits,
                                [colour](uint32_t bits) { return faxRunCode(colour, bits); }, &code);
    if (status != kFaxOk) return status;
    *run += code.run;
    if (code.run < 64) return kFaxOk;
  }
}

// Paints from where the row is painted up to `to` (cut at the row's end) in `colour`.
void paintTo(FaxLine* line, int64_t to, int colour) {
  to = std::min<int64_t>(to, line->columns);
  if (to <= line->painted) return;
  if ((line->count & 1) != colour) line->changes[line->count++] = line->painted;
  line->painted = static_cast<int>(to);
}

void paintRun(FaxLine* line, int64_t length, int colour) { paintTo(line, line->painted + length, colour); }

// Uncompressed mode, entered at the painted end: code words of up to four
// zeros and a one give that many white pixels and one black; five zeros and a
// one give five white pixels; six to ten zeros and a one leave the mode after
// zeros - 6 white pixels, and the bit after them is the colour coding goes on with.
FaxStatus readUncompressed(FaxBits* in, FaxLine* line, int* colour) {
  for (;;) {
    int zeros = 0;
    for (;;) {
      if (!faxNeed(in, zeros + 1)) return kFaxTruncated;
      if (faxPeek(in, zeros + 1) & 1) break;
      if (++zeros > 10) return kFaxCorrupt;
    }
    faxSkip(in, zeros + 1);
    if (zeros < 5) {
      paintRun(line, zeros, kWhite);
      paintRun(line, 1, kBlack);
    } else if (zeros == 5) {
      paintRun(line, 5, kWhite);
    } else {
      paintRun(line, zeros - 6, kWhite);
      if (!faxNeed(in, 1)) return kFaxTruncated;
      *colour = static_cast<int>(faxPeek(in, 1));
      faxSkip(in, 1);
      return kFaxOk;
    }
  }
}

}  // namespace

FaxStatus faxDecode1D(FaxBits* in, FaxLine* line) {
  int colour = kWhite;
  while (line->painted < line->columns) {
    if (faxNextBitsAre(in, kFaxUncompressedEntry1D, kFaxUncompressedEntry1DBits)) {
      faxSkip(in, kFaxUncompressedEntry1DBits);
      FaxStatus status = readUncompressed(in, line, &colour);
      if (status != kFaxOk) return status;
      continue;
    }
    int64_t run;
    FaxStatus status = readRun(in, colour, &run);
    if (status != kFaxOk) return status;
    paintRun(line, run, colour);
    colour ^= 1;
  }
  return kFaxOk;
}

// a0 is the coding position (-1 before the first pixel), `colour` the colour
// of the run that starts there; b1 is the first change on the reference row
// right of a0 to the opposite colour, b2 the change after it. Changes at even
// indices are white-to-black, so the search looks at indices of parity `colour`.
FaxStatus faxDecode2D(FaxBits* in, const int32_t* reference, FaxLine* line) {
  const int columns = line->columns;
  int64_t a0 = -1;
  int colour = kWhite;
  int b = 0;
  while (a0 < columns) {
    FaxModeCode mode;
    FaxStatus status = readCode(in, kFaxModeCodeBits, faxModeCode, &mode);
    if (status != kFaxOk) return status;
    // Entries before the previous b1's predecessor lie at or left of a0.
    b = std::max(b - 1, 0);
    while (reference[b] <= a0 || (b & 1) != colour) ++b;
    const int64_t b1 = reference[b];
    const int64_t b2 = reference[b + 1];
    switch (mode.mode) {
      case kFaxModePass:
        a0 = b2;
        break;
      case kFaxModeVertical: {
        int64_t a1 = b1 + mode.offset;
        if (a1 < std::max<int64_t>(a0, 0)) return kFaxCorrupt;
        paintTo(line, a1, colour);
        colour ^= 1;
        a0 = std::min<int64_t>(a1, columns);
        break;
      }
      case kFaxModeHorizontal: {
        int64_t first, second;
        if ((status = readRun(in, colour, &first)) != kFaxOk) return status;
        if ((status = readRun(in, colour ^ 1, &second)) != kFaxOk) return status;
        int64_t a1 = std::max<int64_t>(a0, 0) + first;
        paintTo(line, a1, colour);
        paintTo(line, a1 + second, colour ^ 1);
        a0 = std::min<int64_t>(a1 + second, columns);
        break;
      }
      case kFaxModeExtension:
        if (!faxNeed(in, 3)) return kFaxTruncated;
        if (faxPeek(in, 3) != kFaxExtensionUncompressed) return kFaxCorrupt;
        faxSkip(in, 3);
        paintTo(line, a0, colour);
        if ((status = readUncompressed(in, line, &colour)) != kFaxOk) return status;
        a0 = line->painted;
        break;
      case kFaxModeNone:
        return kFaxCorrupt;
    }
  }
  paintTo(line, columns, colour);
  return kFaxOk;
}
