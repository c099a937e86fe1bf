// New lines, rectangles, ellipses and polygons of the drawing tools.
#include <cstdlib>

#include "core/base/error_status.h"
#include "core/objects/document_record.h"
#include "doc/content/path_paint.h"
#include "doc/content/vis_flags.h"
#include "doc/content/vis_paint.h"
#include "doc/page/page_list.h"
#include "doc/page/page_state.h"
#include "edit/arrange/select_arrange.h"
#include "edit/select/select_nodes_internal.h"
#include "edit/undo/undo.h"

namespace {

// Builds the path nodes of the drawing tools. The public functions turn their input into a
// ShapeDesc, and selectAddPathNode makes the node, applies the tool's width and colours and
// records the addition if there is a label. A preview takes the same way but lives on the heap,
// goes unrecorded and is added to the page's list by its own function. The caller hands the last
// preview back with the next polygon call, which frees it before the new node is made.
enum class Outline { kPolygon, kEllipse };

// Points and count serve the polygon, rect the ellipse. The pointers are borrowed for the call;
// fpSelectAddRect passes an array from its own stack.
struct ShapeDesc {
  const FPPoint* points;
  int32_t count;
  const FPRect* rect;  // the ellipse's
  Outline outline;
  bool preview;        // a heap node outside the list, not recorded
  const char* label;   // the record's; null records nothing
};

bool hasColour(const FPColour& colour) { return colour.space != 0; }

// The paint code the tool's colours give; a two-point line never fills.
int paintCode(const ShapeTool& tool, bool line) {
  // With both colours a closed shape gets fill and stroke, with a fill alone just the fill; a line
  // with either colour gets the stroke code.
  const bool fill = hasColour(tool.fill), stroke = hasColour(tool.stroke);
  if (fill && !line) return stroke ? kPaintEOFillStroke : kPaintEOFill;
  if (fill || stroke) return kPaintStroke;
  return kPaintNone;
}

VisObj* fail(int code, const char* message) {
  trvSetError(code, "%s", message);
  return nullptr;
}

VisObj* selectAddPathNode(FPPage* page, const ShapeDesc& shape, const ShapeTool* tool, FPRect* out) {
  constexpr int kNullPointer = 42;
  if (!page || !page->doc) return fail(kNullPointer, "NULL pointer to doc");
  FPSelect* select = page->doc->select;
  if (!select) return fail(kNullPointer, "NULL pointer to selection object");
  if (!tool) return fail(kErrInvalidArgument, "No drawing tool");
  // The path builders are given the document but no page, so the page is made current before they
  // run.
  page->doc->currentPage = page;
  const int heap = shape.preview ? 1 : 0;
  const bool line = shape.outline == Outline::kPolygon && shape.count == 2;
  const int code = paintCode(*tool, line);
  VisObj* node = shape.outline == Outline::kEllipse ? fpPathAddEllipse(page->doc, heap, shape.rect, code)
                                                    : fpPathAddPolygon(page->doc, heap, shape.points, shape.count, code);
  if (!node) return nullptr;
  VisPath* path = fpVisPath(node);
  path->dashArray = nullptr;  // the tools draw solid lines
  fpVisSetLineWidth(page, node, tool->lineWidth, tool->lineWidth);
  if (hasColour(tool->fill)) fpVisPutFillColour(node, &tool->fill);
  if (hasColour(tool->stroke)) fpVisPutStrokeColour(node, &tool->stroke);
  if (shape.label) {
    if (int rc = fpSelectUndoSaveAddObject(page->index, select, node, shape.label)) {
      // Without a record the new shape could not be undone, so it is taken off the page again.
      fpPageDeleteVisObject(page, node);
      trvSetError(rc, "%s", "The new shape could not be recorded");
      return nullptr;
    }
    fpPageSetModified(page);
  }
  if (out) *out = selectNodeBox(node);
  return node;
}

// Only for nodes made with the preview flag: those are on the heap, so they are freed here after
// leaving the page.
void dropPreview(FPPage* page, VisObj* preview) {
  if (!preview) return;
  fpPageDeleteVisObject(page, preview);
  std::free(preview);
}

}  // namespace

VisObj* fpSelectAddLine(FPPage* page, const FPPoint* points, const ShapeTool* tool) {
  if (!points) return fail(kErrInvalidArgument, "No points for line");
  return selectAddPathNode(page, {points, 2, nullptr, Outline::kPolygon, false, "add line"}, tool, nullptr);
}

VisObj* fpSelectAddRect(FPPage* page, const FPRect* rect, const ShapeTool* tool, const char* label) {
  if (!rect) return nullptr;
  // The first corner is repeated to close the outline, and five points keep it from being taken
  // for a two-point line.
  const FPPoint corners[5] = {{rect->left, rect->bottom},
                              {rect->left, rect->top},
                              {rect->right, rect->top},
                              {rect->right, rect->bottom},
                              {rect->left, rect->bottom}};
  return selectAddPathNode(page, {corners, 5, nullptr, Outline::kPolygon, false, label}, tool, nullptr);
}

VisObj* fpSelectAddEllipse(FPPage* page, const FPRect* rect, const ShapeTool* tool) {
  if (!rect) return nullptr;
  return selectAddPathNode(page, {nullptr, 0, rect, Outline::kEllipse, false, "add ellipse"}, tool, nullptr);
}

VisObj* fpSelectAddPolygon(FPPage* page, const FPPoint* points, int32_t count, FPRect* out, VisObj* preview,
                           const ShapeTool* tool) {
  dropPreview(page, preview);
  return selectAddPathNode(page, {points, count, nullptr, Outline::kPolygon, false, "add polygon"}, tool, out);
}

// The old preview is gone even when the new one fails, so the caller must replace its pointer with
// the result, null included.
VisObj* fpSelectAddPreviewPolygon(FPPage* page, const FPPoint* points, int32_t count, FPRect* out, VisObj* preview,
                                  const ShapeTool* tool) {
  dropPreview(page, preview);
  VisObj* node = selectAddPathNode(page, {points, count, nullptr, Outline::kPolygon, true, nullptr}, tool, out);
  if (!node) return trvGetError() ? nullptr : fail(42, "NULL pointer to vis");
  fpPageAppendVisObject(page, node);
  return node;
}
