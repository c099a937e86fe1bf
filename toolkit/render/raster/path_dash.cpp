#include "render/raster/path_dash.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/base/error_status.h"
#include "core/base/trace.h"
#include "core/objects/array.h"
#include "core/objects/object_access.h"
#include "doc/content/path_paint.h"
#include "render/raster/raster_contours.h"

namespace {

// A dot's stand-in segment, device pixels: long enough to give the caps a
// direction, too short to show.
constexpr float kDotLength = 0.01f;
// renderEachContour's stop code for a pattern over its budget.
constexpr int kOverBudget = -1;

bool readLengths(FPArray* array, StrokeDash* dash, float scale) {
  const int count = fpArrayCount(array);
  const int taken = count % 2 ? 2 * count : count;
  if (count == 0 || taken > kDashMaxLengths) return false;
  bool anyOn = false;
  for (int i = 0; i < count; ++i) {
    const FPObj* entry = fpArrayGetObj(array, i);
    if (!entry || (entry->type != kObjInt && entry->type != kObjReal)) return false;
    const float length = fpObjToFloat(entry) * scale;
    if (!(length >= 0) || !std::isfinite(length)) return false;
    anyOn = anyOn || length > 0;
    dash->lengths[i] = length;
    if (taken > count) dash->lengths[count + i] = length;
  }
  dash->count = taken;
  return anyOn;
}

// The walk through the pattern along one path.
struct Dasher {
  const StrokeDash* dash;
  float xScale;
  float yScale;
  std::vector<RasterPoint>* out;
  std::vector<int32_t>* ends;
  std::vector<FPPoint>* dots;  // null: dots become short pieces
  int steps;
  int index;        // the entry in force
  float remaining;  // page units left of it
  int pieceStart;   // index in `out` of the current piece's first point
};

bool isOn(const Dasher& d) { return d.index % 2 == 0; }

void restart(Dasher* d) {
  d->index = 0;
  d->remaining = d->dash->lengths[0];
  float phase = d->dash->phase;
  for (int i = 0; i < d->dash->count && phase > 0; ++i) {
    if (phase < d->remaining) {
      d->remaining -= phase;
      break;
    }
    phase -= d->remaining;
    d->index = (d->index + 1) % d->dash->count;
    d->remaining = d->dash->lengths[d->index];
  }
}

void add(Dasher* d, FPPoint p) { d->out->push_back({p.x, p.y, 0, 0}); }

// Continues the current piece to `p`; a point where the piece stands already
// adds nothing, so that a zero-length dash stays a single point.
void extend(Dasher* d, FPPoint p) {
  const RasterPoint& last = d->out->back();
  if (last.x != p.x || last.y != p.y) add(d, p);
}

void beginPiece(Dasher* d, FPPoint p) {
  d->pieceStart = static_cast<int>(d->out->size());
  add(d, p);
}

// Ends the current piece; one of a single point is a dot when `dot` (kept
// aside, or made a short piece along `direction`), and is dropped otherwise.
void endPiece(Dasher* d, FPPoint direction, bool dot) {
  const int size = static_cast<int>(d->out->size());
  if (size - d->pieceStart == 1) {
    const RasterPoint p = d->out->back();
    if (!dot || d->dots) {
      d->out->pop_back();
      if (dot) d->dots->push_back({p.x, p.y});
      return;
    }
    add(d, {p.x + direction.x * kDotLength, p.y + direction.y * kDotLength});
  }
  d->out->back().endsSubpath = 1;
  d->ends->push_back(static_cast<int32_t>(d->out->size() - 1));
}

// Walks one segment: each pattern boundary on it ends or begins a piece.
bool walkSegment(Dasher* d, FPPoint p0, FPPoint p1) {
  const float dx = p1.x - p0.x, dy = p1.y - p0.y;
  const float length = std::hypot(dx / d->xScale, dy / d->yScale);
  if (length <= 0) return true;
  const float deviceLength = std::hypot(dx, dy);
  const FPPoint direction = {dx / deviceLength, dy / deviceLength};
  float t = 0;
  while (length - t >= d->remaining) {
    if (++d->steps > kDashPieceBudget) return false;
    t += d->remaining;
    const FPPoint q = {p0.x + dx * (t / length), p0.y + dy * (t / length)};
    if (isOn(*d)) {
      extend(d, q);
      endPiece(d, direction, true);
    }
    d->index = (d->index + 1) % d->dash->count;
    d->remaining = d->dash->lengths[d->index];
    if (isOn(*d)) beginPiece(d, q);
  }
  d->remaining -= length - t;
  if (isOn(*d) && t < length) extend(d, p1);
  return true;
}

// A subpath of one place is a dot where the pattern starts on, as a
// zero-length dash is.
int dashContour(RendStruct*, const FPPoint* points, int count, void* user) {
  Dasher* d = static_cast<Dasher*>(user);
  if (count < 2) return 0;
  restart(d);
  if (isOn(*d)) beginPiece(d, points[0]);
  for (int i = 0; i + 1 < count; ++i)
    if (!walkSegment(d, points[i], points[i + 1])) return kOverBudget;
  const bool onePlace =
      std::all_of(points + 1, points + count, [&](const FPPoint& p) { return p.x == points[0].x && p.y == points[0].y; });
  if (isOn(*d)) endPiece(d, {}, onePlace);
  return 0;
}

}  // namespace

void renderStrokeDashRead(const VisObj* node, StrokeDash* dash) {
  *dash = StrokeDash{};
  if (node->kind != kVisPath) return;
  const VisPath* path = fpVisPath(node);
  if (!path->dashArray) return;
  const float scale = fpPathLineScale(&path->ctm);
  if (!readLengths(path->dashArray, dash, scale)) {
    dash->count = 0;
    return;
  }
  float period = 0;
  for (int i = 0; i < dash->count; ++i) period += dash->lengths[i];
  const float phase = std::fmod(path->dashPhase * scale, period);
  dash->phase = std::isfinite(phase) ? (phase < 0 ? phase + period : phase) : 0;
}

int renderDashPoints(RendStruct* context, const StrokeDash* dash, float xScale, float yScale,
                     const RasterPoint* points, int count, std::vector<RasterPoint>* out,
                     std::vector<int32_t>* ends, std::vector<FPPoint>* dots, bool* solid) {
  *solid = false;
  Dasher dasher = {dash, xScale, yScale, out, ends, dots, 0, 0, 0, 0};
  try {
    const int rc = renderEachContour(context, points, count, dashContour, &dasher, "dash pieces");
    if (rc == kOverBudget) {
      trvTrace("dash pattern over its budget of %d steps: drawn solid", kDashPieceBudget);
      *solid = true;
      return 0;
    }
    return rc;
  } catch (const std::bad_alloc&) {
    return trvSetError(kErrOutOfMemory, "dash pieces");
  }
}
