// A path's segments as content reads them back, for the check of written
// content.
#include <initializer_list>

#include "doc/content/path_node.h"
#include "doc/content/path_walk.h"
#include "doc/write/content_check_items.h"
#include "doc/write/content_write.h"

namespace {

// The segments gathered, with the points a short or quadratic curve starts
// from.
struct Segments : CheckSegments {
  FPPoint current = {0, 0};
  FPPoint start = {0, 0};
  // A path that is not stroked: closing a loop that is back at its start
  // changes nothing, and the writer may write it closed (as re) or not.
  bool closesFreely = false;

  void add(char op, std::initializer_list<FPPoint> list) {
    ops += op;
    points.insert(points.end(), list);
    if (list.size()) current = *(list.end() - 1);
  }
  void close() {
    const bool back = current.x == start.x && current.y == start.y;
    if (!(closesFreely && back && !ops.empty() && ops.back() == 'l')) add('h', {});
    current = start;
  }
};

Segments& segs(void* user) { return *static_cast<Segments*>(user); }

const FPPathCallbacks kCanonical = {
    .moveTo =
        [](const FPPoint* p, void* user) {
          segs(user).add('m', {*p});
          segs(user).start = *p;
          return 1;
        },
    .lineTo =
        [](const FPPoint* p, void* user) {
          segs(user).add('l', {*p});
          return 1;
        },
    .curveTo =
        [](const FPPoint* a, const FPPoint* b, const FPPoint* c, void* user) {
          segs(user).add('c', {*a, *b, *c});
          return 1;
        },
    .curveY =
        [](const FPPoint* a, const FPPoint* c, void* user) {
          segs(user).add('c', {*a, *c, *c});
          return 1;
        },
    .curveV =
        [](const FPPoint* b, const FPPoint* c, void* user) {
          segs(user).add('c', {segs(user).current, *b, *c});
          return 1;
        },
    .rectangle =
        [](const FPPoint* p, const FPPoint* q, void* user) {
          Segments& s = segs(user);
          s.add('m', {*p});
          s.start = *p;
          s.add('l', {{q->x, p->y}});
          s.add('l', {*q});
          s.add('l', {{p->x, q->y}});
          s.add('l', {*p});
          s.close();  // re closes what it draws
          return 1;
        },
    .circle =
        [](float x, float y, float r, void* user) {
          Segments& s = segs(user);
          FPPoint p[13];
          cwCirclePoints(x, y, r, p);
          s.add('m', {p[0]});
          s.start = p[0];
          for (int i = 1; i < 13; i += 3) s.add('c', {p[i], p[i + 1], p[i + 2]});
          s.add('h', {});
          s.current = s.start;
          return 1;
        },
    .twoPoint =
        [](const FPPoint* control, const FPPoint* end, void* user) {
          Segments& s = segs(user);
          FPPoint c1, c2;
          cwQuadraticControls(s.current, *control, *end, &c1, &c2);
          s.add('c', {c1, c2, *end});
          return 1;
        },
    .closePath =
        [](void* user) {
          segs(user).close();
          return 1;
        },
};

}  // namespace

CheckSegments checkSegments(const VisObj* node) {
  Segments s;
  s.closesFreely = !fpPathIsStroked(node, 1);
  fpPathEnumerate(node, &kCanonical, &s);
  if (const PathOp* move = cwTrailingMove(node)) s.add('m', {{move->values[0], move->values[1]}});
  return s;
}
