#pragma once
// Where CMaps come from: named CMap files of the engine's CMap folder and
// ToUnicode streams of font dictionaries, each run through the interpreter
// in its CMap read mode, where only the CMap vocabulary runs.
#include <string>

#include "core/objects/object.h"
#include "fonts/cmap/cmap.h"

// usecmap chains longer than this fail (a CMap that uses itself, say).
constexpr int kCMapUseDepthLimit = 8;

// 1 when `name` may name a file of the CMap folder: 1 to 127 characters of
// [A-Za-z0-9._+-], not starting with "." and never holding "..", so that no
// document can make the reader open a file outside the folder. Else 0.
int fpCMapNameIsSafe(const char* name);

// Runs CMap text `file` (rewound) in the CMap read mode of `doc`, the main
// chain current outside range blocks, under a budget of kRunLimitsProgram.
// The text sees only the dictionaries it makes (its names die with the run).
// Whatever the text does, the interpreter state, the dictionary stack and the
// current chain are as before afterwards, and no range block stays open. The
// current CMap is left in its slot. 0, or the run's error; error 28 "CMaps
// nested too deep" past kCMapUseDepthLimit nested runs.
int fpCMapRun(FPDoc* doc, FPStream* file);

// The text of a CMap made without the CMap folder (Identity-H and
// Identity-V: two-byte codes that are their own CIDs), or "" for any
// other name.
std::string fpCMapBuiltInText(const char* name);

// The CMap of the file `name` in the CMap folder (fpSetCMapDir), owned by
// the caller; a name fpCMapBuiltInText knows is made from its text
// instead. While a CMap is current (usecmap) the file adds to it and the
// same record is returned (taken out of the slot). Null with error 6 "Bad
// CMap name '%s'" for a name fpCMapNameIsSafe refuses, error 5 without a
// CMap folder, the file feed's error when the file cannot be opened, the
// run's error (a partial CMap made by this call is freed; one that was
// current stays current), or error 15 "No CMap in '%s'".
CMap* fpCMapLoadFile(FPDoc* doc, const char* name);

// The CMap of a CMap stream (a ToUnicode map, or an embedded Encoding CMap),
// owned by the caller. The stream is rewound before and closed after. Null
// with the run's error when its text fails (nothing partial is kept), or
// without error when the text defines no CMap.
CMap* fpCMapReadStream(FPDoc* doc, FPStream* stream);

// The CMap of the font dictionary's ToUnicode stream, a hold on the record
// shared by the fonts that name the same stream (fpCMapShelfStream; dropped
// with fpCMapFree). Null (no failure of the font) without a ToUnicode stream
// or when its text fails, the error status then holding the reason.
CMap* fpFontReadToUnicode(FPDict* fontDict, FPDoc* doc);

// How many CMap runs are under way (1 inside a CMap, 2 inside a CMap that
// it uses, ...); 0 outside.
int fpCMapRunDepth();
