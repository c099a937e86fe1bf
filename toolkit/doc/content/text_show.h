#pragma once
// Shown strings becoming text nodes: one node per string, or a string
// appended to the node before it when a TJ array only kerns between them.
#include "core/objects/char_string.h"
#include "core/objects/object.h"
#include "doc/page/page_record.h"

// Shows `string` in the current font as a new text node (adjustText); an
// empty string does nothing. 0, error 27 "No font for text" when no font is
// selected, or adjustText's error (4 without memory).
int fpTextShow(const FPSTRING* string, FPPage* page, int spaces);

// Makes the text node of `codes` (from the page's chain) with the current
// state, places it, gives it synthetic spaces when `spaces` is set, appends
// it to the list and moves the text position to its end. No node when the
// spaced string is empty. 0, or error 4 / fpVisSetExtGState's error.
int adjustText(FPPage* page, FPCharString* codes, int spaces);

// Shows `string` as part of the page's last node: its placed characters
// (with synthetic spaces) join the node's, its corners widen the node's
// (united in the page's upright space) and the text position moves to its
// end; the node's text matrix stays. A last node that is no text node gets
// the string as a node of its own (fpTextShow). 0, or errors as fpTextShow.
int fpTextAppendToLast(const FPSTRING* string, FPPage* page);

// Shows the elements of a TJ array: strings as nodes, numbers as moves of
// the text position by thousandths of the text size; a string after a move
// that only kerns joins the node before it. 0, or the first error.
int fpTextShowArray(FPPage* page, const FPArray* array);
