#pragma once
// The graphics state while content is parsed into a display list. Every page
// holds a current one and a stack of saved ones; the operators that change
// it come with the graphics-state work.
#include <cmath>
#include <cstdint>

#include "core/geometry/geometry_types.h"
#include "doc/colour/colour_record.h"

struct FPArray;
struct FPDict;
struct FPFont;
struct VisObj;

constexpr int kGStateStackSize = 128;
constexpr int kExtGStackSize = 256;
// The miter limit content starts with; nodes made without one (0) have it.
constexpr float kDefaultMiterLimit = 10;
inline float fpMiterLimitOrDefault(float limit) { return limit > 0 ? limit : kDefaultMiterLimit; }
// The limit a content's value sets: below 1 it is 1 (every join bevelled);
// a value that is no finite number leaves `current`, so no "inf" or "nan"
// is ever written back.
inline float fpMiterLimitFrom(float value, float current) {
  return std::isfinite(value) ? (value < 1 ? 1.0f : value) : current;
}

struct GState {
  FPMatrix ctm;            // user space to page space
  FPPoint currentPoint;    // page space
  VisObj* clipPath;        // the clipping path node in force; new nodes take it as clipParent
  FPDict* extGState;       // the ExtGState dictionary applied last
  FPDict* extGMerged;      // entries merged from every ExtGState applied
  FPDict* extGStack[kExtGStackSize];  // in force, outermost first
  int32_t extGTop;         // -1: empty
  FPMatrix extGMaskCtm;    // the CTM at the last gs whose dictionary has /SMask: where its mask is placed
  FPColour fill;
  FPColour stroke;
  float lineWidth;
  uint8_t flatness;
  uint8_t lineJoin;
  uint8_t lineCap;
  float miterLimit;        // M: at least 1
  float dashPhase;         // kept whole: phases above 255 or with fractions are common
  FPArray* dashArray;
  uint8_t clipPending;     // a point clip: the next path ended by n becomes the clip
  float charSpacing;
  float wordSpacing;
  float horizScale;        // percent
  float leading;           // stored negated
  float rise;
  float fontSize;
  float textHeight;        // one em in page units, from the last text node
  FPFont* font;
  uint8_t renderMode;
  FPMatrix textMatrix;
  FPMatrix lineMatrix;
  FPMatrix renderMatrix;
  // The text position in doubles while it rounds to renderMatrix's
  // translation: a line of thousands of strings and TJ numbers, each moving
  // a float position, would lose a rounding at every move.
  double penX, penY;
};
