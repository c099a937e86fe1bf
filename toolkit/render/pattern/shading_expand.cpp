#include "render/pattern/shading_expand.h"

#include <algorithm>
#include <cmath>

#include "core/base/error_status.h"
#include "core/base/trace.h"
#include "core/geometry/matrix.h"
#include "core/geometry/transform.h"
#include "core/geometry/rect.h"
#include "doc/page/page_record.h"
#include "doc/content/vis_obj.h"
#include "render/pattern/shading_nodes.h"
#include "render/pattern/shading_read.h"
#include "render/pattern/shading_run.h"

namespace {

constexpr int kSteps = 50;
constexpr float kStep = 1.0f / kSteps;

// The ends of an axis or of two circles, in page space.
struct Axis {
  float x0, y0, r0;
  float x1, y1, r1;
  float t0, t1;
};

struct Expansion {
  ShadingRecord shading;
  Axis s;
  ShadingNodes nodes;
  FPRect box;  // the shaded path's box, normalised
  FPColour* out;
  bool first = true;
};

// The colour at t; the first one also becomes the colour the shaded path is
// filled with.
int stepColour(Expansion* e, float t, FPColour* colour) {
  if (shadingFunctionColour(&e->shading, &t, 1, colour)) {
    return trvSetError(trvGetError() ? trvGetError() : kErrNoSuchObject,
                       "unable to convert type2 pattern colour space\n");
  }
  if (e->first) {
    *e->out = *colour;
    fpVisPath(e->nodes.shaded)->fill = *colour;
    e->first = false;
  }
  return 0;
}

// Steps along x (or y) from `start` by `step` (positive), t from `t` by `dt`.
int axialAlongX(Expansion* e, float start, float step, float t, float dt) {
  FPColour colour;
  float c = start;
  for (int n = 0; n < kSteps; ++n, c += step, t += dt) {
    if (int rc = stepColour(e, t, &colour)) return rc;
    float left = n == 0 ? std::min(e->box.left, c) : c;
    float right = n == kSteps - 1 ? e->box.right : c + step;
    if (int rc = pathNodeRect(&e->nodes, left, e->box.bottom, right, e->box.top, &colour)) return rc;
  }
  return 0;
}

// Steps down y from `start` by `step` (positive).
int axialDownY(Expansion* e, float start, float step, float t, float dt) {
  FPColour colour;
  float c = start;
  for (int n = 0; n < kSteps; ++n, c -= step, t += dt) {
    if (int rc = stepColour(e, t, &colour)) return rc;
    float top = n == 0 ? std::max(e->box.top, c) : c;
    float bottom = n == kSteps - 1 ? e->box.bottom : c - step;
    if (int rc = pathNodeRect(&e->nodes, e->box.left, bottom, e->box.right, top, &colour)) return rc;
  }
  return 0;
}

// An oblique axis: lines across the axis from its end back to its start,
// then a band closing the box on the start's side.
int axialOblique(Expansion* e) {
  const Axis& s = e->s;
  const float ax = s.x1 - s.x0, ay = s.y1 - s.y0, lengthSquared = ax * ax + ay * ay;
  const float width = 0.02f * std::sqrt(lengthSquared) + 2;
  FPRect grown = {e->box.top + width, e->box.left - width, e->box.bottom - width, e->box.right + width};
  const float slope = -ax / ay;
  FPColour colour;
  FPPoint ends[2];
  for (int i = 0; i <= kSteps; ++i) {
    const float px = s.x1 - i * ax * kStep, py = s.y1 - i * ay * kStep;
    const float t = s.t0 + (s.t1 - s.t0) * ((px - s.x0) * ax + (py - s.y0) * ay) / lengthSquared;
    if (int rc = stepColour(e, t, &colour)) return rc;
    perpendicularInBox(slope, py - slope * px, &grown, ends);
    if (i < kSteps) {
      if (int rc = pathNodeLine(&e->nodes, ends[0], ends[1], width, &colour)) return rc;
      continue;
    }
    const float side = s.x0 < s.x1 ? grown.left : grown.right;
    const FPPoint band[4] = {ends[0], ends[1], {side, grown.bottom}, {side, grown.top}};
    if (int rc = pathNodeBand(&e->nodes, band, width, &colour)) return rc;
  }
  return 0;
}

int expandAxial(Expansion* e) {
  const Axis& s = e->s;
  const float dt = (s.t1 - s.t0) * kStep;
  if (s.y0 == s.y1 && s.x0 != s.x1) {
    const float dx = std::fabs(s.x1 - s.x0) * kStep;
    return s.x0 <= s.x1 ? axialAlongX(e, s.x0, dx, s.t0, dt) : axialAlongX(e, s.x1, dx, s.t1, -dt);
  }
  if (s.x0 == s.x1 && s.y0 != s.y1) {
    const float dy = std::fabs(s.y1 - s.y0) * kStep;
    return s.y0 <= s.y1 ? axialDownY(e, s.y1, dy, s.t1, -dt) : axialDownY(e, s.y0, dy, s.t0, dt);
  }
  if (s.x0 == s.x1) {
    // Both ends at one point: the box in the start's colour.
    FPColour colour;
    if (int rc = stepColour(e, s.t0, &colour)) return rc;
    return pathNodeRect(&e->nodes, e->box.left, e->box.bottom, e->box.right, e->box.top, &colour);
  }
  return axialOblique(e);
}

int expandRadial(Expansion* e) {
  const Axis& s = e->s;
  float x = s.x0, y = s.y0, r = s.r0, t = s.t0;
  FPColour colour;
  for (int n = 0; n < kSteps; ++n) {
    if (int rc = stepColour(e, t, &colour)) return rc;
    if (int rc = pathNodeCircle(&e->nodes, x, y, std::fabs(r), &colour)) return rc;
    x += (s.x1 - s.x0) * kStep;
    y += (s.y1 - s.y0) * kStep;
    r += (s.r1 - s.r0) * kStep;
    t += (s.t1 - s.t0) * kStep;
  }
  // Outside the circles the path shows the colour of the largest.
  *e->out = colour;
  fpVisPath(e->nodes.shaded)->fill = colour;
  return 0;
}

FPColour flatColour(float grey) {
  FPColour colour = {};
  colour.space = kSpaceDeviceRGB;
  colour.count = 3;
  colour.comps[0] = colour.comps[1] = colour.comps[2] = grey;
  return colour;
}

// The axis or circles of `record` mapped into page space by `toPage`.
Axis axisInPage(const ShadingRecord& record, const FPMatrix& toPage) {
  const bool radial = record.shadingType == kShadingRadial;
  const float* c = record.coords;
  const float* end = radial ? c + 3 : c + 2;
  Axis a = {};
  fpMatrixTransformXY(&a.x0, &a.y0, &toPage, c[0], c[1]);
  fpMatrixTransformXY(&a.x1, &a.y1, &toPage, end[0], end[1]);
  if (radial) {
    a.r0 = c[2] * std::fabs(toPage.a);
    a.r1 = c[5] * std::fabs(toPage.a);
  }
  a.t0 = record.t0;
  a.t1 = record.t1;
  return a;
}

// A type that is not expanded: the path is filled flat and keeps the
// shading to be painted by (unless its pattern stroke already keeps a
// painting colour, which the content writer reads as the stroke).
void fillFlat(VisObj* node, const FPColour* in, const FPColour& flat) {
  if (!node || node->kind != kVisPath) return;
  VisPath* path = fpVisPath(node);
  const bool keeps = path->paint.space == kSpaceUnset && path->stroke.space != kSpacePattern;
  if (keeps) path->paint = *in;
  path->fill = flat;
  if (keeps) shadingRunStampSet(node);
}

}  // namespace

int shadingExpand(RendStruct* context, const ShadingSource* source, const FPColour* in, FPColour* out,
                  const FPRect* box, VisObj* node) {
  Expansion e;
  e.out = out;
  if (int rc = shadingRead(context, source->dict, source->data, &e.shading)) return rc;
  if (e.shading.shadingType != kShadingAxial && e.shading.shadingType != kShadingRadial) {
    *out = flatColour(source->flat);
    fillFlat(node, in, *out);
    return 0;
  }
  if (!node || node->kind != kVisPath) return trvSetError(kErrInvalidArgument, "A shading fills a path only");
  if (!shadingNodesBegin(context, node, &e.nodes)) {
    if (int rc = trvGetError()) return rc;
    *out = fpVisPath(node)->fill;
    return 0;
  }
  e.s = axisInPage(e.shading, source->toPage);
  e.box = *box;
  fpRectNormalise(&e.box);
  const int rc = e.shading.shadingType == kShadingAxial ? expandAxial(&e) : expandRadial(&e);
  if (rc == 0) shadingRunStampSet(node);
  return rc;
}

void perpendicularInBox(float slope, float intercept, const FPRect* box, FPPoint ends[2]) {
  float x = slope < 0 ? box->left : box->right;
  float y = intercept + slope * x;
  ends[0] = y - box->top < 0 || y - box->top > 10 ? FPPoint{(box->top - intercept) / slope, box->top} : FPPoint{x, y};
  x = slope < 0 ? box->right : box->left;
  y = intercept + slope * x;
  ends[1] = box->bottom - y < 0 || box->bottom - y > 10 ? FPPoint{(box->bottom - intercept) / slope, box->bottom}
                                                         : FPPoint{x, y};
}
