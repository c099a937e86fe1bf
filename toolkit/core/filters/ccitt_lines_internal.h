#pragma once
// Decoding of one coded row of a fax image into its list of colour changes.
// Used by the fax decoder (ccitt_decoder.cpp), which finds where rows start.
#include <cstdint>

#include "core/filters/ccitt_bits.h"

enum FaxStatus { kFaxOk, kFaxTruncated, kFaxCorrupt };

// A row being decoded: the ascending positions where the colour changes,
// starting from white, and how far it has been painted. Changes are only
// recorded inside the row, so there are at most `columns` of them.
struct FaxLine {
  int32_t* changes;
  int count;
  int columns;
  int painted;
};

// A one-dimensionally coded row.
FaxStatus faxDecode1D(FaxBits* in, FaxLine* line);

// A two-dimensionally coded row against `reference`, the changes of the row
// above followed by at least three entries equal to the row width.
FaxStatus faxDecode2D(FaxBits* in, const int32_t* reference, FaxLine* line);
