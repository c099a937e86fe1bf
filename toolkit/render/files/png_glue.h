#pragma once
// libpng set up so that its errors and warnings reach the toolkit: an error
// records error 22 "PNG engine failed" (the library's text goes to the
// trace) and jumps back to the setjmp of the caller, which must be a plain
// function owning no C++ objects; warnings go to the trace only.
#include <png.h>

// A write structure with the toolkit's handlers, or null.
png_structp pngGlueCreateWrite();
