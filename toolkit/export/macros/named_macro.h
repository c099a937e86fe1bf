#pragma once
// Macro targets that answer a fixed list of names ("NAME" or
// "NAME|OTHER|..."), exactly as written, and hand the expansion to one
// function that learns which name matched.
#include "export/macro/srep.h"
#include "export/macro/srep_write.h"

struct NamedMacro;

// Expands the macro: argc 0 for a macro written without arguments. Writes
// at `*cur`, never at or past `end`; 0 or the error's code (1: no room).
typedef int (*NamedMacroFn)(const NamedMacro* macro, char16_t** cur, char16_t* end, int argc, char16_t** argv);

struct NamedMacro {
  const char* names;    // a static text
  NamedMacroFn expand;
  int which;            // the index of the name last matched
  const char* matched;  // that name within `names`
  int matchedLength;
};

// A target over `names` and `expand`; null with error 4 "CreatTarget".
SrepTarget* namedTargetCreate(const char* names, NamedMacroFn expand, int outputMapFlag);

// Makes and adds the target; one that cannot be made or added is left out.
void addNamedTarget(Srep* srep, const char* names, NamedMacroFn expand, int outputMapFlag = 0);


// Reads a decimal number from the argument's first `maxBytes` bytes, as
// the C library's string-to-double conversion does (locale-independent):
// false when nothing is read.
bool macroNumberArg(const char16_t* text, int maxBytes, double* value);
