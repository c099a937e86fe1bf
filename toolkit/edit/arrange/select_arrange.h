#pragma once
// Geometry and existence of the selected objects of one page: moving,
// rotating, aligning and scaling them, deleting them, and new lines,
// rectangles, ellipses and polygons. Transforms return 0 or an error code;
// each records its undo. A failed record discards the group the operation
// opened before the error returns; objects transformed before a later
// error stay transformed, their records pushed.
#include <cstddef>
#include <cstdint>

#include "core/geometry/geometry_types.h"
#include "doc/colour/colour_record.h"
#include "edit/select/select_record.h"

// Moves the selection by the offset from `oldRect`'s lower-left corner to
// `newRect`'s, in a group "Move" (recorded only with `record`: the group is
// then dropped empty).
int fpSelectMove(FPSelect* select, const FPRect* oldRect, const FPRect* newRect, int32_t pageIndex, int record);
// Rotates the selection by `radians` about `centre`, in a group "Rotate".
int fpSelectRotate(FPSelect* select, double radians, const FPPoint* centre, int32_t pageIndex);
// Aligns each selected object's box with `target` by one side or centre,
// `letter` one of 'T', 'M', 'B' (top, middle, bottom), 'L', 'C', 'R' (left,
// centre, right) as seen on the page turned by its rotation. Records one
// "align"; opens no group. Error 24 for another letter.
int fpSelectAlign(FPSelect* select, const FPRect* target, int32_t pageIndex, char letter);
// Scales the selection from the box `oldQuad` to `newQuad` (corners
// bottom-left, top-left, top-right, bottom-right) about `anchor`, a corner
// or a point on an edge of the new box; one selected object is scaled in
// its own space. Line widths scale by the factor that changes less. With
// `record` the scale is recorded in a group "Scale" ("Resize Page/s" in
// `pageMode`). Error 14 "fpSelectUpdateVisualScale stretchfrom variable not
// valid" (nothing changed) when the anchor lies on no corner or edge. A new
// box of no width or height (or not finite) changes and records nothing.
int fpSelectUpdateVisualScale(FPSelect* select, const FPPoint* anchor, const FPQuad* oldQuad, const FPQuad* newQuad,
                              int32_t pageIndex, int pageMode, int record);

// Deletes the selected objects of the page in a group `label` (recorded as
// one step). `*deleted` becomes 1 when something was deleted, else 0;
// `*out` (when not null) the area to redraw: the union of their boxes, the
// crop box once a clipping path goes. 0, or the record's error (nothing
// deleted, no group left open).
int fpSelectDelete(FPSelect* select, int32_t pageIndex, const char* label, FPRect* out, int* deleted);

// Copy and paste. Copy puts copies of the selected objects of the page
// (a clipping path with its GSave and closing GRestore) into the
// selection's clipboard list and writes a PDF file of them alone to a new
// temporary file the program made, whose name goes into `outPath` (room
// for kSelectCopyPathSize bytes; "" when nothing is selected) and which
// outlives the document: it is deleted by the next copy or when the
// process ends. The page and the document stay unmodified. 0 or an error code (the clipboard list is then empty).
constexpr std::size_t kSelectCopyPathSize = 256;
int fpSelectCopy(FPSelect* select, int32_t pageIndex, char* outPath);
// 1 when the clipboard list holds something.
int fpSelectCanPaste(const FPSelect* select);
// Without a path, pastes the clipboard list on top of the page as the new
// selection, centred on `target`, recorded as "paste"; `*out` (when not
// null) receives the pasted box. With a path, places the first page of
// that file, which must be one that copy wrote in this process or a file
// of the program's in the temporary folder (trvIsOwnTempFile: another
// running instance's copy), else error 40; the file is read as any
// document is. Fitted into `target` (null: fitted into the crop box)
// unless `direct`, selected and recorded as "place PDF". 0 or an error code.
int fpSelectPaste(FPSelect* select, int32_t pageIndex, const char* path, const FPRect* target, FPRect* out,
                  int direct);
// Writes the selected objects of the page to a new PDF file at `path` as
// a copied (mode 1) or an extracted (mode 2) page. 0 or the error.
int fpSelectExtract(FPSelect* select, int32_t pageIndex, const char* path);
int fpSelectExtractPage(FPSelect* select, int32_t pageIndex, const char* path);

// The settings of the drawing tools: line width and colours (a colour of
// space kind 0 is none).
struct ShapeTool {
  float lineWidth;
  FPColour fill;
  FPColour stroke;
};

// New shapes on the page, each recorded as a new object (kind 44) and
// counted as a change of the page: the new path node, or null with the
// error set. A null rectangle gives null. The label of a rectangle is the
// caller's.
VisObj* fpSelectAddLine(FPPage* page, const FPPoint* points, const ShapeTool* tool);
VisObj* fpSelectAddRect(FPPage* page, const FPRect* rect, const ShapeTool* tool, const char* label);
VisObj* fpSelectAddEllipse(FPPage* page, const FPRect* rect, const ShapeTool* tool);
// The polygon through `count` points; the preview node (or null) is first
// deleted from the page and freed. `*out` (when not null) receives the new
// node's box.
VisObj* fpSelectAddPolygon(FPPage* page, const FPPoint* points, int32_t count, FPRect* out, VisObj* preview,
                           const ShapeTool* tool);
// As fpSelectAddPolygon, but the node is a heap preview appended to the
// page and nothing is recorded; the next call frees it.
VisObj* fpSelectAddPreviewPolygon(FPPage* page, const FPPoint* points, int32_t count, FPRect* out, VisObj* preview,
                                  const ShapeTool* tool);
