#pragma once
// Path segments and paint codes. A path is a chain of PathOp segments,
// allocated from a chain arena: in page space for parsed content (the page's
// arena; the path node keeps the first), in glyph space for the outlines the
// fonts build. Records are sized with pathOpSize, never by sizeof.
#include <cstddef>
#include <cstdint>

enum PathOpKind : uint8_t {
  kPathCurveTo = 4,    // x1 y1 x2 y2 x3 y3
  kPathClose = 7,      // no values
  kPathLineTo = 8,     // x y
  kPathMoveTo = 9,     // x y
  kPathRect = 11,      // two opposite corners x0 y0 x1 y1
  kPathCurveV = 12,    // x2 y2 x3 y3: first control point is the current point
  kPathCurveY = 13,    // x1 y1 x3 y3: second control point is the end point
  kPathCircle = 14,    // centre x, centre y, radius
  kPathTwoPoint = 24,  // two points: a glyph outline's quadratic curve (control, end)
};

// Paint codes of path nodes.
enum PathPaintCode : int16_t {
  kPaintFillStroke = 1,      // B, b
  kPaintEOFillStroke = 3,    // B*, b*
  kPaintFill = 5,            // f, F
  kPaintEOFill = 6,          // f*
  kPaintNone = 10,           // n
  kPaintStroke = 15,         // S, s
  kPaintShading = 17,        // sh
  kPaintClip = 18,           // W n
  kPaintEOClip = 19,         // W* n
  kPaintGradientFillStroke = 20,    // gradient path painted as 1
  kPaintGradientEOFillStroke = 21,  // as 3
  kPaintGradientFill = 22,          // as 5 (also from 17)
  kPaintGradientEOFill = 23,        // as 6
};

// One segment: the kind in the top 8 bits of `header`, the number of values
// in the low 24; `values` runs on for that many floats.
struct PathOp {
  uint32_t header;
  PathOp* next;
  float values[1];
};

constexpr uint32_t pathOpHeader(uint8_t kind, uint32_t count) { return uint32_t{kind} << 24 | (count & 0xFFFFFF); }
inline uint8_t pathOpKind(const PathOp* op) { return static_cast<uint8_t>(op->header >> 24); }
inline uint32_t pathOpCount(const PathOp* op) { return op->header & 0xFFFFFF; }

// Bytes of a segment of `count` values; one without values keeps one spare.
inline std::size_t pathOpSize(uint32_t count) {
  return offsetof(PathOp, values) + (count > 0 ? count : 1) * sizeof(float);
}

// 1 for the clipping paint codes 18 to 23.
inline int fpPaintCodeClips(int code) { return code >= kPaintClip && code <= kPaintGradientEOFill; }
