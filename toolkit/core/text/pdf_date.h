#pragma once
// PDF date texts ("D:YYYYMMDDHHmmSS...").
#include <cstddef>

// The current local time as "D:%Y%m%d%H%M%S" in one static buffer,
// overwritten by the next call.
const char* pdfDateNow();

// Writes `date` (leading "D:" optional) formatted with the strftime `format`
// into `dst` of `size` bytes when its first 14 characters are digits (any time
// zone is ignored); otherwise copies the date without its "D:". The result is
// cut to fit and terminated. Nothing happens for a null `dst` or `format` or
// size 0.
void pdfDateFormat(char* dst, std::size_t size, const char* format, const char* date);
