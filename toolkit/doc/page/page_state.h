#pragma once
// A page's modified and parsed state.
#include "doc/page/page_record.h"

// The modified counter; 0 for null.
int32_t fpPageIsModified(const FPPage* page);

// Counts one change on the page and marks its document modified. Null is ignored.
void fpPageSetModified(FPPage* page);

// Sets the counter to 0. Null is ignored.
void fpPageClearModified(FPPage* page);

// The parsed flag; 0 for null.
int fpPageIsParsed(const FPPage* page);
