#pragma once
// Interned names. Every name text has one record in the engine's name arena,
// so names compare by record; records live until the last engine stop.
#include "core/objects/object.h"

// The record for `text`, made on first use. Null with error 28 "Name too
// long" for a text of more than kNameMaxLength bytes, error 27 before the
// engine has started, error 4 when memory runs out.
FPName* fpNameIntern(const char* text);

// The same operation under the name the page, font and export code use.
FPName* fpNameFromStr(const char* text);

// The record of `text` when it has been interned already, else null (no
// error). Lookups of words that may be new use it so they grow nothing.
FPName* fpNameFind(const char* text);

// Engine start and stop only: the name arena and its index. Create returns 0
// or the error code (4); free drops every name.
int fpNameTableCreate();
void fpNameTableFree();
