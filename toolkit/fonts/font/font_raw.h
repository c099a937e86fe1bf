#pragma once
// A font record's program: loaded on first need into the record's raw font
// (shared with every record whose dictionary names the same font-file
// stream), its FreeType face, and their release.
#include "fonts/font/font_record.h"
#include "fonts/sfnt/ft_glue.h"
#include "fonts/font/raw_font.h"

// The font's raw font, loading its embedded program on first need and
// opening its FreeType face (the font keeps the raw font even when the face
// cannot be opened; the call then answers null). The control font has none.
// A Type 1 font whose program is missing or unreadable, and a TrueType font
// without program, draw with a substitute (fpFontLoadSubstitute) from the
// built-in fonts folder `fontsFolder` or the installed fonts; a null folder
// asks for the embedded program only. Owned by the document's fonts. Null
// with no error when the font has no program this reads, or with the
// reader's, the substitutes' or FreeType's error. An embedded program that
// could not be read is not read again: later calls give its error code
// ("Font program could not be read") or a substitute.
RawFont* fpFontLoadRawFont(FPFont* font, const char* fontsFolder);

// The font's embedded program as fpFontLoadRawFont loads it without a
// fonts folder, except that a Type 1 program's face is left to the first
// fpFontLoadRawFont (which opens it then, answering the program either way):
// setting up a font's names reads only the program's own.
RawFont* fpFontLoadProgram(FPFont* font);

// 1 when the font's embedded program is one read as a Type 1 program: a
// Type1 or MMType1 font whose descriptor has a FontFile stream and neither a
// FontFile2 nor a FontFile3. Leaves the error status alone.
int fpFontHasType1Program(FPFont* font);

// The font-file stream of the font's dictionary (fpFontDictFindFontFile),
// or null. Owned by the document.
FPStream* fpFontFindFontFile(FPDoc* doc, FPFont* font);
// The "RawFont" key of the font's font-file stream: store (0, or the error;
// 0 when the font has no stream), read (null when none) and remove.
int fpFontStoreRawFont(FPFont* font, FPDoc* doc, RawFont* raw);
RawFont* fpFontGetStoredRawFont(FPFont* font, FPDoc* doc);
void fpFontForgetRawFont(FPFont* font, FPDoc* doc);

// Runs the Type 1 program of the font's FontDescriptor /FontFile (a stream
// reference) through the interpreter. 0, the run's error, or error 34 or 35
// from the descriptor lookups when there is no such stream.
int fpFontParseType1(FPDoc* doc, FPFont* font);

// The TrueType program under the descriptor's /FontFile2 as a new raw font
// (kind 5; a CID-keyed font's loader makes it 16), named after the BaseFont
// of the dictionary that holds the descriptor. Owned by the caller (the
// font's loader stores it, and notes a simple font's (3,0) map as its
// base-encoding kind 6). Null with the reader's error.
RawFont* fpFontLoadTrueType(FPDoc* doc, FPFont* font, FPDict* descriptor);

// The font's FreeType face, opened on first need from its raw font's program
// bytes (read once per raw font) and kept until the font is released. Null
// for a font without raw font or without program bytes, or with
// fpFTOpenFace's error.
FT_Face fpFontGetFace(FPDoc* doc, FPFont* font);

// 1 when the font's face has a selected charmap, else 0.
int fpFTFaceHasCharmap(FPFont* font);

// Drops the font's program: closes its face and, unless another font of the
// list starting at `fonts` (a null list: none), a built-in substitute entry
// or the document's fallback system font shares it, frees its raw font and
// removes the stream's key. The fallback font's raw font is the engine's and
// is never freed here.
void fpFontReleaseRawFont(FPDoc* doc, FPFont* fonts, FPFont* font);
