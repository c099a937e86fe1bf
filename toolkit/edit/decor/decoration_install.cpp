// Drawing decorations: while a modified page is drawn or written, each run
// of decorated characters gets its underline and strike-through as stroked
// path nodes in the display list; they are taken out again afterwards.
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "core/base/alloc.h"
#include "core/geometry/quad.h"
#include "core/base/error_status.h"
#include "doc/colour/colour_families.h"
#include "doc/content/path_geometry.h"
#include "doc/content/vis_flags.h"
#include "doc/content/vis_list.h"
#include "edit/decor/decoration_build_internal.h"
#include "edit/decor/decoration_internal.h"
#include "edit/decor/decorations.h"
#include "edit/decor/text_decoration.h"

// The page's state while its decorations are installed.
struct TextDecoration {
  VisObj* runFirst = nullptr;           // the current run's first node
  TextEditRecord* runRecord = nullptr;  // its decoration
  const FPColour* runFill = nullptr;    // its text's fill colour
  std::vector<VisObj*> paths;           // the path nodes made, heap blocks
};

namespace {

// A baseline further than this from the previous one starts a new segment.
constexpr float kBaselineStep = 0.1f;

bool skipped(const VisObj* node) { return (node->excluded & kVisExcluded) || node->hidden; }

// The decoration that decides a node's run: that of an ordinary character
// or a soft space; none for other nodes.
TextEditRecord* runRecordOf(VisObj* node) {
  if (node->kind != kVisText) return nullptr;
  const VisText* text = fpVisText(node);
  const bool softSpace = text->glyphs && text->glyphs->count > 0 && text->glyphs->entries[0].code == kDeletedCharCode;
  return !fpVisIsControlText(node) || softSpace ? text->editRecord : nullptr;
}

void freePath(VisObj* node) {
  PathOp* op = fpVisPath(node)->segments;
  while (op) {
    PathOp* next = op->next;
    std::free(op);
    op = next;
  }
  std::free(node);
}

// An open polyline through the points, stroked, as a heap path node.
VisObj* polyline(const std::vector<FPPoint>& points, float weight, const FPColour& colour, const VisObj* text) {
  VisObj* node = fpVisAlloc(nullptr, kVisPath);
  if (!node) return nullptr;
  VisPath* path = fpVisPath(node);
  PathOp** tail = &path->segments;
  for (std::size_t i = 0; i < points.size(); ++i) {
    auto* op = static_cast<PathOp*>(trvMalloc(pathOpSize(2), "DecorationList"));
    if (!op) {
      freePath(node);
      return nullptr;
    }
    op->header = pathOpHeader(i == 0 ? kPathMoveTo : kPathLineTo, 2);
    op->next = nullptr;
    op->values[0] = points[i].x;
    op->values[1] = points[i].y;
    *tail = op;
    tail = &op->next;
  }
  path->paintCode = kPaintStroke;
  path->setLineWidth = path->lineWidth = weight;
  path->stroke = colour;
  path->fill = colour;
  path->ctm = {1, 0, 0, 1, 0, 0};
  fpPathGetBBox(&node->bbox, node);
  fpQuadFromRect(&node->quad, &node->bbox);
  node->clipParent = text->clipParent;
  node->formParent = text->formParent;
  return node;
}

struct Segment {
  std::vector<FPPoint> points;
  VisObj* first = nullptr;
  VisObj* last = nullptr;
};

constexpr float kSamePoint = 0.001f;

bool samePoint(FPPoint a, FPPoint b) { return std::fabs(a.x - b.x) < kSamePoint && std::fabs(a.y - b.y) < kSamePoint; }

// 1 when c lies on the line through a and b, ahead of a.
bool straightOn(FPPoint a, FPPoint b, FPPoint c) {
  const float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  const float ahead = (b.x - a.x) * (c.x - a.x) + (b.y - a.y) * (c.y - a.y);
  return std::fabs(cross) < kSamePoint && ahead > 0;
}

float distanceSquared(FPPoint a, FPPoint b) { return (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y); }

// Adds a point; one on the line straight on makes the last reach the
// farther of the two, so that a line under one run of text is one stroke
// however its characters are split into nodes (a kerned character that
// starts a little before the one before it ends included).
void addPoint(std::vector<FPPoint>& points, FPPoint p) {
  const std::size_t n = points.size();
  if (n >= 1 && samePoint(points[n - 1], p)) return;
  if (n >= 2 && straightOn(points[n - 2], points[n - 1], p)) {
    if (distanceSquared(points[n - 2], p) > distanceSquared(points[n - 2], points[n - 1])) points[n - 1] = p;
    return;
  }
  points.push_back(p);
}

int placeSegment(FPPage* page, Segment& segment, int slot, float weight, const FPColour& colour) {
  if (segment.points.size() < 2 || !segment.first) return 0;
  VisObj* node = polyline(segment.points, weight, colour, segment.first);
  if (!node) return trvGetError();
  page->decorations->paths.push_back(node);
  // An underline is drawn below the text, a strike-through over it.
  if (slot == kTDUnderline)
    fpPageInsertVisAfter(page, segment.first->prev, node);
  else
    fpPageInsertVisAfter(page, segment.last, node);
  return 0;
}

}  // namespace

int buildDecorationPath(FPPage* page, TextEditRecord* record, int slot, float size, VisObj* end) {
  TextDecoration* state = page->decorations;
  const float offset = fpTDGetOffset(record, slot, size, nullptr);
  const float weight = fpTDGetWeight(record, slot, size, nullptr);
  FPColour colour;
  fpTDGetColour(record, slot, &colour);
  Segment segment;
  // The points of the spaces last met: a line goes under them only when a
  // character follows on the same baseline.
  std::vector<FPPoint> spaces;
  float previousBaseline = 0;
  for (VisObj* n = state->runFirst; n && n != end; n = n->next) {
    if (n->kind != kVisText || skipped(n)) continue;
    const VisText* text = fpVisText(n);
    if (text->textFlags & kTextInvisible) return 0;
    if (!segment.first) colour = fpTDGetColourMode(record, slot) ? text->fill : colour;
    const double angle = tdTextAngle(n);
    const float baseline = tdUprightBaseline(n, angle);
    if (segment.first && std::fabs(baseline - previousBaseline) > kBaselineStep) {
      spaces.clear();
      if (int rc = placeSegment(page, segment, slot, weight, colour)) return rc;
      segment = Segment{};
    }
    FPPoint start, stop;
    tdUprightExtent(n, angle, &start, &stop);
    const FPPoint from = tdTurnBack({start.x, start.y + offset}, angle);
    const FPPoint to = tdTurnBack({stop.x, stop.y + offset}, angle);
    if (tdIsSpace(n) && segment.first) {
      spaces.push_back(from);
      spaces.push_back(to);
    } else {
      for (const FPPoint& p : spaces) addPoint(segment.points, p);
      spaces.clear();
      addPoint(segment.points, from);
      addPoint(segment.points, to);
    }
    if (!segment.first) segment.first = n;
    segment.last = n;
    previousBaseline = baseline;
  }
  for (const FPPoint& p : spaces) addPoint(segment.points, p);
  return placeSegment(page, segment, slot, weight, colour);
}

int emitRunDecorations(FPPage* page, VisObj* end) {
  TextDecoration* state = page->decorations;
  std::vector<VisObj*> nodes;
  for (VisObj* n = state->runFirst; n && n != end; n = n->next)
    if (n->kind == kVisText && !skipped(n)) nodes.push_back(n);
  const float size = tdAverageSize(nodes.data(), static_cast<int>(nodes.size()));
  for (int slot = 0; slot < kTDSlotCount; ++slot) {
    if (!fpTDGetFlag(state->runRecord, slot)) continue;
    if (int rc = buildDecorationPath(page, state->runRecord, slot, size, end)) return rc;
  }
  return 0;
}

namespace {

bool continuesRun(const TextDecoration* state, VisObj* node, const TextEditRecord* record) {
  if (!fpTDEqual(record, state->runRecord)) return false;
  return node->kind != kVisText || !state->runFill || !fpColourDiffers(&fpVisText(node)->fill, state->runFill);
}

int endRun(FPPage* page, VisObj* end) {
  TextDecoration* state = page->decorations;
  return state->runFirst && fpTDHasAny(state->runRecord) ? emitRunDecorations(page, end) : 0;
}

}  // namespace

int fpTDInstallDecorations(FPPage* page, VisObj* first, VisObj* end) {
  if (!page || page->decorations || !page->modified) return 0;
  auto* state = new (std::nothrow) TextDecoration;
  if (!state) return trvSetError(kErrOutOfMemory, "fpTDInstallDecorations");
  page->decorations = state;
  for (VisObj* n = first; n && n != end; n = n->next) {
    if (skipped(n)) continue;
    TextEditRecord* record = runRecordOf(n);
    if (state->runFirst && continuesRun(state, n, record)) continue;
    if (int rc = endRun(page, n)) return rc;
    state->runFirst = n;
    state->runRecord = record;
    state->runFill = n->kind == kVisText ? &fpVisText(n)->fill : nullptr;
  }
  return endRun(page, end);
}

void fpTDFreeDecorations(FPPage* page) {
  if (!page || !page->decorations) return;
  for (VisObj* node : page->decorations->paths) {
    fpPageUnlinkVisOnly(page, node);
    freePath(node);
  }
  delete page->decorations;
  page->decorations = nullptr;
}

int fpTDPageHasDecorations(const FPPage* page) {
  return page && page->decorations && !page->decorations->paths.empty() ? 1 : 0;
}
