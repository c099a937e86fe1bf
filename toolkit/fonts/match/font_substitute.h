#pragma once
// Substitute programs for fonts whose own program is missing or cannot be
// read: a built-in Type 1 font of the fonts folder chosen by a matcher, or
// an installed TrueType font. A built-in file is run through the
// interpreter once per document; its raw font is shared by every font of
// the document it substitutes.
#include "core/objects/object.h"
#include "fonts/font/font_record.h"
#include "fonts/font/raw_font.h"

// The built-in substitute the name matcher chooses for the font's BaseFont
// in `folder`, made the font's raw font at once, its file the font's
// substitute path. The folder's index is read on the document's first
// substitution. Null when the folder is empty or null, the index cannot be
// read (its error; the next font tries again), the font has no BaseFont, no
// entry fits, or the file is no Type 1 program FreeType and the interpreter
// accept (their error).
RawFont* loadSubstituteFont(FPDoc* doc, FPFont* font, const char* folder);

// The built-in substitute the descriptor matcher chooses with `descriptor`
// (may be null); the caller makes it the font's raw font. The file becomes
// the font's substitute path before it is read. Null as above, except that
// this matcher always names an entry of a non-empty index.
RawFont* loadSubstituteFontByDescriptor(FPDoc* doc, FPFont* font, FPDict* descriptor, const char* folder);

// Runs the Type 1 font file at `path` (PFA, or PFB whose segment header is
// skipped) through the interpreter as a font program whose eexec part runs
// to the end of the file; the font it defines last is doc->lastFontDict.
// 0, error 36 "Not a Type 1 font file '%s'" for a file that does not start
// with "%!" (after a PFB header), the file feed's error, or the run's.
int parseExternalFont(FPDoc* doc, const char* path);

// The substitutes of a font without a usable program, in order: the name
// matcher's built-in font, an installed TrueType font (loadBestGuessFont),
// then the descriptor matcher's built-in font with `descriptor` (may be
// null). The answer is the font's raw font, owned by the document's fonts;
// null when none can be had (the last one's error).
RawFont* fpFontLoadSubstitute(FPDoc* doc, FPFont* font, FPDict* descriptor, const char* folder);
