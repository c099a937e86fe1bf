/*
 * Runs menu commands against the objects selected on the current page. RunObjectCommand offers the
 * id to the mouse tool first, then holds the page and passes the id to runOnSelection, which looks
 * in the edit table, then among the Align commands, then in a switch. The result decides whether
 * the document is marked modified or an error is shown. applyObjectAttributes is a separate entry
 * that makes up to three edits inside one undo group.
 */
#include "view/tools/object_commands.h"

#include <cmath>
#include <memory>

#include "core/base/error_status.h"
#include "doc/model/document_access.h"
#include "doc/page/page.h"
#include "doc/page/page_display.h"
#include "edit/undo/undo.h"
#include "edit/undo/undo_record.h"
#include "shell/commands/command_ids.h"
#include "shell/message_boxes.h"

namespace {

using ToolEdit = int (VantaSelectObj::*)();

// A row holds an operation without arguments; commands that need a rectangle, a flag or the page
// record go into the switch of runOnSelection.
struct EditRow {
  int id;
  ToolEdit edit;
};

// The commands that are one operation of the selection tool on the page.
constexpr EditRow kEdits[] = {
    {cmd::kHideSelection, &VantaSelectObj::Hide},
    {cmd::kShowAll, &VantaSelectObj::ShowAll},
    {cmd::kLockSelection, &VantaSelectObj::Lock},
    {cmd::kGroupSelection, &VantaSelectObj::Group},
    {cmd::kUngroupSelection, &VantaSelectObj::Ungroup},
    {cmd::kBringToFront, &VantaSelectObj::BringToFront},
    {cmd::kSendToBack, &VantaSelectObj::SendToBack},
    {cmd::kConvertToClip, &VantaSelectObj::ConvertToClip},
    {cmd::kConvertFromClip, &VantaSelectObj::ConvertFromClip},
    {cmd::kAddToClip, &VantaSelectObj::AddToClip},
    {cmd::kRemoveFromClip, &VantaSelectObj::RemoveFromClip},
    {cmd::kSelectAll, &VantaSelectObj::SelectAll},
    {cmd::kCopy, &VantaSelectObj::Copy},
    {cmd::kCut, &VantaSelectObj::Cut},
    {cmd::kDeleteSelection, &VantaSelectObj::Delete},
};

// The letter of an Align command, 0 for another command.
char alignLetter(int id) {
  // The letters are indexed by distance from kAlignTop, so the Align ids must stay consecutive and
  // in this order: kAlignTop + 2 gives 'B'.
  static constexpr char kLetters[] = {'T', 'M', 'B', 'L', 'C', 'R'};
  return id >= cmd::kAlignTop && id <= cmd::kAlignObjectsRight ? kLetters[id - cmd::kAlignTop] : 0;
}

const EditRow* findEdit(int id) {
  for (const EditRow& row : kEdits)
    if (row.id == id) return &row;
  return nullptr;
}

struct PageRelease {
  void operator()(FPPage* page) const { fpPageRelease(page); }
};
using PageHold = std::unique_ptr<FPPage, PageRelease>;

struct UndoInfoFree {
  void operator()(FPUndoInfo* info) const { fpUndoInfoFree(info); }
};

// Undoes the newest group and shows the page it changed, read again when
// its size or turn changed.
int undo(ObjectCommandView* view, VantaSelectObj& tool) {
  // The selection and the caret are dropped before the step runs, since it may replace what they
  // refer to.
  tool.ClearSelection();
  view->ForgetTextCaret();
  // Cleared so that a null result below reports this step's error and not an older one.
  trvClearError();
  std::unique_ptr<FPUndoInfo, UndoInfoFree> info(fpSelectUndoStep(tool.GetSelect()));
  if (!info) return trvGetError();
  if (info->pagesChanged) view->PagesChanged();
  // info->page counts from 0 and GoToPage from 1, so page 2 is shown with GoToPage(3). A negative
  // page shows nothing.
  if (info->page >= 0 && info->page != view->GetPageNumber()) view->GoToPage(info->page + 1);
  return 0;
}

// An id found in none of the three places gives kErrInvalidArgument. A command added here must be
// added to isObjectCommand too, unless it is in kEdits or the Align range.
int runOnSelection(ObjectCommandView* view, VantaSelectObj& tool, int id, FPPage* record) {
  if (const EditRow* row = findEdit(id)) return (tool.*row->edit)();
  if (char letter = alignLetter(id)) return tool.Align(letter);
  switch (id) {
    case cmd::kUndo: case cmd::kUndoSecond: return undo(view, tool);
    case cmd::kPaste: return tool.Paste(view->GetVisiblePageRect());
    case cmd::kSelectNone: tool.ClearSelection(); return 0;
    case cmd::kNoFill: return tool.RemoveFill(1);
    case cmd::kNoLine: return tool.RemoveStroke(1);
    case cmd::kUnlockAll: case cmd::kUnlockObjects: return tool.UnlockAll(record);
    default: return kErrInvalidArgument;
  }
}

// The commands that leave the page as it was.
bool changesNothing(int id) { return id == cmd::kCopy || id == cmd::kSelectAll || id == cmd::kSelectNone; }

bool sameColour(const AttributeColour& a, const AttributeColour& b) {
  if (a.kind != b.kind) return false;
  // Only Rgb colours have components to compare; two of the same other kind are equal.
  if (a.kind != AttributeColour::Rgb) return true;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(a.rgb[i] - b.rgb[i]) >= 0.0001f) return false;
  return true;
}

using SetColour = int (VantaSelectObj::*)(const FPColour&, int);
using RemoveColour = int (VantaSelectObj::*)(int);

// Each colour edit keeps its own group inside the command's.
int applyColour(VantaSelectObj& tool, const AttributeColour& before, const AttributeColour& chosen, SetColour set,
                RemoveColour remove) {
  // Mixed stands for no choice here, so objects with differing colours keep them.
  if (chosen.kind == AttributeColour::Mixed || sameColour(before, chosen)) return 0;
  FPColour colour{};
  // A choice that ToColour cannot turn into a colour removes the fill or line.
  if (!chosen.ToColour(&colour)) return (tool.*remove)(1);
  return (tool.*set)(colour, 1);
}

}  // namespace

bool isObjectCommand(int id) {
  if (findEdit(id) || alignLetter(id)) return true;
  switch (id) {
    case cmd::kUndo: case cmd::kUndoSecond: case cmd::kPaste: case cmd::kSelectNone: case cmd::kNoFill:
    case cmd::kNoLine: case cmd::kUnlockAll: case cmd::kUnlockObjects:
      return true;
    default: return false;
  }
}

int RunObjectCommand(ObjectCommandView* view, int id) {
  // A command the tool takes ends here, before the document and selection are looked at and
  // without SetModified.
  if (view->ToolRunsCommand(id)) {
    view->RepaintPage();
    return 0;
  }
  FPDoc* doc = view->GetDocument();
  const int page = view->GetPageNumber();
  VantaSelectObj* tool = doc ? view->GetSelectTool() : nullptr;
  if (!tool || !tool->GetSelect() || page < 0) return kErrInvalidArgument;
  // The page is held with its display list while the selection works on it.
  PageHold record(fpDocGetPage(doc, page));
  int error = 0;
  // A null display list alone is no failure; it stops the command only together with an error
  // code.
  if (!record || (!fpPageGetVisList(record.get(), &error) && error)) return error ? error : trvGetError();
  trvClearError();
  const int rc = runOnSelection(view, *tool, id, record.get());
  if (rc == 0 && !changesNothing(id)) view->SetModified();
  if (rc != 0) showEngineError();
  view->RepaintPage();
  return rc;
}

int applyObjectAttributes(VantaSelectObj& tool, const ObjectAttributes& before, const ObjectAttributes& chosen) {
  FPSelect* select = tool.GetSelect();
  if (!select) return 0;
  if (int rc = fpSelectUndoBegin(select, "object attributes")) return rc;
  int rc = 0;
  // A negative width means none was chosen. From 1.0, a choice of 1.00005 is skipped and 1.5 is
  // set.
  if (chosen.lineWidth >= 0 && std::fabs(chosen.lineWidth - before.lineWidth) >= 0.0001f)
    rc = tool.SetLineWidth(chosen.lineWidth);
  if (rc == 0)
    rc = applyColour(tool, before.fill, chosen.fill, &VantaSelectObj::SetFillColour, &VantaSelectObj::RemoveFill);
  if (rc == 0)
    rc = applyColour(tool, before.stroke, chosen.stroke, &VantaSelectObj::SetStrokeColour,
                     &VantaSelectObj::RemoveStroke);
  // The group is closed even after a failed edit, or it would stay open for later edits. The
  // edit's error is returned ahead of the closing one.
  const int closed = fpSelectUndoEnd(select);
  return rc ? rc : closed;
}
