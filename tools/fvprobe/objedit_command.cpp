// fvprobe objedit: selects objects of one page and edits them as the object
// tool and the Object menu do, each edit one undo step, then saves.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "doc/content/vis_clip.h"
#include "doc/model/document_access.h"
#include "doc/page/page.h"
#include "doc/page/page_display.h"
#include "doc/write/save.h"
#include "edit/arrange/select_arrange.h"
#include "edit/graphic/select_graphic.h"
#include "edit/query/select_query.h"
#include "edit/select/select.h"
#include "edit/undo/undo.h"
#include "fvprobe/commands.h"
#include "fvprobe/document_args.h"
#include "fvprobe/page_edit_args.h"

namespace {

// Runs a list of edit steps on one page and saves the document if they all succeed. The entry
// point opens the document, prepares the page and gives the steps one by one to runStep, which
// picks the edit by the step's name. The steps share an EditTarget, so a selection, a shape fill
// or a copied file set by one step serves those after it. Order therefore matters: an edit works
// on whatever the steps before it left selected. The first failing step ends the run before
// anything is saved.
constexpr double kPi = 3.14159265358979323846;

// State that outlasts a step. "shapefill" changes the tool for shapes drawn later, and "copy"
// leaves a path for "pastepage".
struct EditTarget {
  FPSelect* select;
  FPPage* page;
  int32_t index;
  ShapeTool tool;
  char copied[kSelectCopyPathSize];  // the file the last copy wrote
};

// The step's value after "name=", or null when the step has none.
const char* valueOf(const std::string& step) {
  const std::size_t equals = step.find('=');
  return equals == std::string::npos ? nullptr : step.c_str() + equals + 1;
}

// Returned by value, so a step keeps the box from before its edit while the selection changes.
FPRect selectionBox(EditTarget& t) { return *fpSelectGetBBox(t.select, t.index); }

FPColour rgb(const float* v) {
  FPColour colour = {};
  colour.space = kSpaceDeviceRGB;
  colour.count = 3;
  for (int i = 0; i < 3; ++i) colour.comps[i] = v[i];
  return colour;
}

// An edit that opens no undo group of its own, grouped as the application
// groups it.
template <typename Edit>
int grouped(EditTarget& t, const char* label, Edit edit) {
  // If the group cannot be opened, the edit is not run at all.
  if (int rc = fpSelectUndoBegin(t.select, label)) return rc;
  const int rc = edit(t.select, t.index);
  const int ended = fpSelectUndoEnd(t.select);
  // The group is closed even after a failed edit, and the edit's own error wins over one from
  // closing.
  return rc ? rc : ended;
}

int selectStep(EditTarget& t, const char* value) {
  // Selections do not add up: each one starts from nothing, and a malformed one leaves nothing
  // selected.
  fpSelectClear(t.select);
  float v[4];
  if (std::strcmp(value, "all") == 0) return fpSelectAll(t.select, t.index);
  if (std::strncmp(value, "point:", 6) == 0 && readProbeNumbers(value + 6, 2, v)) {
    const FPPoint point = {v[0], v[1]};
    int result = 0;
    return fpSelectAtPoint(t.select, t.index, &point, &result);
  }
  if (std::strncmp(value, "rect:", 5) == 0 && readProbeNumbers(value + 5, 4, v)) {
    // The numbers come as left, bottom, right, top, and FPRect takes top, left, bottom, right.
    const FPRect rect = {v[3], v[0], v[1], v[2]};
    return fpSelectByRect(t.select, t.index, &rect, 1);
  }
  return trvSetError(kErrInvalidArgument, "Bad selection '%s'", value);
}

int scaleStep(EditTarget& t, float sx, float sy) {
  const FPRect box = selectionBox(t);
  // Scaling keeps the bottom left corner fixed. A box from 100 to 200 across and 50 to 100 up,
  // scaled by 2 and 3, gets w = 200 and h = 150, so it ends at 300 and 200.
  const float w = (box.right - box.left) * sx, h = (box.top - box.bottom) * sy;
  // Both quads list their corners in the same order, bottom left, top left, top right, bottom
  // right, so that corner n of one maps to corner n of the other.
  const FPQuad before = {{{box.left, box.bottom}, {box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}}};
  const FPQuad after = {
      {{box.left, box.bottom}, {box.left, box.bottom + h}, {box.left + w, box.bottom + h}, {box.left + w, box.bottom}}};
  const FPPoint anchor = before.p[0];
  return fpSelectUpdateVisualScale(t.select, &anchor, &before, &after, t.index, 0, 1);
}

int undoSteps(EditTarget& t, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    // After an undo the selection is empty, so a later edit has to select again.
    fpSelectClear(t.select);
    FPUndoInfo* info = fpSelectUndoStep(t.select);
    // A null result without a recorded error means the undo stack ran out; a recorded error is
    // passed on unchanged.
    if (!info) return trvGetError() ? trvGetError() : trvSetError(kErrStackUnderflow, "No undos left");
    fpUndoInfoFree(info);
  }
  return 0;
}

// "X,Y;X,Y;...": the points of a polygon.
bool readPoints(const char* text, std::vector<FPPoint>* points) {
  std::string rest = text;
  while (!rest.empty()) {
    const std::size_t semi = rest.find(';');
    float v[2];
    // Without a further ';' the substring runs to the end of the text. "0,0;50,0;25,40" gives
    // three points, and a ';' at the very end adds none.
    if (!readProbeNumbers(rest.substr(0, semi).c_str(), 2, v)) return false;
    points->push_back({v[0], v[1]});
    rest = semi == std::string::npos ? "" : rest.substr(semi + 1);
  }
  return points->size() >= 2;
}

int shapeStep(EditTarget& t, const std::string& name, const char* value) {
  float v[4];
  std::vector<FPPoint> points;
  VisObj* made = nullptr;
  // The shape calls return a node and not an error code, so this step opens and closes its undo
  // group itself instead of using grouped().
  if (fpSelectUndoBegin(t.select, "add shape") != 0) return trvGetError();
  if (name == "polygon") {
    if (!readPoints(value, &points)) return trvSetError(kErrInvalidArgument, "Bad points '%s'", value);
    made = fpSelectAddPolygon(t.page, points.data(), static_cast<int32_t>(points.size()), nullptr, nullptr, &t.tool);
  } else if (!readProbeNumbers(value, 4, v)) {
    return trvSetError(kErrInvalidArgument, "Bad shape '%s'", value);
  } else if (name == "line") {
    // The test of the branch before has already filled v. A line reads it as two end points, the
    // other shapes as a box.
    const FPPoint ends[2] = {{v[0], v[1]}, {v[2], v[3]}};
    made = fpSelectAddLine(t.page, ends, &t.tool);
  } else {
    const FPRect rect = {v[3], v[0], v[1], v[2]};
    made = name == "rect" ? fpSelectAddRect(t.page, &rect, &t.tool, "add rectangle")
                          : fpSelectAddEllipse(t.page, &rect, &t.tool);
  }
  // The error is read before the undo group is closed, so closing cannot replace it.
  const int rc = made ? 0 : trvGetError();
  fpSelectUndoEnd(t.select);
  return rc;
}

// Pastes the clipboard list centred on `target` (the crop box by default),
// or with `page` places the file the last copy wrote, fitted into it.
int pasteStep(EditTarget& t, const char* value, bool page) {
  FPRect target = t.page->cropBox;
  float v[4];
  if (value) {
    if (!readProbeNumbers(value, 4, v)) return trvSetError(kErrInvalidArgument, "Bad target '%s'", value);
    target = {v[3], v[0], v[1], v[2]};
  }
  // The path starts out zeroed, so an empty first byte means that no copy step has written one
  // yet.
  if (page && !t.copied[0]) return trvSetError(kErrInvalidArgument, "Nothing copied");
  return grouped(t, "paste", [&](FPSelect* select, int32_t index) {
    FPRect out;
    return fpSelectPaste(select, index, page ? t.copied : nullptr, &target, &out, 0);
  });
}

// Deletes the first selected clipping path.
int deleteClipStep(EditTarget& t) {
  VisObj* clip = nullptr;
  // The visitor answers 0 for nodes that are not clipping paths and stores the node before it
  // answers 1. With no such node, clip stays null and the step fails below.
  fpSelectVisitNodes(
      t.select, [](VisObj* node, void* found) {
        if (!fpVisIsClipPath(node)) return 0;
        *static_cast<VisObj**>(found) = node;
        return 1;
      },
      &clip);
  if (!clip) return trvSetError(kErrInvalidArgument, "No clipping path selected");
  return grouped(t, "delete clip mask", [&](FPSelect*, int32_t) {
    FPRect area;
    return fpSelectDeleteClipMask(t.page, clip, &area);
  });
}

int deleteStep(EditTarget& t) {
  FPRect area;
  int deleted = 0;
  return fpSelectDelete(t.select, t.index, "Delete", &area, &deleted);
}

// The name is the text before '=', or the whole step without one. Steps that take no value are
// compared whole, so "hide=1" is unknown, and a known name with unreadable numbers also falls
// through to the error at the end.
int runStep(EditTarget& t, const std::string& step) {
  const std::string name = step.substr(0, step.find('='));
  const char* value = valueOf(step);
  // Three floats are enough for the colour, the longest value read here; steps with four numbers
  // use arrays of their own.
  float v[3];
  int32_t count = 0;
  if (name == "select" && value) return selectStep(t, value);
  if ((name == "fill" || name == "stroke" || name == "shapefill") && readProbeNumbers(value, 3, v)) {
    const FPColour colour = rgb(v);
    if (name == "shapefill") {
      // Changes the tool and not the selection, so nothing is added to undo and shapes already
      // drawn keep their fill.
      t.tool.fill = colour;
      return 0;
    }
    return name == "fill" ? fpSelectSetFillColour(t.select, &colour, t.index, 1)
                          : fpSelectSetStrokeColour(t.select, &colour, t.index, 1);
  }
  if (name == "width" && readProbeNumbers(value, 1, v)) return fpSelectSetLineWidth(t.select, v[0], t.index);
  if (step == "nofill") return fpSelectRemoveFill(t.select, t.index, 1);
  if (step == "nostroke") return fpSelectRemoveStroke(t.select, t.index, 1);
  if (step == "hide") return grouped(t, "hide", fpSelectHide);
  if (step == "lock") return grouped(t, "lock", fpSelectLock);
  if (step == "front") return grouped(t, "bring to front", fpSelectBringToFront);
  if (step == "back") return grouped(t, "send to back", fpSelectSendToBack);
  if (step == "clip") return grouped(t, "convert to clipping mask", fpSelectConvertToClipMask);
  if (step == "unclip") return grouped(t, "convert from clipping mask", fpSelectConvertFromClipMask);
  if (step == "addclip") return grouped(t, "add to clip", fpSelectAddToClip);
  if (step == "removeclip") return fpSelectRemoveFromClip(t.select, t.index);
  if (step == "pop") return fpSelectPopFromClip(t.select, t.index);
  if (step == "delclip") return deleteClipStep(t);
  if (step == "delete") return deleteStep(t);
  if (step == "copy") return fpSelectCopy(t.select, t.index, t.copied);
  if (name == "paste" || name == "pastepage") return pasteStep(t, value, name == "pastepage");
  if (name == "move" && readProbeNumbers(value, 2, v)) {
    const FPRect from = selectionBox(t);
    // A move of 10,-5 adds 10 to left and right and takes 5 from top and bottom, so the size stays
    // the same.
    const FPRect to = {from.top + v[1], from.left + v[0], from.bottom + v[1], from.right + v[0]};
    return fpSelectMove(t.select, &from, &to, t.index, 1);
  }
  if (name == "rotate" && readProbeNumbers(value, 1, v)) {
    const FPRect box = selectionBox(t);
    const FPPoint centre = {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    // The step gives degrees and the call gets radians: 90 becomes about 1.571. The turn is about
    // the middle of the selection's box.
    return fpSelectRotate(t.select, v[0] * kPi / 180, &centre, t.index);
  }
  if (name == "scale" && readProbeNumbers(value, 2, v)) return scaleStep(t, v[0], v[1]);
  // The length test makes sure that the one character passed on is the whole value.
  if (name == "align" && value && std::strlen(value) == 1) {
    const FPRect box = selectionBox(t);
    return grouped(t, "align", [&](FPSelect* select, int32_t index) { return fpSelectAlign(select, &box, index, value[0]); });
  }
  if (name == "line" || name == "rect" || name == "ellipse" || name == "polygon")
    return value ? shapeStep(t, name, value) : trvSetError(kErrInvalidArgument, "No shape");
  if (name == "undo" && readProbeNumber(value, &count)) return undoSteps(t, count);
  return trvSetError(kErrInvalidArgument, "Unknown step '%s'", step.c_str());
}

}  // namespace

int probeObjEdit(int argc, char** argv) {
  DocArgs args;
  if (!parseDocArgs(argc, argv, &args) || args.rest.size() < 3) return probeUsage();
  const char* out = args.rest[0];
  int32_t pageNumber = 0;
  // The leftover words have fixed places: output path, "--page", the page number, then the steps
  // from index 3.
  if (std::strcmp(args.rest[1], "--page") != 0 || !readProbeNumber(args.rest[2], &pageNumber) || pageNumber < 1)
    return probeUsage();
  ProbeDocument doc(args);
  if (doc.failed()) return doc.failed();
  FPPage* page = fpDocGetPage(doc.get(), pageNumber - 1);
  if (!page) return probeFail(args.file);
  int parseError = 0;
  fpPageGetVisList(page, &parseError);
  // The empty braces zero the tool and the copied path. New shapes then start with a black outline
  // one unit wide.
  EditTarget target = {fpDocGetSelect(doc.get()), page, pageNumber - 1, {}, {}};
  target.tool.lineWidth = 1;
  const float black[3] = {0, 0, 0};
  target.tool.stroke = rgb(black);
  int rc = probePreparePage(doc.get(), page);
  // Names the culprit for the final message: the input file while the page is prepared, then the
  // failing step, or the output path when saving fails.
  std::string failed = args.file;
  for (std::size_t i = 3; i < args.rest.size() && rc == 0; ++i) {
    rc = runStep(target, args.rest[i]);
    if (rc) failed = args.rest[i];
  }
  if (rc == 0) {
    const FPRect box = selectionBox(target);
    std::printf("count=%d bbox=%s undo=%d\n", fpSelectCount(target.select), formatProbeBox(box).c_str(),
                fpSelectUndoCount(target.select));
    // Reached with rc still 0, so a failed step leaves the output path unwritten.
    if (fpDocSave(out, doc.get(), 0, 0, 0) != 0) failed = out, rc = 1;
  }
  fpPageRelease(page);
  return rc ? probeFail(failed.c_str()) : 0;
}
