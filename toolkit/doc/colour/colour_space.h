#pragma once
// Colour spaces: reading colour-space names and arrays from content and
// resources into FPColour records, Indexed lookup tables, and reducing any
// colour to a device colour. Records that a colour links to (base spaces,
// tint functions, lookup tables) come from the page's chain and live as long
// as it.
#include <cstdint>

#include "core/base/chain.h"
#include "core/objects/object.h"
#include "doc/colour/colour_record.h"
#include "doc/page/page_record.h"

// Base spaces inside base spaces (an alternate of an alternate ...): deeper
// nesting fails with error 28.
constexpr int kColourSpaceMaxDepth = 8;

// "DeviceGray", "DeviceRGB", ... by kind; "Bad Space" for 0, "UNKNOWN" for
// kinds outside the table. A static text.
const char* fpColourSpaceKindText(int kind);
// The name object of that text (fpObjName's shared object, overwritten by
// its next call); null when the name cannot be interned.
FPObj* fpColourSpaceGetName(int kind);

// The kind of a colour-space name ("DeviceGray" or "G", "DeviceRGB" or "RGB",
// "DeviceCMYK" or "CMYK", "CalGray", "CalRGB", "Lab", "ICCBased", "Indexed"
// or "I", "Separation", "DeviceN", "Pattern"), 0 for any other text, and its
// component count in `*count` (when not null; 0 when the array decides).
int fpColourSpaceKindByName(const char* name, int* count);

// A static black DeviceGray colour.
const FPColour* fpColourGetBlack();

// A zeroed record from `chain` (a null chain: a heap block the caller frees)
// with `entries` copied from `parent` when given. Null with error 4.
FPColour* fpColourNew(TRVChain* chain, const FPColour* parent);

// Points `colour` at a space record holding `info` (null for an empty one):
// the page's record of the same fields while its colour cache is kept (one
// record per distinct space however many colours are set in it), else a new
// one from the page's chain. 0, or error 4 (the colour left as it was).
int fpColourSetInfo(FPPage* page, FPColour* colour, const FPColourSpaceInfo& info);

// The same without a page: a new record from `chain` (a null chain: the
// document's main chain is not known here, so a chain is required). 0, or
// error 4.
int fpColourSetInfoIn(TRVChain* chain, FPColour* colour, const FPColourSpaceInfo& info);

// Reads a colour-space object (a name, a resource name under /ColorSpace of
// the resources in force, or an array) into `out`; other objects leave `out`
// as it was. Errors (the colour then partly filled): 3 "Bad colourspace"
// for no object; the resource lookup's error; 12 "Invalid CS name '%s'",
// "Array required for colorspace '%s'", "Name required for colorspace
// array", "Bad colorspace name", "Stream required for ICCBased colourspace",
// "separation colour's array is invalid"; 35 "Bad entry in Sep/DevN
// colourspace", "Integer required for /Indexed hival"; 34 or 35 for a
// missing or bad ICCBased /N; 28 "Too many colour components (%d)" above
// kColourMaxComponents, 19 "Bad colour component count %d" below 1, 19
// "Indexed hival %d out of range" outside 0..65534; 28 "Colour space nested
// too deeply"; a tint function's load error; 4.
int fpColourSpaceRead(FPPage* page, const FPObj* space, FPColour* out);

// fpColourSpaceRead with the colour's space record starting as `start` (the
// name or array the colour was given by) rather than as it was.
int fpColourSpaceReadFrom(FPPage* page, const FPObj* space, FPColour* out, const FPColourSpaceInfo& start);

// The record of a function object (a dictionary or a stream: a tint
// transform, a shading's function) in the page's chain, read once per page
// parse however often the content names it. 0, or error 4 (`*out` null)
// or fpMathFuncLoadObj's error (`*out` the record as far as it was read).
int fpColourReadFunction(FPPage* page, const FPObj* function, MathFunc** out);

// Loads the lookup table of an Indexed colour into its base (nothing when
// the base has one) and converts it down to a device space. A table shorter
// than hival + 1 entries is completed with black entries. 0, or error 3
// "Indexed colour without base", 35 "Bad colour lookup table", 4 "color look
// up", or a stream's read error.
int fpColourLoadLookup(FPPage* page, FPColour* colour);

// The device record (kinds 1 to 7) holding an Indexed colour's converted
// table, its table loaded first; null when loading fails or there is none.
FPColour* fpColourIndexedDevice(FPPage* page, FPColour* colour);

// The first record of kind 1 to 7 from `colour` down its base chain, or null.
FPColour* fpColourFirstDevice(FPColour* colour);

// The components of the base space for an ICCBased, Separation or DeviceN
// colour, in a static array overwritten by the next call: ICCBased over Lab
// gives RGB, other ICCBased colours their own components (one without a base
// is marked DeviceRGB or DeviceCMYK by its count); Separation and DeviceN
// evaluate the tint transform with every component in order, "All" giving 1
// - tint and "None" 1 for each output, and results for a Lab base stored
// normalised. Null for other kinds, a missing base, or a failed evaluation.
const float* fpColourTint(FPColour* colour);

// Reduces a colour to a device colour in `out`: Separation and DeviceN
// through their tint, ICCBased through its alternate, Lab to DeviceRGB,
// Indexed through its table (index clamped to 0..hival); Pattern, Shade and
// colours that cannot be reduced give black DeviceGray; kind 0 leaves `out`
// alone. 0, or fpColourLoadLookup's error.
int fpColourToDevice(FPPage* page, FPColour* out, FPColour* colour);
