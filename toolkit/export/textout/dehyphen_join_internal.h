#pragma once
// Joining a word broken at a line end, for the word cursor.
#include "export/textout/word_cursor.h"

// When the cursor's word ends its line broken (the line's hyphen mark, or a
// hyphen at its end; or a lone hyphen after it, which is taken into the
// word), looks at the next line and joins: the hyphen goes when the
// de-hyphenation test accepts the two parts as one word, and the line
// break before the next word is not written either way.
void joinAtLineEnd(WordCursor* cursor);
