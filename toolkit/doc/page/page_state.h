#pragma once
// A page's modified and parsed state.
#include "doc/page/page_record.h"

// The modified counter; 0 for null.
int32_t fpPageIsModified(const FPPage* page);

// Counts one change on the page and marks its document modified. The first
// change since the page was as read notes the undo state it was made from;
// a change no undo step records marks the page as one no undo brings back
// as read. Null is ignored.
void fpPageSetModified(FPPage* page);

// Counts the change of the page's content written anew from its list (a
// save that leaves the page's marks, or a write-back): no undo brings the
// page back to the content it was read with, now gone.
void fpPageSetContentWritten(FPPage* page);

// 1 when the page's list differs from what its content draws: modified,
// and not brought back by undo to the state it stood as read in (a page
// whose every change has been undone is saved with its content as it
// stands, not written anew). 0 for null.
int fpPageIsEdited(const FPPage* page);

// Sets the counter to 0: the page's list is what its content draws. Null
// is ignored.
void fpPageClearModified(FPPage* page);

// The parsed flag; 0 for null.
int fpPageIsParsed(const FPPage* page);
