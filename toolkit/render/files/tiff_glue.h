#pragma once
// libtiff set up so that its errors and warnings reach the toolkit's error
// status and trace, never a console.
#include <tiffio.h>

#include <cstdio>

// Installs the toolkit's error and warning handlers (process-wide; the
// rendering library's engine part does it at the engine's first start).
void tiffGlueInstallHandlers();

// Opens a libtiff handle writing to the open C stream `file` (its
// descriptor is duplicated, so closing the handle leaves `file` open).
// Null with error 16 `failure` when it cannot.
TIFF* tiffGlueOpenWrite(FILE* file, const char* name, const char* failure);

// Closes the handle without finishing the file (an abandoned write).
void tiffGlueDiscard(TIFF* tiff);

// The last and the first message of libtiff's error handler (empty when
// none since the last clear), and clearing both.
const char* tiffGlueLastError();
const char* tiffGlueFirstError();
void tiffGlueClearError();
