#pragma once
// Type 1 font programs: read through the interpreter in the font-program
// mode, where eexec stacks a decrypting copy of the file being read.
#include "core/objects/object.h"
#include "fonts/font/raw_font.h"

struct FPFeed;

// Runs the program of the font-file stream through the interpreter in the
// font-program mode on the document's stacks, which are given back as they
// were (what the program left is dropped, decrypting copies freed), under a
// budget of kRunLimitsProgram. Names it defines die with the run; the fonts
// it defines go to the document's font directory; the last one is
// doc->lastFontDict (cleared first). 0, or the run's error code.
int fpFontParseType1Stream(FPDoc* doc, FPStream* fontFile);

// A raw font of kind 2 (tag "Raw font") from a defined font dictionary:
// UniqueID, Encoding, CharStrings and their numbering style, Private,
// PaintType; stored under "RawFontStruct" of the dictionary. Owned by the
// caller (fpRawFontFree). Null with error 34 "Font program without /%s" when
// Encoding, CharStrings or Private is missing or of another type, or 4.
RawFont* fpRawFontFromProgram(FPDict* programDict);

// The Type 1 program of the font-file stream as a raw font, parsed on first
// need and then shared through the stream's "RawFont" key only (two programs
// with the same font name never share). Owned by the document's fonts; null
// with the parse's error, error 34 "Font program defined no font", or 4.
RawFont* fpType1LoadProgram(FPDoc* doc, FPStream* fontFile);

// The raw font stored under "RawFontStruct" of a program dictionary, or null.
RawFont* fpProgramDictRawFont(FPDict* programDict);

// Helpers of the eexec and closefile operators: whether a file object's
// stream is a decrypting copy made by eexec; freeing such a copy with its
// decrypting feed only (the feeds below belong to the file it was made
// from); freeing a decrypting feed alone.
int fpFontProgramIsCopy(FPStream* stream);
void fpFontProgramFreeCopy(FPStream* copy);
void fpFontProgramFreeDecrypted(FPFeed* feed);
