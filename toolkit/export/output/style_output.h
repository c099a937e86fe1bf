#pragma once
// The two ways every export text goes out: a template expanded through the
// macro language into a growing buffer, and finished text written to the
// stack of output sinks (through an output map or not).
#include "export/outmap/output_map.h"
#include "export/style/trv_style.h"

struct TRVDoc;

// Largest expansion buffer, in units.
constexpr int kMaxOutputUnits = 0x7FFFFF;

// `text` expanded with `doc` the active document into a new text (the
// caller's), its buffer's size in units in `*size` (may be null). The buffer
// starts at the limit MinBuffSize and doubles while the output does not fit;
// the written marks of the toolkit record's items are cleared before each
// retry. Null with error 1 "%d bytes required" past 0x7FFFFF units, 4 "macro
// expansion", or the expander's code with "Macro %s in %s" (its message and
// the template).
char16_t* expandOutputText(TRVDoc* doc, OutputMap* map, const char16_t* text, int* size);

// `text` expanded in `style` (the active style, the scheme pass off) through
// its output map, and the result written to the sinks as it is. 0; 12 "No
// output map set in style"; the expansion's or the sinks' error.
int writeStyleText(TRVDoc* doc, TRVStyle* style, const char16_t* text);

// The opening (`opening` set) or closing text of the style's link text
// `kind` (StyleLink), as writeStyleText writes it; nothing when it is empty.
int writeLinkText(TRVDoc* doc, TRVStyle* style, int kind, int opening);

// Finished `text` written to the sinks through `map`: 0 or the sinks' error.
int writeText(TRVDoc* doc, OutputMap* map, const char16_t* text);

// Writes `text` to the top sink (through `map` when `throughMap` is set) and
// on down the stack until a sink that is exclusive has had it. An empty
// stack first gets a file sink on "output.txt" in the current folder. 0; 27
// without the toolkit record; the file's or a failing sink's error.
int writeToSinks(OutputMap* map, const char16_t* text, int throughMap);
