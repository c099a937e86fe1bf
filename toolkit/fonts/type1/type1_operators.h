#pragma once
// The operators of font programs, added to the interpreter's table by the
// fonts library's engine part.
#include "core/objects/object.h"

// PostScript resources and dictionaries, which CMap files use too.
int fpfFindresource(FPDoc* doc);
int fpfDefineresource(FPDoc* doc);
int fpfDict(FPDoc* doc);
int fpfDef(FPDoc* doc);
int fpfBegin(FPDoc* doc);
int fpfEnd(FPDoc* doc);

// Type 1 programs; they act only while a font program is read.
int fpfClosefile(FPDoc* doc);
int fpfEexec(FPDoc* doc);
int fpfDefinefont(FPDoc* doc);
int fpfStandardEncoding(FPDoc* doc);
