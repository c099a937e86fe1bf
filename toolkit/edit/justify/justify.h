#pragma once
// Paragraph justification: the text of one paragraph broken into lines by
// a search over line endings (squeezing words in, hyphenating them or
// breaking before them, each configuration scored by its badness) and every
// character placed by the paragraph's alignment.
#include "edit/layout/tline.h"

struct FPFont;

// Asked whether a font that shows no hyphen may be used (flag 1), or told
// that one was given it (flag 0); non-zero answers yes.
using FPJustifyGlyphCallback = int (*)(FPFont* font, int flag, void* userData);

// Justify the paragraph holding `*line`, aligned full, left, right or
// centred. 0 with `*line` set to the line that ends the paragraph (null
// when no line of the run ends one); otherwise the error code, `*line`
// unchanged: 19 "Nothing to justify", 19 "Cannot justify text" (every line
// keeps the characters it had), 24 "ICU error %d", 15 "No Hyphen character
// in font", 4.
int fpTLJustifyFull(TLine** line, FPJustifyGlyphCallback glyphCallback, void* userData);
int fpTLJustifyLeft(TLine** line, FPJustifyGlyphCallback glyphCallback, void* userData);
int fpTLJustifyRight(TLine** line, FPJustifyGlyphCallback glyphCallback, void* userData);
int fpTLJustifyCenter(TLine** line, FPJustifyGlyphCallback glyphCallback, void* userData);
// The entry of the alignment letter 'F', 'L', 'R' or 'C' (others: 'L').
int fpTLJustify(TLine** line, int align, FPJustifyGlyphCallback glyphCallback, void* userData);

// The steady clock the search's time limit reads, in seconds (null: the
// process's steady clock). Tests set one that never advances.
using FPJustifyClock = double (*)();
void fpTLSetJustifyClock(FPJustifyClock clock);

// 1 when the last justification stopped its search at the time limit
// (keeping the best configuration found by then).
int fpTLJustifyHitTimeLimit();

// Seconds the search goes on without finding a better configuration.
constexpr double kJustifyTimeLimit = 2.0;
// The badness of a configuration that cannot be set.
constexpr float kJustifyUnset = 100000.0f;

// Whether words of the document's paragraphs may be hyphenated (on by default).
void fpTLSetHyphenation(FPDoc* doc, int on);
int fpTLHyphenationOn(const FPDoc* doc);
// The hyphenation preference given to the document before a re-flow: when
// it differs from the document's setting, the setting follows it and every
// line of every story on the loaded pages is marked changed, so that each
// is laid out again under it. Nothing otherwise.
void fpDocSetHyphenation(FPDoc* doc, int preference);
