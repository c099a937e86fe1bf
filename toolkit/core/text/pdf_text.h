#pragma once
// 16-bit text written as a PDF text string.
#include "core/objects/object.h"

// The word separator of the layout layer's texts; it never reaches a file.
constexpr char16_t kWordSeparatorUnit = 0xFFFB;

// A literal string of the byte-order mark FE FF followed by each unit of
// `text` big-endian, units kWordSeparatorUnit left out: 2 + 2 x (units kept)
// bytes. From `chain`, else from the heap (tag "moonshine makes you blind",
// freed by the caller with free). Null with error 19 "String too large" or
// error 4.
FPSTRING* istrToPDFText(TRVChain* chain, const char16_t* text);
