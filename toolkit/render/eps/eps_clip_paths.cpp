/*
 * Walks a list of page nodes twice to produce PostScript comment text. The first pass describes
 * the images and remembers the matrix of the last one; the second maps the clipping paths through
 * that matrix's inverse and serialises them. In between, the path walk calls the callbacks in
 * `kBuild`, which share one BuildState and append to the last subpath in the order the knots are
 * stored. The writer counts points in threes, so a subpath has to be closed before it is written.
 */
#include "render/eps/eps_clip_paths.h"

#include <cmath>
#include <cstdio>

#include "core/base/int_clamp.h"
#include "core/geometry/matrix.h"
#include "doc/content/image.h"
#include "doc/content/path_walk.h"
#include "render/image/image_draw.h"

namespace {

constexpr double kFixedOne = 16777216.0;  // 24 fraction bits
// Each record is a 2-byte selector and 24 bytes of data: either three points of two 4-byte
// numbers, or counts and flags filled up with zeros.
constexpr int kRecordBytes = 26;
constexpr int kFirstResourceId = 2000;
constexpr std::size_t kHexPerLine = 64;
constexpr float kEdgeTolerance = 0.0001f;

struct BuildState {
  PhotoshopPath* path;
  FPMatrix matrix;
};

FPPoint mapped(const BuildState* state, const FPPoint* p) {
  const FPMatrix& m = state->matrix;
  return {p->x * m.a + p->y * m.c + m.e, p->x * m.b + p->y * m.d + m.f};
}

FPPoint midpoint(FPPoint a, FPPoint b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// Needs at least one subpath. photoshopPathBuild puts one in before the walk, and the callbacks
// only add more.
PhotoshopSubpath& current(BuildState* state) { return state->path->subpaths.back(); }

// A move and n segments leave 1 + 3n points; the two added here, the last knot's after point and
// the first knot's before point, make 3(n + 1), a whole number of knots. Both lie halfway along
// the closing line, which keeps it straight. The `closed` test stops a second pair from being
// added.
void closeSubpath(PhotoshopSubpath& sub) {
  if (sub.points.empty() || sub.closed) return;
  const FPPoint mid = midpoint(sub.points.back(), sub.points.front());
  sub.points.push_back(mid);
  sub.points.push_back(mid);
  sub.closed = true;
}

// A subpath with points is closed and a fresh one made current.
void startSubpath(BuildState* state) {
  if (current(state).points.empty()) return;
  closeSubpath(current(state));
  state->path->subpaths.emplace_back();
}

int onMove(const FPPoint* p, void* user) {
  auto* state = static_cast<BuildState*>(user);
  startSubpath(state);
  current(state).points.push_back(mapped(state, p));
  return 1;
}

void addThree(BuildState* state, FPPoint a, FPPoint b, FPPoint c) {
  PhotoshopSubpath& sub = current(state);
  sub.points.insert(sub.points.end(), {a, b, c});
  sub.hasSegments = true;
}

FPPoint lastPoint(BuildState* state, FPPoint fallback) {
  return current(state).points.empty() ? fallback : current(state).points.back();
}

// Both control points sit at the middle of the line, so the curve through them is straight: from
// (0, 0) to (1, 0) it adds (0.5, 0), (0.5, 0), (1, 0).
int onLine(const FPPoint* p, void* user) {
  auto* state = static_cast<BuildState*>(user);
  const FPPoint to = mapped(state, p);
  const FPPoint mid = midpoint(lastPoint(state, to), to);
  addThree(state, mid, mid, to);
  return 1;
}

int onCurve(const FPPoint* p1, const FPPoint* p2, const FPPoint* p3, void* user) {
  auto* state = static_cast<BuildState*>(user);
  addThree(state, mapped(state, p1), mapped(state, p2), mapped(state, p3));
  return 1;
}

// The second control point coincides with the end point, so the end is stored twice.
int onCurveY(const FPPoint* p1, const FPPoint* p3, void* user) {
  auto* state = static_cast<BuildState*>(user);
  const FPPoint end = mapped(state, p3);
  addThree(state, mapped(state, p1), end, end);
  return 1;
}

// The first control point coincides with the current point, which is therefore repeated as that
// knot's after point.
int onCurveV(const FPPoint* p2, const FPPoint* p3, void* user) {
  auto* state = static_cast<BuildState*>(user);
  const FPPoint end = mapped(state, p3);
  addThree(state, lastPoint(state, end), mapped(state, p2), end);
  return 1;
}

int onRect(const FPPoint* a, const FPPoint* b, void* user) {
  auto* state = static_cast<BuildState*>(user);
  startSubpath(state);
  const FPPoint p0 = mapped(state, a), p1 = mapped(state, b);
  const float xm = (p0.x + p1.x) / 2, ym = (p0.y + p1.y) / 2;
  PhotoshopSubpath& sub = current(state);
  // Four complete knots, starting with the anchor p0. For corners (0, 0) and (1, 1) the anchors
  // are (0, 0), (0, 1), (1, 1), (1, 0), with the points between them at the middles of the sides.
  // Nothing is left for closeSubpath to add.
  sub.points.insert(sub.points.end(), {{p0.x, p0.y}, {p0.x, ym}, {p0.x, ym}, {p0.x, p1.y}, {xm, p1.y}, {xm, p1.y},
                                       {p1.x, p1.y}, {p1.x, ym}, {p1.x, ym}, {p1.x, p0.y}, {xm, p0.y}, {xm, p0.y}});
  sub.closed = true;
  return 1;
}

int onClose(void* user) {
  PhotoshopSubpath& sub = current(static_cast<BuildState*>(user));
  if (sub.points.empty()) return 1;
  const FPPoint mid = midpoint(sub.points.back(), sub.points.front());
  sub.points.push_back(mid);
  sub.points.push_back(mid);
  sub.closed = true;
  return 1;
}

constexpr FPPathCallbacks kBuild = {onMove, onLine, onCurve, onCurveY, onCurveV, onRect, nullptr, nullptr, onClose};

// `digits` is a minimum: shorter values get leading zeros (26 in 4 digits is 001A), but a larger
// value is not cut, so it must fit its field.
void hex(std::string* text, uint32_t value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%.*X", digits, value);
  *text += buffer;
}

void zeros(std::string* text, int bytes) { text->append(static_cast<std::size_t>(bytes) * 2, '0'); }

// A fraction of the image as 8.24 fixed point; a point far outside the
// image (a damaged path) is held to the range the format has.
uint32_t fixed(double value) { return static_cast<uint32_t>(trvClampToInt(value * kFixedOne)); }

// The vertical coordinate goes first and is measured downwards from the top, hence 1 - y. The
// point (0.5, 0.75) becomes 00400000 00800000.
void point(std::string* text, FPPoint p) {
  hex(text, fixed(1.0 - p.y), 8);
  hex(text, fixed(p.x), 8);
}

int knotsOf(const PhotoshopSubpath& sub) { return static_cast<int>(sub.points.size() / 3); }

// A path of one rectangle (no segments, or edges running along the axes in
// turn) that covers the whole image clips nothing: it is left out.
bool coversImage(const PhotoshopPath& path) {
  if (path.subpaths.size() != 1) return false;
  const std::vector<FPPoint>& p = path.subpaths[0].points;
  if (p.size() != 12) return false;
  float left = p[0].x, right = p[0].x, bottom = p[0].y, top = p[0].y;
  for (const FPPoint& q : p) {
    left = std::min(left, q.x), right = std::max(right, q.x);
    bottom = std::min(bottom, q.y), top = std::max(top, q.y);
  }
  // Control points are tested as well as anchors. A diamond touching all four sides fails here,
  // because the middles of its slanted edges lie on none of the bounds.
  for (const FPPoint& q : p) {
    const bool onEdge = std::fabs(q.x - left) < kEdgeTolerance || std::fabs(q.x - right) < kEdgeTolerance ||
                        std::fabs(q.y - bottom) < kEdgeTolerance || std::fabs(q.y - top) < kEdgeTolerance;
    if (!onEdge) return false;
  }
  return left <= kEdgeTolerance && bottom <= kEdgeTolerance && right >= 1 - kEdgeTolerance && top >= 1 - kEdgeTolerance;
}

const char* modeOf(const FPColour& space) {
  // An indexed image is described by the space its palette entries are in.
  const FPColour& base = space.space == kSpaceIndexed && fpColourInfo(space).base ? *fpColourInfo(space).base : space;
  switch (base.space) {
    case kSpaceDeviceGray:
    case kSpaceCalGray: return "1 ";
    case kSpaceDeviceRGB:
    case kSpaceCalRGB: return "3 ";
    case kSpaceLab: return "2 ";
    case kSpaceDeviceCMYK:
    case kSpaceCalCMYK: return "4 ";
    case kSpaceICCBased: return base.count == 1 ? "1 " : base.count == 3 ? "3 " : base.count == 4 ? "4 " : "";
    default: return "";
  }
}

std::string imageComment(VisObj* node) {
  const FPImageInfo* info = fpImageGetInfo(node);
  std::string text = "%ImageData: " + std::to_string(info->width) + " " + std::to_string(info->height) + " " +
                     std::to_string(info->bitsPerComponent) + " ";
  if (!info->imageMask) text += modeOf(info->colour);
  // One-bit images give the bytes in a row, rounded up: a width of 100 gives 13.
  text += info->bitsPerComponent == 1 ? "0 " + std::to_string((info->width + 7) / 8) + " " : std::string("0 1 ");
  text += info->imageMask ? "2 \">> imagemask\"\n" : "2 \">> image\"\n";
  return text;
}

}  // namespace

void photoshopPathBuild(PhotoshopPath* path, const VisObj* pathNode, const FPMatrix* matrix) {
  path->subpaths.assign(1, PhotoshopSubpath{});
  BuildState state = {path, *matrix};
  fpPathEnumerate(pathNode, &kBuild, &state);
  closeSubpath(path->subpaths.back());
  // A lone move closes to 3 points and is dropped here, while a single closed line has 6 and
  // stays. The path may end up with no subpaths, which the caller must check.
  if (path->subpaths.back().points.size() < 4) path->subpaths.pop_back();
}

void photoshopWriteResource(std::string* text, const PhotoshopPath& path, int number, int resourceId) {
  *text += "3842494D";
  hex(text, static_cast<uint32_t>(resourceId), 4);
  const std::string name = "Clip " + std::to_string(number);
  hex(text, static_cast<uint32_t>(name.size()), 2);
  for (unsigned char c : name) hex(text, c, 2);
  // The length byte and the name together must take an even number of bytes: "Clip 1" takes 7 and
  // gets a zero byte, "Clip 10" takes 8 and gets none.
  if (name.size() % 2 == 0) zeros(text, 1);
  // Must agree with the records written below: two leading ones, then one per subpath and one per
  // knot. A single rectangle gives 26 * (2 + 1 + 4) = 182, written 000000B6.
  uint32_t size = 2 * kRecordBytes;
  for (const PhotoshopSubpath& sub : path.subpaths)
    if (!sub.points.empty()) size += kRecordBytes * (1 + static_cast<uint32_t>(knotsOf(sub)));
  hex(text, size, 8);
  hex(text, 6, 4), zeros(text, 24);  // path fill rule
  hex(text, 8, 4), zeros(text, 24);  // initial fill rule: not all pixels
  for (const PhotoshopSubpath& sub : path.subpaths) {
    if (sub.points.empty()) continue;
    const int knots = knotsOf(sub);
    hex(text, 0, 4), hex(text, static_cast<uint32_t>(knots), 4), zeros(text, 22);
    const std::vector<FPPoint>& p = sub.points;
    for (int k = 0; k < knots; ++k) {
      hex(text, 1, 4);
      const std::size_t anchor = static_cast<std::size_t>(3 * k);
      // The first knot's before point is stored last, so with 4 knots it is p[11]; the other knots
      // find theirs just ahead of the anchor.
      point(text, anchor == 0 ? p[3 * static_cast<std::size_t>(knots) - 1] : p[anchor - 1]);
      point(text, p[anchor]);
      point(text, p[anchor + 1]);
    }
  }
}

int epsWriteClipPathResource(std::string* out, VisObj** nodes, int32_t count) {
  FPMatrix imageMatrix = {1, 0, 0, 1, 0, 0};
  for (int32_t i = 0; i < count; ++i) {
    if (nodes[i]->kind != kVisImage && nodes[i]->kind != kVisInlineImage) continue;
    *out += imageComment(nodes[i]);
    imageMatrix = fpImageGetInfo(nodes[i])->ctm;
  }
  std::string text;
  int number = 1;
  for (int32_t i = 0; i < count; ++i) {
    const VisObj* node = nodes[i];
    if (node->kind != kVisPath) continue;
    const int code = fpVisPath(node)->paintCode;
    // Relies on the clipping paint codes being consecutive.
    if (code < kPaintClip || code > kPaintGradientEOFillStroke) continue;
    FPMatrix inverse;
    // An image matrix without an inverse gives no unit square to map into, so the path is skipped.
    if (!calcImageInverseMatrix(&inverse, &imageMatrix)) continue;
    PhotoshopPath path;
    photoshopPathBuild(&path, node, &inverse);
    if (path.subpaths.empty() || coversImage(path)) continue;
    // The number advances only for paths written, so names and ids have no gaps: "Clip 1" with
    // 2000, "Clip 2" with 2001.
    photoshopWriteResource(&text, path, number, kFirstResourceId + number - 1);
    ++number;
  }
  if (text.empty()) return 0;
  // Two digits make a byte. One rectangle as "Clip 1" comes to 200 bytes, that is 400 digits on 7
  // lines.
  std::size_t bytes = (text.size() + 1) / 2;
  bytes += bytes % 2;
  *out += "%BeginPhotoshop: " + std::to_string(bytes);
  for (std::size_t at = 0; at < text.size(); at += kHexPerLine) *out += "\n% " + text.substr(at, kHexPerLine);
  *out += "\n%EndPhotoshop\n";
  return 0;
}
