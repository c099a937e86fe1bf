#pragma once
// libpng set up so that its errors and warnings reach the toolkit: an error
// records error 22 "PNG engine failed" (the library's text goes to the
// trace) and jumps back to the setjmp of the caller, which must be a plain
// function owning no C++ objects; warnings go to the trace only.
#include <png.h>

// A write structure with the toolkit's handlers, or null.
png_structp pngGlueCreateWrite();

// One row, and the end of the image, each under its own jump point: 0, or
// error 22 when libpng fails.
int pngGlueWriteRow(png_structp png, png_bytep row);
int pngGlueWriteEnd(png_structp png, png_infop info);

// An uncompressed tEXt chunk of `key` and `text` (null counts as empty);
// the strings must outlive the chunk's use.
png_text pngGlueText(const char* key, const char* text);
