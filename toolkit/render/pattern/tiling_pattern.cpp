#include "render/pattern/tiling_pattern.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/base/alloc.h"
#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "core/base/trace.h"
#include "core/base/work_counter.h"
#include "core/geometry/matrix.h"
#include "core/geometry/rect.h"
#include "core/geometry/transform.h"
#include "core/objects/dict_find.h"
#include "core/objects/matrix_object.h"
#include "core/objects/object_access.h"
#include "doc/colour/colour_space.h"
#include "doc/content/path_node.h"
#include "doc/content/text_type3.h"
#include "doc/content/vis_flags.h"
#include "doc/page/rect_array.h"
#include "render/glyph/glyph_slot.h"
#include "render/ops/render_clip.h"
#include "render/ops/render_state.h"
#include "render/ops/render_walk.h"
#include "render/pattern/pattern_cells.h"
#include "render/pattern/pattern_space.h"

namespace {

constexpr std::size_t kCellChainBlock = 16 * 1024;
// Matrix entries this small beside the others count as zero: the steps
// then lie along the device's axes.
constexpr float kAxisTolerance = 1e-5f;

using Bytes = ScopedFree<uint8_t>;

struct ChainDeleter {
  void operator()(TRVChain* chain) const { trvChainFree(chain); }
};

// The pattern as read: steps and box in pattern space, and the matrix from
// pattern space to device units.
struct Tiling {
  int paintType;
  float xStep, yStep;
  FPRect box;
  FPMatrix device;
};

// Where the cell lies: its size, the map from pattern space to cell units
// (cell x rightwards from column 0, cell y upwards from below the last row),
// the BBox in cell units and, for steps along the device's axes, the
// device position of the cell's first pixel. The periods are the steps in
// cell units: exact device steps along the axes (the cell is their ceiling
// wide), else the cell's sides.
struct CellFrame {
  int32_t width, rows;
  bool aligned;
  FPMatrix toCell;
  FPRect box;
  float originX, originY;
  double xPeriod, yPeriod;
};

int readError(const char* message) { return trvSetError(kErrNoSuchObject, "%s", message); }

int readStep(FPDict* pattern, const char* key, float* step, const char* missing, const char* bad) {
  FPObj* value = fpDictFind(pattern, key);
  if (!value) return readError(missing);
  if (fpObjToReal(value, step) || !std::isfinite(*step)) return readError(bad);
  return 0;
}

int readTiling(RendStruct* context, const FPColour* in, VisObj* node, Tiling* t) {
  FPDict* pattern = fpColourInfo(*in).patternDict;
  FPObj* paint = fpDictFind(pattern, "PaintType");
  if (!paint || paint->type != kObjInt) return readError("invalid pattern: no paint type in dict\n");
  t->paintType = paint->v.integer;
  if (!fpColourInfo(*in).patternStream || !fpDictFind(pattern, "Length")) return readError("invalid pattern: no length in dict\n");
  if (readStep(pattern, "XStep", &t->xStep, "invalid pattern: no xstep type in dict\n", "xstep for a pattern\n") ||
      readStep(pattern, "YStep", &t->yStep, "ystep for a pattern\n", "ystep for a pattern\n"))
    return trvGetError();
  FPObj* box = fpDictFind(pattern, "BBox");
  if (!box || box->type != kObjArray || fpRectFromArray(&t->box, box->v.array))
    return readError("invalid pattern: no bbox in dict\n");
  fpRectNormalise(&t->box);
  FPMatrix matrix = {1, 0, 0, 1, 0, 0};
  if (FPObj* given = fpDictFind(pattern, "Matrix")) {
    if (given->type != kObjArray || fpMatrixFromArray(&matrix, given->v.array))
      return readError("an error occured parsing the pattern matrix");
  }
  const FPMatrix space = patternSpace(context, node), scale = {context->xScale, 0, 0, context->yScale, 0, 0};
  FPMatrix toPage;
  fpMatrixConcat(&toPage, &matrix, &space);
  fpMatrixConcat(&t->device, &toPage, &scale);
  return 0;
}

// A step of `length` device pixels as a cell side: rounded, at least one
// pixel (a step of 0 is one pixel), at most kCellMaxSide.
int32_t cellSide(double length) {
  if (!(length >= 1)) return 1;
  return static_cast<int32_t>(std::min<double>(length + 0.5, kCellMaxSide));
}

// Steps of more pixels than this repeat nowhere on a page.
constexpr double kLongestPeriod = 1e9;

// An exact device step as a tile period: at least one pixel.
double tilePeriod(double length) { return std::clamp<double>(length, 1, kLongestPeriod); }

// Copy numbers and pixel offsets are held within this, far beyond any cell
// and exact in a double, so that no BBox or matrix makes them overflow.
constexpr double kCopyReach = 1e12;

int64_t withinReach(double value) {
  if (!(value > -kCopyReach)) return static_cast<int64_t>(-kCopyReach);
  return static_cast<int64_t>(std::min(value, kCopyReach));
}

// The whole-pixel offset of copy `k` along an axis of `period`, copy 0's
// BBox starting at `start` (within half a pixel of 0): the pixel whose
// centre first falls in the copy, as for the exact step, so that the copies
// meet without a gap or an overlap that hides a pixel of the earlier one.
int64_t copyOffset(int64_t k, double period, float start) {
  const auto firstPixel = [](double edge) { return withinReach(std::ceil(edge - 0.5)); };
  return firstPixel(start + static_cast<double>(k) * period) - firstPixel(start);
}

bool stepsAlongAxes(const FPMatrix& m) {
  const float largest = std::max({std::fabs(m.a), std::fabs(m.b), std::fabs(m.c), std::fabs(m.d)});
  const float tolerance = largest * kAxisTolerance;
  return (std::fabs(m.b) <= tolerance && std::fabs(m.c) <= tolerance) ||
         (std::fabs(m.a) <= tolerance && std::fabs(m.d) <= tolerance);
}

// The box's corners through `m`, as a normalised box.
FPRect mapBox(const FPMatrix& m, const FPRect& box) {
  const FPPoint corners[4] = {{box.left, box.bottom}, {box.right, box.bottom}, {box.left, box.top}, {box.right, box.top}};
  FPRect out = {};
  for (int i = 0; i < 4; ++i) {
    FPPoint p;
    fpMatrixTransformPoint(&p, &m, &corners[i]);
    if (i == 0) out = {p.y, p.x, p.y, p.x};
    out.top = std::max(out.top, p.y), out.bottom = std::min(out.bottom, p.y);
    out.left = std::min(out.left, p.x), out.right = std::max(out.right, p.x);
  }
  return out;
}

// Steps along the device's axes keep the cell in device pixels, so that
// the tiles land exactly where the pattern puts them; other steps get a cell
// in pattern space scaled to device resolution.
bool frameCell(const Tiling& t, CellFrame* frame) {
  const FPMatrix& d = t.device;
  if (!std::isfinite(d.a) || !std::isfinite(d.b) || !std::isfinite(d.c) || !std::isfinite(d.d) ||
      !std::isfinite(d.e) || !std::isfinite(d.f) || d.a * double{d.d} - double{d.b} * d.c == 0)
    return false;
  FPMatrix toSteps;
  frame->aligned = stepsAlongAxes(d);
  if (frame->aligned) {
    const double xPeriod = std::fabs(d.a * double{t.xStep}) + std::fabs(d.c * double{t.yStep});
    const double yPeriod = std::fabs(d.b * double{t.xStep}) + std::fabs(d.d * double{t.yStep});
    // The tiles stand at their exact steps however large: a cell cut to its
    // largest size holds the start of each tile, the rest of a tile is left
    // unpainted.
    frame->xPeriod = tilePeriod(xPeriod), frame->yPeriod = tilePeriod(yPeriod);
    frame->width = static_cast<int32_t>(std::min<double>(std::ceil(frame->xPeriod), kCellMaxSide));
    frame->rows = static_cast<int32_t>(std::min<double>(std::ceil(frame->yPeriod), kCellMaxSide));
    if (int64_t{frame->width} * frame->rows > kCellMaxPixels)
      frame->rows = static_cast<int32_t>(std::max<int64_t>(1, kCellMaxPixels / frame->width));
    toSteps = d;
  } else {
    const double xUnit = std::hypot(d.a, d.b), yUnit = std::hypot(d.c, d.d);
    double width = std::fabs(t.xStep) * xUnit, rows = std::fabs(t.yStep) * yUnit;
    // A cell over the largest size is drawn at a lower resolution, both
    // sides alike, so that it still holds one whole step by the other.
    const double shrink = std::min({1.0, kCellMaxSide / std::max(width, 1.0), kCellMaxSide / std::max(rows, 1.0),
                                    std::sqrt(double(kCellMaxPixels) / std::max(width * rows, 1.0))});
    frame->width = cellSide(width * shrink), frame->rows = cellSide(rows * shrink);
    // A step of 0 is one device pixel along its direction.
    const double xStep = t.xStep != 0 ? t.xStep : 1 / xUnit, yStep = t.yStep != 0 ? t.yStep : 1 / yUnit;
    toSteps = {static_cast<float>(frame->width / xStep), 0, 0, static_cast<float>(frame->rows / yStep), 0, 0};
    frame->xPeriod = frame->width, frame->yPeriod = frame->rows;
  }
  const FPRect box = mapBox(toSteps, t.box);
  if (!std::isfinite(box.left) || !std::isfinite(box.bottom) || std::fabs(box.left) > 1e9f ||
      std::fabs(box.bottom) > 1e9f || std::isnan(box.right) || std::isnan(box.top))
    return false;
  // The BBox starts within half a pixel of the cell's corner, so that the
  // first column and row hold copy 0 whatever the start's fraction.
  const float left = std::ceil(box.left - 0.5f), bottom = std::ceil(box.bottom - 0.5f);
  const FPMatrix shift = {1, 0, 0, 1, -left, -bottom};
  fpMatrixConcat(&frame->toCell, &toSteps, &shift);
  frame->box = {box.top - bottom, box.left - left, box.bottom - bottom, box.right - left};
  // Cell units (0, rows] hold rows rows - 1 .. 0: row 0 is device y bottom + rows.
  frame->originX = left;
  frame->originY = bottom + static_cast<float>(frame->rows);
  return true;
}

// The device-to-cell matrix of a cell read through its matrix.
void cellMatrix(const Tiling& t, const CellFrame& frame, RenderCell* cell) {
  FPMatrix inverse;
  if (frame.aligned || calcInverseMatrix(&inverse, &t.device)) {
    cell->kind = kCellPattern;
    return;
  }
  cell->kind = kCellPatternMatrix;
  fpMatrixConcat(&cell->matrix, &inverse, &frame.toCell);
}

// The underlying colour of an uncoloured pattern: the pattern colour's
// components in its underlying space.
FPColour underlyingColour(const FPColour* in) {
  if (!fpColourInfo(*in).base) return *fpColourGetBlack();
  FPColour colour = *fpColourInfo(*in).base;
  colour.count = std::min<uint8_t>(fpColourInfo(*in).base->count, kColourMaxComponents);
  std::copy(in->comps, in->comps + colour.count, colour.comps);
  return colour;
}

// The pattern's content as a display list in page units of the cell: the
// cell's units over the context's scales, before the page's initial CTM
// that the parse adds.
VisObj* parseContent(RendStruct* context, const FPColour* in, const CellFrame& frame, TRVChain* chain) {
  const FPMatrix unscale = {1 / context->xScale, 0, 0, 1 / context->yScale, 0, 0};
  FPMatrix toPage, matrix;
  fpMatrixConcat(&toPage, &frame.toCell, &unscale);
  const FPMatrix& base = context->page->baseMatrix;
  FPMatrix initial = base.a == 0 && base.b == 0 && base.c == 0 && base.d == 0 ? FPMatrix{1, 0, 0, 1, 0, 0} : base;
  FPMatrix inverse;
  if (calcInverseMatrix(&inverse, &initial)) return nullptr;
  fpMatrixConcat(&matrix, &toPage, &inverse);
  FPObj stream = {};
  stream.type = kObjFile;
  stream.v.stream = fpColourInfo(*in).patternStream;
  return fpFontParseType3Charstring(context->page, &stream, chain, nullptr, &matrix);
}

// Copies further off than this (in pixels) cannot meet the cell.
constexpr int64_t kCopyMaxOffset = int64_t{1} << 30;

// One copy of the content, moved by (column steps, row steps): the window
// onto the list moves the other way, clipped to the copy's BBox. False for
// a copy too far off to meet the cell.
bool placeCopy(RendStruct* context, const CellFrame& frame, int64_t columns, int64_t rows) {
  const int64_t x = copyOffset(columns, frame.xPeriod, frame.box.left);
  const int64_t y = copyOffset(rows, frame.yPeriod, frame.box.bottom);
  if (x < -kCopyMaxOffset || x > kCopyMaxOffset || y < -kCopyMaxOffset || y > kCopyMaxOffset) return false;
  const auto left = static_cast<int32_t>(-x), bottom = static_cast<int32_t>(-y);
  context->devLeft = left, context->devRight = left + frame.width;
  context->devBottom = bottom, context->devTop = bottom + frame.rows;
  context->bandRect = {static_cast<float>(context->devTop), static_cast<float>(left), static_cast<float>(bottom),
                       static_cast<float>(context->devRight)};
  context->clipRect = context->bandRect;
  context->clipTop = context->devTop, context->clipBottom = bottom;
  context->clipLeft = left, context->clipRight = context->devRight;
  renderClipToBox(context, &frame.box);
  return !renderClipIsEmpty(context);
}

// What a copy's content left in force (saves, a clip without a save) is
// undone before the next copy.
void settleCopy(RendStruct* context, const RenderOps* operations) {
  for (int n = context->depth + context->overflowSaves; n > 0; --n) operations->restoreState(context);
  if (context->clipMapActive && context->clipMaps.map1) {
    std::memset(context->clipMaps.map1, 1, static_cast<std::size_t>(context->outWidth) * context->outHeight);
    context->clipMapActive = 0;
    context->clipMap1InSync = 1;
  }
}

// Copies, `period` apart, whose part `low` ... `high` meets the cell's
// `side` along one axis (the BBox of copy 0 starting at `start`): from
// `first`, `count` of them. The ends are found from the part in a step or
// two; numbers beyond kCopyReach stop there.
void copiesAlong(float low, float high, float start, double period, int32_t side, int64_t* first, int64_t* count) {
  constexpr int kRefine = 4;
  *first = withinReach(std::floor(-high / period)) - 1;
  int64_t last = withinReach(std::ceil((side - low) / period)) + 1;
  for (int n = 0; n < kRefine && *first <= last && high + copyOffset(*first, period, start) <= 0; ++n) ++*first;
  for (int n = 0; n < kRefine && last >= *first && low + copyOffset(last, period, start) >= side; ++n) --last;
  *count = std::max<int64_t>(0, last - *first + 1);
}

// How far a node's ink may reach past its box, in page units: the join of
// a stroke (miters up to five widths out), a glyph beyond its advance.
float inkReach(VisObj* node) {
  if (node->kind == kVisText) return node->bbox.top - node->bbox.bottom;
  if (node->kind == kVisPath && fpPathIsStroked(node, 0)) return 5 * std::fabs(fpVisPath(node)->lineWidth);
  return 0;
}

// Where the content can paint, in cell units: the boxes of its nodes, grown
// by their ink's reach and two pixels, within the BBox. Copies whose part
// there misses the cell cannot paint it, however large their BBox.
FPRect drawnBox(RendStruct* context, VisObj* list, const CellFrame& frame) {
  FPRect ink = {};
  bool any = false;
  for (VisObj* node = list; node; node = node->next) {
    if (node->kind != kVisPath && node->kind != kVisText && node->kind != kVisImage && node->kind != kVisInlineImage)
      continue;
    FPRect box = node->bbox;
    fpRectNormalise(&box);
    const float reach = inkReach(node);
    box = {(box.top + reach) * context->yScale + 2, (box.left - reach) * context->xScale - 2,
           (box.bottom - reach) * context->yScale - 2, (box.right + reach) * context->xScale + 2};
    if (!any) ink = box;
    ink = {std::max(ink.top, box.top), std::min(ink.left, box.left), std::min(ink.bottom, box.bottom),
           std::max(ink.right, box.right)};
    any = true;
  }
  const FPRect& b = frame.box;
  FPRect drawn = {std::min(ink.top, b.top), std::max(ink.left, b.left), std::max(ink.bottom, b.bottom),
                  std::min(ink.right, b.right)};
  if (!any || !(drawn.top > drawn.bottom) || !(drawn.right > drawn.left)) return {};
  return drawn;
}

struct CopyIndex {
  int64_t row, column;
};

// The first of the last kCellMaxCopies copies of `rows` rows of `columns`,
// in the order they are drawn: later copies paint over earlier ones, so past
// the most that are drawn the last ones are.
CopyIndex lastCopiesStart(int64_t columns, int64_t rows) {
  if (columns <= 0 || rows <= 0) return {0, 0};
  if (columns >= kCellMaxCopies) return {rows - 1, columns - kCellMaxCopies};
  const int64_t rowsKept = (kCellMaxCopies + columns - 1) / columns;
  if (rows < rowsKept) return {0, 0};
  return {rows - rowsKept, (columns - kCellMaxCopies % columns) % columns};
}

int walkCopies(RendStruct* context, VisObj* list, const CellFrame& frame) {
  Render walker = {};
  walker.document = context->page->doc;
  walker.list = list;
  walker.page = context->page;
  walker.ops = context->walker ? context->walker->ops : context->ops;
  const FPRect drawn = drawnBox(context, list, frame);
  if (drawn.top == drawn.bottom) return 0;
  int64_t firstColumn, columns, firstRow, rows;
  copiesAlong(drawn.left, drawn.right, frame.box.left, frame.xPeriod, frame.width, &firstColumn, &columns);
  copiesAlong(drawn.bottom, drawn.top, frame.box.bottom, frame.yPeriod, frame.rows, &firstRow, &rows);
  const CopyIndex start = lastCopiesStart(columns, rows);
  if (start.row > 0 || start.column > 0)
    trvTrace("pattern cell: %.0f copies of its content, drawing the last %d\n",
             static_cast<double>(columns) * static_cast<double>(rows), kCellMaxCopies);
  for (int64_t row = start.row; row < rows; ++row) {
    for (int64_t column = row == start.row ? start.column : 0; column < columns; ++column) {
      trvWorkAdd(1);
      if (!placeCopy(context, frame, firstColumn + column, firstRow + row)) continue;
      if (int rc = renderDisplayList(context, &walker, &walker.ops, nullptr, nullptr, 0)) return rc;
      settleCopy(context, &walker.ops);
      if (context->cancelled) return 0;
    }
  }
  return 0;
}

// A new cell of the frame's size, all 255 with an empty mask.
int allocateCell(const RendStruct* context, const CellFrame& frame, RenderCell* cell, Bytes* pixels, Bytes* mask) {
  const int64_t pixelsCount = int64_t{frame.width} * frame.rows;
  const int64_t rowBytes = (int64_t{context->device.bitsPerPixel} * frame.width + 7) / 8;
  const auto size = static_cast<std::size_t>(rowBytes * frame.rows);
  pixels->reset(static_cast<uint8_t*>(trvMalloc(size, "trvPattern image data")));
  if (!*pixels) return trvSetError(kErrCreateFailed, "pattern buffer");
  mask->reset(static_cast<uint8_t*>(trvMalloc(static_cast<std::size_t>(pixelsCount), "pattern clipmap")));
  if (!*mask) return trvGetError();
  std::memset(pixels->get(), 0xFF, size);
  std::memset(mask->get(), 0, static_cast<std::size_t>(pixelsCount));
  *cell = RenderCell{};
  cell->pixels = pixels->get(), cell->mask = mask->get();
  cell->maskStride = cell->width = frame.width;
  cell->rows = frame.rows;
  cell->dataSize = size;
  cell->originX = frame.originX, cell->originY = frame.originY;
  cell->xPeriod = frame.xPeriod, cell->yPeriod = frame.yPeriod;
  return 0;
}

// Draws the pattern's content into `cell`.
int drawCell(RendStruct* context, const FPColour* in, const CellFrame& frame, RenderCell* cell) {
  std::unique_ptr<TRVChain, ChainDeleter> chain(trvChainCreate(kCellChainBlock));
  if (!chain) return trvGetError();
  trvClearError();
  VisObj* list = parseContent(context, in, frame, chain.get());
  trvClearError();
  if (!list) return 0;
  SlotRedirect redirect(context);
  int rc = redirect.enterCell(cell);
  if (rc == 0) rc = walkCopies(context, list, frame);
  fpVisListFreeImageData(list);  // samples the cell's images held
  return rc;
}

}  // namespace

int tilingPatternRender(RendStruct* context, FPColour* out, FPColour* in, VisObj* node) {
  Tiling tiling;
  if (int rc = readTiling(context, in, node, &tiling)) return rc;
  *out = tiling.paintType == 2 ? underlyingColour(in) : *fpColourGetBlack();
  if (const RenderCell* kept = renderCellFind(context, fpColourInfo(*in).patternDict, &tiling.device)) {
    context->cell = *kept;
    return 0;
  }
  CellFrame frame;
  RenderCell cell;
  Bytes pixels, mask;
  // A matrix that collapses the pattern leaves one empty pixel: nothing painted.
  const bool drawable = frameCell(tiling, &frame);
  if (!drawable) frame = CellFrame{1, 1, true, {}, {}, 0, 0, 1, 1};
  if (int rc = allocateCell(context, frame, &cell, &pixels, &mask)) return rc;
  cell.coloured = tiling.paintType != 2;
  cellMatrix(tiling, frame, &cell);
  cell.pattern = fpColourInfo(*in).patternDict;
  cell.device = tiling.device;
  if (drawable)
    if (int rc = drawCell(context, in, frame, &cell)) return rc;
  renderCellKeep(context, &cell);
  context->cell = cell;
  pixels.release();
  mask.release();
  return 0;
}
