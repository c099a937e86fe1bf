#pragma once
// Cubic Bezier curves as small linked records halved until flat: the hit
// tests flatten path curves with them, and the renderer draws curves with
// the same records, halving and flatness test (its own tolerance).
#include "core/geometry/geometry_types.h"
#include "core/geometry/path_op.h"

struct FPBezCurve {
  float x0, y0, x1, y1, x2, y2, x3, y3;  // the four control points
  FPRect box;        // of the control points when made from a segment; halves keep the whole curve's
  FPBezCurve* next;
};

// Each halving doubles a curve's pieces: a curve not flat after this many
// halvings is taken as it is.
constexpr int kBezMaxHalvings = 16;
// Coordinates beyond this (or not finite) are refused.
constexpr float kBezMaxCoordinate = 1e7f;

// A new zero-filled curve (tag "fpBezCurveCreate"), freed with its list;
// null with error 4.
FPBezCurve* fpBezCurveCreate();

// Frees every curve of the list from `first`; returns null.
FPBezCurve* fpBezCurveListFree(FPBezCurve* first);

// Fills `curve` from a curve segment starting at `current` and sets its
// box: kind 4 gives the current point and its three points; kind 12 the
// current point twice, then its two; kind 13 the current point, its first
// point and its end point twice. 0, or error 24 for another kind or a
// segment short of values.
int fpBezCurveFromSegment(const FPPoint* current, const PathOp* segment, FPBezCurve* curve);

// 1 when the midpoint of the inner control points lies within `tolerance`
// of the curve's point at t = 0.5.
int fpBezCurveIsFlat(const FPBezCurve* curve, float tolerance);

// Halves the curve at t = 0.5 into `first` and `second` (either may be
// `curve` itself), both keeping the curve's box and link.
void fpBezCurveHalve(const FPBezCurve* curve, FPBezCurve* first, FPBezCurve* second);

// Halves the curve at t = 0.5: the record keeps the first half and a new
// record after it holds the second. 0, or error 4 (the curve unchanged).
int fpBezCurveSplit(FPBezCurve* curve);

// Halves every curve of the list until each piece is flat within
// `tolerance` or has been halved kBezMaxHalvings times. 0, or error 19 for
// a curve with a coordinate that is not finite or beyond kBezMaxCoordinate
// (checked before any halving), or error 4; the list stays whole either way.
// Each halving counts a unit of work (trvWorkAdd).
int fpBezCurveListFlatten(FPBezCurve* first, float tolerance);

// The same, halving only the pieces whose control points come into
// `focus`: a piece wholly outside it is left as it is, its control polygon
// standing for it. That polygon runs between the same ends inside the
// same box, so it crosses any line outside `focus` as often and in the
// same directions: a test about the area of `focus` needs no finer pieces,
// and the work stays bounded however large the curves are.
int fpBezCurveListFlattenAround(FPBezCurve* first, float tolerance, const FPRect* focus);
