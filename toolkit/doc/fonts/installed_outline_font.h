#pragma once
// Installed fonts of PostScript outlines (OpenType fonts of CFF outlines,
// Type 1 fonts) as simple fonts of a document: the program is embedded
// whole (a save trims it to the glyphs the document shows), compressed (a CFF font's 'CFF ' table as FontFile3 /Type1C, a Type
// 1 font's clear text, encrypted part and trailer as FontFile), and its
// glyphs are shown through their WinAnsiEncoding names.
#include <cstdint>
#include <string>

#include "core/objects/object.h"

// The three parts a PDF keeps of a Type 1 program: the clear text up to and
// with "eexec" and the blanks after it, the encrypted part (binary), and
// the trailer of zeros and "cleartomark".
struct Type1Parts {
  std::string clear;
  std::string encrypted;
  std::string trailer;
};

// The parts of the Type 1 program `bytes`: a PFB file's segments, or a
// plain (PFA or binary) program split at "eexec" and before the zeros of
// its trailer; a hexadecimal encrypted part is turned into bytes. 0, or
// error 36 "Cannot parse font file '%s'" (with `file`) for a program
// without "eexec", a PFB segment that runs past the file, or an encrypted
// part shorter than its 4 leading bytes.
int fpType1SplitProgram(const uint8_t* bytes, uint32_t size, const char* file, Type1Parts* parts);

// A new stream object of the document holding the parts, compressed, with
// /Length1, /Length2 and /Length3 their sizes; null with the temporary
// file's or the compression's error.
FPStream* fpType1PartsStream(FPDoc* doc, const Type1Parts& parts);

// A new stream object of the document holding the bare CFF program
// `program`, compressed, of /Subtype /Type1C; null with the temporary
// file's or the compression's error.
FPStream* fpCFFProgramStream(FPDoc* doc, const std::string& program);

// The font dictionary (not yet an object of the document) for the installed
// CFF (`cff` non-zero) or Type 1 program `file` under `name`: Subtype
// /Type1, BaseFont `name`, WinAnsiEncoding with FirstChar, LastChar and
// Widths for the codes whose glyph names the program has (the program's
// advances in thousandths of the em), and a FontDescriptor with the
// standard metrics holding the program. Null with the file's error, 36
// "Cannot parse font file '%s'" for a program FreeType cannot open, that is
// not of the kind named or that is CID-keyed, or that names no glyph of
// WinAnsiEncoding, 40 when its licence forbids embedding, or 4.
FPDict* fpInstalledOutlineFontDict(FPDoc* doc, const char* file, const char* name, int cff);
