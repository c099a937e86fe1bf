#pragma once
// The steps of one macro's expansion, shared by the expander's files.
#include "export/macro/srep.h"

// A macro parsed in its working copy: the name and its arguments, each
// terminated inside the copy (arguments still hold their nested macros).
struct MacroFields {
  char16_t* fields[kSrepMaxArguments + 1];  // the name first
  int count;                                 // fields in use, the name included
  int consumed;  // units from the open bracket to the closing one, both included
};

// Parses the macro at the start of `copy` (its open bracket), changing the
// copy in place: quotation marks are removed and fields terminated. 0, or
// error 2 "Missing ']' from '%s' macro", 7 "Too many arguments in macro" or
// 8 "Missing quotation mark in macro".
int srepParseMacro(char16_t* copy, MacroFields* macro);

// The target that answers `name`, through the hot entries first; null with
// error 9 "Unknown macro encountered: %s".
SrepTarget* srepLookup(Srep* srep, const char16_t* name);

// Expands the arguments of `macro` (fields 1 on) one after another into
// `buffer` (kSrepArgumentUnits units), pointing `argv` at the results. Clears
// the error status first and returns it at the end: 0, 28 "Macro arguments
// too large on expansion" when they do not fit, or the first failure.
int srepExpandArgs(Srep* srep, const MacroFields* macro, char16_t* buffer, char16_t** argv);

// Calls the target with `argc` arguments at `*cur` (through the output map
// at the top level when the target asks for it). 0 or the failure's code.
int srepDispatch(Srep* srep, SrepTarget* target, int argc, char16_t** argv, char16_t** cur, char16_t* end);

// `text` in 8-bit form for messages (cut to the buffer).
void srepNameForMessage(char* out, int size, const char16_t* text);
