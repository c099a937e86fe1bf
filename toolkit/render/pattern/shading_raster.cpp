// The colour a shading gives one band pixel, at the pixel's centre: along
// an axis, on the circles of a radial shading, from a function's domain, or
// from a mesh drawn into the band beforehand.
#include <algorithm>
#include <cmath>

#include "core/base/error_status.h"
#include "core/geometry/transform.h"
#include "render/pattern/shading_state_internal.h"

namespace {

DevicePoint apply(const FPMatrix& m, DevicePoint p) {
  return {m.a * p.x + m.c * p.y + m.e, m.b * p.x + m.d * p.y + m.f};
}

// The centre of band pixel (column, row) in device units.
DevicePoint pixelCentre(const RendStruct* context, int column, int row) {
  return {static_cast<double>(context->devLeft) + column + 0.5,
          static_cast<double>(context->outHeight) + context->devBottom - (int64_t{context->firstRow} + row) - 0.5};
}

bool within(const FPRect& box, DevicePoint p) {
  return p.x >= box.left && p.x <= box.right && p.y >= box.bottom && p.y <= box.top;
}

std::size_t rampIndex(double place) {
  return static_cast<std::size_t>(std::clamp(place, 0.0, 1.0) * (kShadeRampSize - 1) + 0.5);
}

const FPColour& rampAt(const ShadeEntry& e, double place) { return e.ramp[rampIndex(place)]; }

// Where the point lies along the axis, from 0 at its start to 1 at its end;
// false before the start or after the end when that end is not extended.
bool axialPlace(const ShadingRecord& s, DevicePoint p, double* place) {
  const double dx = double{s.coords[2]} - s.coords[0], dy = double{s.coords[3]} - s.coords[1];
  const double length = dx * dx + dy * dy;
  if (length == 0) return false;
  const double t = ((p.x - s.coords[0]) * dx + (p.y - s.coords[1]) * dy) / length;
  if ((t < 0 && !s.extend[0]) || (t > 1 && !s.extend[1])) return false;
  *place = t;
  return true;
}

// The circle through the point: the largest s whose circle, centred at
// c0 + s (c1 - c0) with radius r0 + s (r1 - r0) not below 0, passes
// through it, s within 0 ... 1 or beyond an extended end.
bool radialPlace(const ShadingRecord& s, DevicePoint p, double* place) {
  const double x0 = s.coords[0], y0 = s.coords[1], r0 = s.coords[2];
  const double cdx = s.coords[3] - x0, cdy = s.coords[4] - y0, dr = s.coords[5] - r0;
  const double pdx = p.x - x0, pdy = p.y - y0;
  const double a = cdx * cdx + cdy * cdy - dr * dr;
  const double b = pdx * cdx + pdy * cdy + r0 * dr;
  const double c = pdx * pdx + pdy * pdy - r0 * r0;
  const auto valid = [&](double t) {
    return std::isfinite(t) && r0 + t * dr >= 0 && (t >= 0 || s.extend[0]) && (t <= 1 || s.extend[1]);
  };
  double candidates[2];
  int count = 0;
  if (std::fabs(a) < 1e-9 * (cdx * cdx + cdy * cdy + dr * dr + 1e-30)) {
    if (b == 0) return false;
    candidates[count++] = c / (2 * b);
  } else {
    const double discriminant = b * b - a * c;
    if (discriminant < 0) return false;
    const double root = std::sqrt(discriminant);
    candidates[count++] = std::max((b + root) / a, (b - root) / a);
    candidates[count++] = std::min((b + root) / a, (b - root) / a);
  }
  for (int k = 0; k < count; ++k) {
    if (valid(candidates[k])) {
      *place = candidates[k];
      return true;
    }
  }
  return false;
}

// A function-based shading: the grid's colours around the point of the
// domain, mixed bilinearly; false outside the domain.
bool functionColour(const ShadeEntry& e, const ShadeUse& use, DevicePoint device, FPColour* out) {
  const float* d = e.record.domain;
  const DevicePoint q = apply(use.toDomain, device);
  const double u = (q.x - d[0]) / (double{d[1]} - d[0]), v = (q.y - d[2]) / (double{d[3]} - d[2]);
  if (!(u >= 0 && u <= 1 && v >= 0 && v <= 1)) return false;
  const double fx = u * (kShadeGridSide - 1), fy = v * (kShadeGridSide - 1);
  const int i = std::min(static_cast<int>(fx), kShadeGridSide - 2), j = std::min(static_cast<int>(fy), kShadeGridSide - 2);
  const double wx = fx - i, wy = fy - j;
  const auto at = [&](int x, int y) -> const FPColour& { return e.grid[std::size_t(y) * kShadeGridSide + x]; };
  *out = at(i, j);
  for (int k = 0; k < out->count && k < kColourMaxComponents; ++k) {
    const double top = at(i, j).comps[k] * (1 - wx) + at(i + 1, j).comps[k] * wx;
    const double bottom = at(i, j + 1).comps[k] * (1 - wx) + at(i + 1, j + 1).comps[k] * wx;
    out->comps[k] = static_cast<float>(top * (1 - wy) + bottom * wy);
  }
  return true;
}

bool meshColour(const ShadeEntry& e, const ShadeUse& use, int column, int row, FPColour* out) {
  const int x = column - use.left, y = row - use.top;
  if (x < 0 || y < 0 || x >= use.width || y >= use.rows) return false;
  const int components = e.deviceColour.count;
  const uint8_t* pixel = use.pixels.data() + (std::size_t(y) * use.width + x) * (components + 1);
  if (!pixel[components]) return false;
  *out = e.deviceColour;
  for (int k = 0; k < components; ++k) out->comps[k] = pixel[k];
  return true;
}

// --- meshes drawn into the band --------------------------------------------

uint8_t deviceByte(float component) { return static_cast<uint8_t>(std::clamp(component + 0.5f, 0.0f, 255.0f)); }

// The pixels a mesh writes: the use's buffer over its band area, each the
// device's components then 1 where the mesh paints. A mesh coloured by a
// function keeps places on its ramp, whose colours are made bytes once.
struct MeshCanvas {
  const RendStruct* context;
  ShadeUse* use;
  int components;
  std::vector<uint8_t> rampBytes;  // kShadeRampSize colours of `components` bytes; empty: no ramp

  MeshCanvas(const RendStruct* c, const ShadeEntry& e, ShadeUse* u)
      : context(c), use(u), components(e.deviceColour.count) {
    for (const FPColour& colour : e.ramp)
      for (int k = 0; k < components; ++k) rampBytes.push_back(deviceByte(colour.comps[k]));
  }
};

// Where the horizontal line at `y` meets the triangle: its leftmost and
// rightmost x; false when it misses it.
bool rowSpan(const DeviceVertex v[3], double y, double* left, double* right) {
  bool met = false;
  for (int k = 0; k < 3; ++k) {
    const DevicePoint a = v[k].p, b = v[(k + 1) % 3].p;
    if (y < std::min(a.y, b.y) || y > std::max(a.y, b.y)) continue;
    const double x = a.y == b.y ? a.x : a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
    const double far = a.y == b.y ? b.x : x;
    *left = met ? std::min({*left, x, far}) : std::min(x, far);
    *right = met ? std::max({*right, x, far}) : std::max(x, far);
    met = true;
  }
  return met;
}

// Band row `row` (centre line at device y `y`) of the triangle `v` of
// `area`, columns from ... to: each pixel whose centre it holds, in the
// colour mixed from its corners'.
void fillRow(const MeshCanvas& canvas, const DeviceVertex v[3], double area, int row, double y, int from, int to) {
  const ShadeUse& use = *canvas.use;
  const int components = canvas.components;
  const uint8_t* ramp = canvas.rampBytes.empty() ? nullptr : canvas.rampBytes.data();
  // The corners' weights at each pixel centre are meshEdge(corner, next
  // corner, centre) / area, with the row's part worked out once.
  const double rise0 = (v[2].p.x - v[1].p.x) * (y - v[1].p.y), rise1 = (v[0].p.x - v[2].p.x) * (y - v[2].p.y);
  const double centre0 = static_cast<double>(canvas.context->devLeft) + 0.5;  // the centre of band column 0
  uint8_t* pixel = canvas.use->pixels.data() + (std::size_t(row - use.top) * use.width + (from - use.left)) * (components + 1);
  for (int column = from; column <= to; ++column, pixel += components + 1) {
    const double x = centre0 + column;
    const double w0 = (rise0 - (v[2].p.y - v[1].p.y) * (x - v[1].p.x)) / area;
    const double w1 = (rise1 - (v[0].p.y - v[2].p.y) * (x - v[2].p.x)) / area;
    const double w2 = 1 - w0 - w1;
    if (w0 < 0 || w1 < 0 || w2 < 0) continue;
    const auto mixed = [&](int k) { return static_cast<float>(w0 * v[0].c.v[k] + w1 * v[1].c.v[k] + w2 * v[2].c.v[k]); };
    if (ramp) {
      // A loop, not a copy: a call for three bytes a pixel costs more than the pixel.
      const uint8_t* bytes = ramp + rampIndex(mixed(0)) * components;
      for (int k = 0; k < components; ++k) pixel[k] = bytes[k];
    } else {
      for (int k = 0; k < components; ++k) pixel[k] = deviceByte(mixed(k));
    }
    pixel[components] = 1;
  }
}

// A triangle with its colours mixed between its corners, over the pixels
// whose centres it holds in the band's rows.
void drawTriangle(const MeshCanvas& canvas, const MeshRows& mesh, const DeviceTriangle& t) {
  const RendStruct* context = canvas.context;
  const ShadeUse& use = *canvas.use;
  const DeviceVertex v[3] = {mesh.vertices[t.corners[0]], mesh.vertices[t.corners[1]], mesh.vertices[t.corners[2]]};
  const double left = std::min({v[0].p.x, v[1].p.x, v[2].p.x}), right = std::max({v[0].p.x, v[1].p.x, v[2].p.x});
  // Band rows count down from the top: the centre of row r lies at base - r - 0.5.
  const double base = static_cast<double>(context->outHeight) + context->devBottom - context->firstRow;
  const int32_t firstRow = std::max<int32_t>(use.top, t.firstRow - context->firstRow);
  const int32_t lastRow = std::min<int32_t>(use.top + use.rows - 1, t.lastRow - context->firstRow);
  const int firstColumn = std::max<int>(use.left, static_cast<int>(std::ceil(std::max(left - context->devLeft - 0.5, -1.0))));
  const int lastColumn = std::min<int>(use.left + use.width - 1,
                                       static_cast<int>(std::floor(std::min(right - context->devLeft - 0.5, 1e9))));
  for (int row = firstRow; row <= lastRow; ++row) {
    // Only the columns where the row's centre line crosses the triangle,
    // a column wider each side for rounding: a thin triangle across the
    // page costs its rows, not its bounding box.
    const double y = base - row - 0.5;
    double spanLeft = 0, spanRight = 0;
    if (!rowSpan(v, y, &spanLeft, &spanRight)) continue;
    const int from = std::max<int>(firstColumn, static_cast<int>(std::max(spanLeft - context->devLeft - 1.5, -1.0)));
    const int to = std::min<int>(lastColumn, static_cast<int>(std::min(spanRight - context->devLeft + 1.5, 1e9)));
    fillRow(canvas, v, t.area, row, y, from, to);
  }
}

}  // namespace

bool shadeColourAt(const RendStruct* context, const ShadeUse& use, int column, int row, FPColour* out) {
  if (!use.entry) return false;
  const ShadeEntry& e = *use.entry;
  const ShadingRecord& s = e.record;
  const DevicePoint centre = pixelCentre(context, column, row);
  if (s.hasBBox && !within(s.bbox, apply(use.toShading, centre))) return false;
  double place = 0;
  switch (s.shadingType) {
    case kShadingAxial:
      if (!axialPlace(s, apply(use.toShading, centre), &place)) return false;
      break;
    case kShadingRadial:
      if (!radialPlace(s, apply(use.toShading, centre), &place)) return false;
      break;
    case kShadingFunction: return functionColour(e, use, centre, out);
    default: return meshColour(e, use, column, row, out);
  }
  *out = rampAt(e, place);
  return true;
}

int shadeMeshDraw(const RendStruct* context, const FPRect& area, const MeshRows& mesh, std::vector<uint32_t>* meeting,
                  ShadeUse* use) {
  const ShadeEntry& e = *use->entry;
  const double base = static_cast<double>(context->outHeight) + context->devBottom - context->firstRow;
  const int left = std::max(0, static_cast<int>(std::floor(std::max<double>(area.left - context->devLeft, -1))));
  const int right = std::min(context->outWidth, static_cast<int>(std::ceil(std::min<double>(area.right - context->devLeft, 1e9))));
  const int top = std::max(0, static_cast<int>(std::floor(std::max<double>(base - area.top, -1))));
  const int bottom = std::min(context->bandRows, static_cast<int>(std::ceil(std::min<double>(base - area.bottom, 1e9))));
  use->left = left, use->top = top;
  use->width = std::max(0, right - left), use->rows = std::max(0, bottom - top);
  const int components = e.deviceColour.count;
  try {
    use->pixels.assign(std::size_t(use->width) * use->rows * (components + 1), 0);
    if (use->width == 0 || use->rows == 0) return 0;
    meshRowsMeeting(mesh, context->firstRow + use->top, context->firstRow + use->top + use->rows - 1, meeting);
    const MeshCanvas canvas(context, e, use);
    const std::vector<uint32_t>& list = *meeting;
    for (std::size_t k = 0; k < list.size(); ++k) {
      // The corners of triangles a few ahead, asked for before they are read.
      if (k + 4 < list.size())
        for (const uint32_t corner : mesh.triangles[list[k + 4]].corners) __builtin_prefetch(&mesh.vertices[corner]);
      drawTriangle(canvas, mesh, mesh.triangles[list[k]]);
    }
  } catch (const std::bad_alloc&) {
    return trvSetError(kErrOutOfMemory, "mesh shading pixels");
  }
  return 0;
}
