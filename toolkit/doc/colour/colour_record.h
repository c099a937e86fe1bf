#pragma once
// The colour record every layer keeps: a colour-space kind, up to ten
// components and, held apart, what turns the colour into a device colour. A
// plain record copied by value; the records it points to live in a page's or
// the document's chain. Reading and converting colours come with the colour
// work.
#include <cstdint>

#include "core/geometry/geometry_types.h"

struct FPArray;
struct FPColour;
struct FPDict;
struct FPName;
struct FPObj;
struct FPStream;
struct MathFunc;

enum FPColourSpaceKind : uint8_t {
  kSpaceUnset = 0,
  kSpaceDeviceGray = 1,
  kSpaceDeviceRGB = 2,
  kSpaceDeviceCMYK = 3,
  kSpaceCalGray = 4,
  kSpaceCalRGB = 5,
  kSpaceCalCMYK = 6,
  kSpaceLab = 7,
  kSpaceICCBased = 8,
  kSpaceSeparation = 9,
  kSpaceDeviceN = 10,
  kSpaceIndexed = 11,
  kSpacePattern = 12,
  kSpaceShade = 13,
};
constexpr int kSpaceKindCount = 14;

constexpr int kColourMaxComponents = 10;

// What a colour's space is beyond its kind and count: alternate and base
// spaces, tint transform, lookup table, the resources it was named in and the
// pattern or shading it paints. Shared by every colour of that space (a
// page's content sets thousands of colours in a few spaces), so it is never
// changed once a colour points to it: a change makes a new record.
struct FPColourSpaceInfo {
  FPColour* base;       // alternate (ICCBased, Separation, DeviceN), base (Indexed) or underlying (Pattern)
  MathFunc* tint;       // tint transform of Separation and DeviceN
  uint8_t* lookup;      // an Indexed table: entries x base count bytes
  FPDict* resDict;      // resources where the named space, pattern or shading was found
  FPName* spaceName;    // the operand of cs/CS, or an image's /ColorSpace name
  FPArray* spaceArray;  // an image's /ColorSpace array
  FPName* patternName;
  FPDict* patternDict;
  FPObj* spaceObj;      // the colour-space array object read
  char* colorant;       // a Separation space's colorant name
  FPStream* patternStream;  // a tiling pattern's stream
  FPMatrix patternMatrix;   // the CTM in force at scn/SCN
  float whitePoint[3];  // a Lab space's /WhitePoint XYZ; zeros when not given (D50 is taken)
  uint8_t resKind;      // kSpacePattern or kSpaceShade when the colour names one
};

struct FPColour {
  uint8_t space;     // FPColourSpaceKind
  uint8_t count;     // components in use
  uint16_t entries;  // hival + 1 of an Indexed space
  float comps[kColourMaxComponents];  // 0..1; Lab normalised; an Indexed colour's index
  // The renderer's coverage weight of a device colour: 0 full ink, 255 the
  // background left as it is (glyph edges blend between the two).
  int32_t coverage;
  // Null for a space its kind says all of (the device spaces set by g, rg,
  // k and their like); the record lives in the page's or document's chain.
  const FPColourSpaceInfo* spaceInfo;
};

// The colour's space record, or an empty one when it has none.
inline const FPColourSpaceInfo& fpColourInfo(const FPColour& colour) {
  static const FPColourSpaceInfo kNone = {};
  return colour.spaceInfo ? *colour.spaceInfo : kNone;
}

// A DeviceRGB colour of three components (0..1), nothing else set.
inline FPColour fpColourMakeRGB(float red, float green, float blue) {
  FPColour colour = {};
  colour.space = kSpaceDeviceRGB;
  colour.count = 3;
  colour.comps[0] = red;
  colour.comps[1] = green;
  colour.comps[2] = blue;
  return colour;
}
