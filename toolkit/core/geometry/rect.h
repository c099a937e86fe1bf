#pragma once
// Building, combining and comparing axis-aligned rectangles. Tests return
// 0 or 1; an out rectangle may be one of the inputs.
#include "core/geometry/geometry_types.h"

// Moves left and right out by dx, top and bottom out by dy; returns `r`.
FPRect* fpRectGrow(FPRect* r, float dx, float dy);

// Grows `r` about its centre by `f` times its width and height; returns `r`.
FPRect* fpRectInflate(FPRect* r, float f);

// 1 when left <= x <= right and bottom <= y <= top. Three names, one test.
int fpRectContainsPoint(const FPRect* r, const FPPoint* p);
int fpRectHasPoint(const FPRect* r, const FPPoint* p);
int fpRectHoldsPoint(const FPRect* r, const FPPoint* p);

// 1 when `p` is at most `d` outside the left and right sides and either
// between bottom and top or within `d` of the nearer of them.
int fpRectNearPoint(const FPRect* r, const FPPoint* p, float d);

// Sets `out` to the centre of `r`.
void fpRectCentre(FPPoint* out, const FPRect* r);

// Moves the side of a normalised `r` that `p` lies beyond out to `p`.
void fpRectAddPoint(const FPPoint* p, FPRect* r);

// Sets `out` to the smallest rectangle holding both.
void fpRectUnion(FPRect* out, const FPRect* a, const FPRect* b);

// As fpRectUnion, ignoring a null rectangle; both null leaves `out` unchanged.
void fpRectUnionNonNull(FPRect* out, const FPRect* a, const FPRect* b);

// 1 when every side differs by less than 0.0001.
int fpRectEqual(const FPRect* a, const FPRect* b);

// 1 unless some side differs by more than 5 units.
int fpRectNearlySame(const FPRect* a, const FPRect* b);

// 1 when top == bottom and left == right, compared exactly.
int fpRectIsNull(const FPRect* r);

// Sets all four sides to 0; returns `r`.
FPRect* fpRectClear(FPRect* r);

// Swaps top and bottom unless top > bottom, and left and right unless right > left.
void fpRectNormalise(FPRect* r);

// The largest side of a page that readers take (units of 1/72 inch).
constexpr float kMaxPageSide = 14400;

// Checks a page box or a page area given from outside (a file, a command,
// a dialog) before it is set or drawn: 0, or error 19 naming `what`: "%s is
// not a number" when a value is not finite, "%s is too large (W x H units;
// at most 14400 a side)", and with `needsArea` "%s has no width or height"
// for a side of zero.
int fpRectCheckPageArea(const FPRect* box, const char* what, int needsArea);

// (right - left) x (top - bottom).
float fpRectArea(const FPRect* r);

// Mirrors `r` in place across the width of `space`.
void fpRectMirrorX(const QuadSpace* space, FPRect* r);

// Reflects `r` in place about the line y = y0, resp. x = x0.
void fpRectReflectY(FPRect* r, float y0);
void fpRectReflectX(FPRect* r, float x0);

// Converts between the two field orders of a rectangle.
void fpRectFromTRVRect(FPRect* out, const TRVRect* r);
void trvRectFromFPRect(TRVRect* out, const FPRect* r);
