// The colour a shading gives one band pixel, at the pixel's centre: along
// an axis, on the circles of a radial shading, from a function's domain, or
// from a mesh drawn into the band beforehand.
#include <algorithm>
#include <cmath>

#include "core/base/error_status.h"
#include "core/geometry/transform.h"
#include "render/pattern/shading_state_internal.h"

namespace {

struct Point2 {
  double x, y;
};

Point2 apply(const FPMatrix& m, Point2 p) {
  return {m.a * p.x + m.c * p.y + m.e, m.b * p.x + m.d * p.y + m.f};
}

// The centre of band pixel (column, row) in device units.
Point2 pixelCentre(const RendStruct* context, int column, int row) {
  return {static_cast<double>(context->devLeft) + column + 0.5,
          static_cast<double>(context->outHeight) + context->devBottom - (int64_t{context->firstRow} + row) - 0.5};
}

bool within(const FPRect& box, Point2 p) {
  return p.x >= box.left && p.x <= box.right && p.y >= box.bottom && p.y <= box.top;
}

const FPColour& rampAt(const ShadeEntry& e, double place) {
  const double k = std::clamp(place, 0.0, 1.0) * (kShadeRampSize - 1) + 0.5;
  return e.ramp[static_cast<std::size_t>(k)];
}

// Where the point lies along the axis, from 0 at its start to 1 at its end;
// false before the start or after the end when that end is not extended.
bool axialPlace(const ShadingRecord& s, Point2 p, double* place) {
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
bool radialPlace(const ShadingRecord& s, Point2 p, double* place) {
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
bool functionColour(const ShadeEntry& e, const ShadeUse& use, Point2 device, FPColour* out) {
  const float* d = e.record.domain;
  const Point2 q = apply(use.toDomain, device);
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

struct DeviceVertex {
  Point2 p;
  MeshColour c;
};

// The pixels a mesh writes: the use's buffer over its band area.
struct MeshCanvas {
  const RendStruct* context;
  const ShadeEntry* entry;
  ShadeUse* use;
  int components;
};

void writeColour(const MeshCanvas& canvas, int x, int y, const MeshColour& c) {
  ShadeUse& use = *canvas.use;
  uint8_t* pixel = use.pixels.data() + (std::size_t(y) * use.width + x) * (canvas.components + 1);
  if (!canvas.entry->ramp.empty()) {
    const FPColour& colour = rampAt(*canvas.entry, c.v[0]);
    for (int k = 0; k < canvas.components; ++k) pixel[k] = static_cast<uint8_t>(std::clamp(colour.comps[k] + 0.5f, 0.0f, 255.0f));
  } else {
    for (int k = 0; k < canvas.components; ++k) pixel[k] = static_cast<uint8_t>(std::clamp(c.v[k] + 0.5f, 0.0f, 255.0f));
  }
  pixel[canvas.components] = 1;
}

double edge(Point2 a, Point2 b, Point2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// A triangle with its colours mixed between its corners, over the pixels
// whose centres it holds.
// Where the horizontal line at `y` meets the triangle: its leftmost and
// rightmost x; false when it misses it.
bool rowSpan(const DeviceVertex v[3], double y, double* left, double* right) {
  bool met = false;
  for (int k = 0; k < 3; ++k) {
    const Point2 a = v[k].p, b = v[(k + 1) % 3].p;
    if (y < std::min(a.y, b.y) || y > std::max(a.y, b.y)) continue;
    const double x = a.y == b.y ? a.x : a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
    const double far = a.y == b.y ? b.x : x;
    *left = met ? std::min({*left, x, far}) : std::min(x, far);
    *right = met ? std::max({*right, x, far}) : std::max(x, far);
    met = true;
  }
  return met;
}

void drawTriangle(const MeshCanvas& canvas, const DeviceVertex v[3]) {
  const double area = edge(v[0].p, v[1].p, v[2].p);
  if (area == 0 || !std::isfinite(area)) return;
  const RendStruct* context = canvas.context;
  const ShadeUse& use = *canvas.use;
  const double top = std::max({v[0].p.y, v[1].p.y, v[2].p.y}), bottom = std::min({v[0].p.y, v[1].p.y, v[2].p.y});
  const double left = std::min({v[0].p.x, v[1].p.x, v[2].p.x}), right = std::max({v[0].p.x, v[1].p.x, v[2].p.x});
  // Band rows count down from the top: the centre of row r lies at base - r - 0.5.
  const double base = static_cast<double>(context->outHeight) + context->devBottom - context->firstRow;
  const int firstRow = std::max<int>(use.top, static_cast<int>(std::ceil(std::max(base - top - 0.5, -1.0))));
  const int lastRow = std::min<int>(use.top + use.rows - 1, static_cast<int>(std::floor(std::min(base - bottom - 0.5, 1e9))));
  const int firstColumn = std::max<int>(use.left, static_cast<int>(std::ceil(std::max(left - context->devLeft - 0.5, -1.0))));
  const int lastColumn = std::min<int>(use.left + use.width - 1,
                                       static_cast<int>(std::floor(std::min(right - context->devLeft - 0.5, 1e9))));
  for (int row = firstRow; row <= lastRow; ++row) {
    // Only the columns where the row's centre line crosses the triangle,
    // a column wider each side for rounding: a thin triangle across the
    // page costs its rows, not its bounding box.
    double spanLeft = 0, spanRight = 0;
    if (!rowSpan(v, base - row - 0.5, &spanLeft, &spanRight)) continue;
    const int from = std::max<int>(firstColumn, static_cast<int>(std::max(spanLeft - context->devLeft - 1.5, -1.0)));
    const int to = std::min<int>(lastColumn, static_cast<int>(std::min(spanRight - context->devLeft + 1.5, 1e9)));
    for (int column = from; column <= to; ++column) {
      const Point2 p = pixelCentre(context, column, row);
      const double w0 = edge(v[1].p, v[2].p, p) / area, w1 = edge(v[2].p, v[0].p, p) / area;
      const double w2 = 1 - w0 - w1;
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      MeshColour c = {};
      for (int k = 0; k < kMeshColourValues; ++k)
        c.v[k] = static_cast<float>(w0 * v[0].c.v[k] + w1 * v[1].c.v[k] + w2 * v[2].c.v[k]);
      writeColour(canvas, column - use.left, row - use.top, c);
    }
  }
}

DeviceVertex toDevice(const FPMatrix& m, FPPoint p, const MeshColour& c) { return {apply(m, {p.x, p.y}), c}; }

// Cells of a patch along each side: about one every four device pixels of
// its control polygon's size, within bounds.
int patchCells(const FPMatrix& m, const MeshPatch& patch, std::size_t patches) {
  double left = 1e300, right = -1e300, bottom = 1e300, top = -1e300;
  for (const auto& column : patch.p)
    for (const FPPoint& q : column) {
      const Point2 p = apply(m, {q.x, q.y});
      left = std::min(left, p.x), right = std::max(right, p.x), bottom = std::min(bottom, p.y), top = std::max(top, p.y);
    }
  const double size = std::max(right - left, top - bottom);
  // All patches together keep to about a million triangles.
  const double most = std::max(2.0, std::sqrt(5e5 / double(std::max<std::size_t>(patches, 1))));
  return static_cast<int>(std::clamp(std::ceil(size / 4), 1.0, std::min(64.0, most)));
}

// A patch as cells of two triangles, from v = 0 up and u = 0 on, so that
// where it folds over itself the larger v, then the larger u, shows.
void drawPatch(const MeshCanvas& canvas, const MeshPatch& patch, int cells) {
  const FPMatrix& m = canvas.use->device;
  std::vector<DeviceVertex> previous(cells + 1), current(cells + 1);
  for (int j = 0; j <= cells; ++j) {
    const float v = static_cast<float>(j) / cells;
    for (int i = 0; i <= cells; ++i) {
      const float u = static_cast<float>(i) / cells;
      current[i] = toDevice(m, meshPatchPoint(patch, u, v), meshPatchColour(patch, u, v));
    }
    for (int i = 0; j > 0 && i < cells; ++i) {
      const DeviceVertex first[3] = {previous[i], previous[i + 1], current[i]};
      const DeviceVertex second[3] = {previous[i + 1], current[i + 1], current[i]};
      drawTriangle(canvas, first);
      drawTriangle(canvas, second);
    }
    previous.swap(current);
  }
}

}  // namespace

bool shadeColourAt(const RendStruct* context, const ShadeUse& use, int column, int row, FPColour* out) {
  if (!use.entry) return false;
  const ShadeEntry& e = *use.entry;
  const ShadingRecord& s = e.record;
  const Point2 centre = pixelCentre(context, column, row);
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

int shadeMeshDraw(const RendStruct* context, const FPRect& area, ShadeUse* use) {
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
  } catch (const std::bad_alloc&) {
    return trvSetError(kErrOutOfMemory, "mesh shading pixels");
  }
  if (use->width == 0 || use->rows == 0) return 0;
  const MeshCanvas canvas = {context, &e, use, components};
  for (const MeshTriangle& t : e.mesh.triangles) {
    const DeviceVertex v[3] = {toDevice(use->device, t.v[0].p, t.v[0].c), toDevice(use->device, t.v[1].p, t.v[1].c),
                               toDevice(use->device, t.v[2].p, t.v[2].c)};
    drawTriangle(canvas, v);
  }
  for (const MeshPatch& patch : e.mesh.patches) drawPatch(canvas, patch, patchCells(use->device, patch, e.mesh.patches.size()));
  return 0;
}
