/*
 * Runs the page view's edit commands on the selected objects or, for colours and line width, on
 * the text being edited when no object is selected. RunViewCommand takes a command id, offers it
 * to the active tool, then holds the page and goes through a table row or an align letter to a
 * ViewCommands method. Those methods store no selection; they ask the host for the selection tool
 * on each call. applyObjectAttributes gathers several edits into one undo group.
 */
#include "view/view_commands.h"

#include <cmath>
#include <memory>

#include "core/base/error_status.h"
#include "core/security/security.h"
#include "doc/content/gstate_ops.h"
#include "doc/model/document_access.h"
#include "doc/page/page.h"
#include "doc/page/page_display.h"
#include "edit/graphic/select_graphic.h"
#include "edit/undo/undo.h"
#include "shell/commands/command_ids.h"
#include "view/page_space.h"
#include "view/tools/text_tool.h"

namespace {

using ViewEdit = int (*)(ViewCommands& view);

// The run field is a plain function pointer, so the table's lambdas can capture nothing.
// Operations with a void or bool result end in a comma and 0: whether they did anything is not
// reported to the caller.
struct ViewCommandRow {
  int id;
  ViewEdit run;
};

// The commands of the view, each one of its operations.
constexpr ViewCommandRow kViewCommands[] = {
    {cmd::kHideSelection, [](ViewCommands& v) { return v.HideSelection(); }},
    {cmd::kShowAll, [](ViewCommands& v) { return v.ShowAll(); }},
    {cmd::kGroupSelection, [](ViewCommands& v) { return v.GroupSelection(); }},
    {cmd::kUngroupSelection, [](ViewCommands& v) { return v.UngroupSelection(); }},
    {cmd::kBringToFront, [](ViewCommands& v) { return v.BringToFront(); }},
    {cmd::kSendToBack, [](ViewCommands& v) { return v.SendToBack(); }},
    {cmd::kLockSelection, [](ViewCommands& v) { return v.LockSelection(); }},
    {cmd::kUnlockAll, [](ViewCommands& v) { return v.UnlockAll(); }},
    {cmd::kConvertToClip, [](ViewCommands& v) { return v.ConvertToClip(); }},
    {cmd::kConvertFromClip, [](ViewCommands& v) { return v.ConvertFromClip(); }},
    {cmd::kAddToClip, [](ViewCommands& v) { return v.AddToClip(); }},
    {cmd::kRemoveFromClip, [](ViewCommands& v) { return v.RemoveFromClip(); }},
    {cmd::kDeleteClipMask, [](ViewCommands& v) { return v.DeleteClipMask(); }},
    {cmd::kUndo, [](ViewCommands& v) { return v.Undo(); }},
    {cmd::kUndoSecond, [](ViewCommands& v) { return v.Undo(); }},
    {cmd::kRedo, [](ViewCommands& v) { return v.Redo(); }},
    {cmd::kCut, [](ViewCommands& v) { return v.CutSelection(); }},
    {cmd::kCopy, [](ViewCommands& v) { return v.CopySelection(); }},
    {cmd::kPaste, [](ViewCommands& v) { return v.Paste(); }},
    {cmd::kSelectNone, [](ViewCommands& v) { return (v.SelectNone(), 0); }},
    {cmd::kSelectAll, [](ViewCommands& v) { return (v.SelectAll(), 0); }},
    {cmd::kDeleteSelection, [](ViewCommands& v) { return (v.DeleteSelection(), 0); }},
    {cmd::kNoFill, [](ViewCommands& v) { return v.RemoveFill(1); }},
    {cmd::kNoLine, [](ViewCommands& v) { return v.RemoveStroke(1); }},
};

// The letter of an Align command, 0 for another command.
char alignLetter(int id) {
  // Indexed by the distance from kAlignTop, so the align ids must stay consecutive and in this
  // order: kAlignTop + 3 gives 'L'. A new id inside the range needs its letter here, or the lookup
  // runs past the six entries.
  static constexpr char kLetters[] = {'T', 'M', 'B', 'L', 'C', 'R'};
  return id >= cmd::kAlignTop && id <= cmd::kAlignObjectsRight ? kLetters[id - cmd::kAlignTop] : 0;
}

const ViewCommandRow* findCommand(int id) {
  for (const ViewCommandRow& row : kViewCommands)
    if (row.id == id) return &row;
  return nullptr;
}

// unique_ptr skips the deleter for null, so a page that could not be fetched needs no special
// case, and each early return still gives the page back.
struct PageRelease {
  void operator()(FPPage* page) const { fpPageRelease(page); }
};
using PageHold = std::unique_ptr<FPPage, PageRelease>;

bool sameColour(const AttributeColour& a, const AttributeColour& b) {
  if (a.kind != b.kind) return false;
  if (a.kind != AttributeColour::Rgb) return true;
  if (a.colour.space != b.colour.space) return false;
  // The tolerance is per component: 0.5000 and 0.50005 count as the same, 0.5000 and 0.5002 do
  // not.
  for (int i = 0; i < 3; ++i)
    if (std::fabs(a.rgb[i] - b.rgb[i]) >= 0.0001f) return false;
  for (uint8_t i = 0; i < a.colour.count; ++i)
    if (std::fabs(a.colour.comps[i] - b.colour.comps[i]) >= 0.0001f) return false;
  return true;
}

using SetColour = int (ViewCommands::*)(const FPColour&, int);
using RemoveColour = int (ViewCommands::*)(int);

// Each colour edit keeps its own group inside the command's.
int applyColour(ViewCommands& view, const AttributeColour& before, const AttributeColour& chosen, SetColour set,
                RemoveColour remove) {
  if (chosen.kind == AttributeColour::Mixed || sameColour(before, chosen)) return 0;
  FPColour colour{};
  // A choice that yields no colour, for which ToColour returns false, becomes a removal rather
  // than a setting.
  if (!chosen.ToColour(&colour)) return (view.*remove)(1);
  return (view.*set)(colour, 1);
}

}  // namespace

// Hands the selection tool to `run` whether or not something is selected, so an edit that needs a
// selection has to test for it elsewhere. A return of 0 can mean success or no tool.
template <typename Run>
int ViewCommands::WithTool(Run run) {
  VantaSelectObj* tool = host_->GetSelectTool();
  return tool ? run(*tool) : 0;
}

int ViewCommands::HideSelection() { return WithTool([](VantaSelectObj& t) { return t.Hide(); }); }
int ViewCommands::ShowAll() { return WithTool([](VantaSelectObj& t) { return t.ShowAll(); }); }
int ViewCommands::GroupSelection() { return WithTool([](VantaSelectObj& t) { return t.Group(); }); }
int ViewCommands::UngroupSelection() { return WithTool([](VantaSelectObj& t) { return t.Ungroup(); }); }
int ViewCommands::SendToBack() { return WithTool([](VantaSelectObj& t) { return t.SendToBack(); }); }
int ViewCommands::BringToFront() { return WithTool([](VantaSelectObj& t) { return t.BringToFront(); }); }
int ViewCommands::LockSelection() { return WithTool([](VantaSelectObj& t) { return t.Lock(); }); }
int ViewCommands::ConvertToClip() { return WithTool([](VantaSelectObj& t) { return t.ConvertToClip(); }); }
int ViewCommands::ConvertFromClip() { return WithTool([](VantaSelectObj& t) { return t.ConvertFromClip(); }); }
int ViewCommands::AddToClip() { return WithTool([](VantaSelectObj& t) { return t.AddToClip(); }); }
int ViewCommands::RemoveFromClip() { return WithTool([](VantaSelectObj& t) { return t.RemoveFromClip(); }); }
int ViewCommands::Undo() {
  // The caret is let go before the step, since undo may replace the lines it stands in, and looked
  // for again afterwards even when the step fails.
  host_->HoldTextCaret();
  const int rc = WithTool([](VantaSelectObj& t) { return t.Undo(); });
  host_->FindTextCaret();
  return rc;
}
int ViewCommands::Redo() {
  host_->HoldTextCaret();
  const int rc = WithTool([](VantaSelectObj& t) { return t.Redo(); });
  host_->FindTextCaret();
  return rc;
}
int ViewCommands::AlignObjects(char letter) {
  return WithTool([letter](VantaSelectObj& t) { return t.Align(letter); });
}

int ViewCommands::UnlockAll() {
  FPDoc* doc = host_->GetDocument();
  const int index = host_->GetPageNumber();
  if (!doc || index < 0) return 0;
  PageHold page(fpDocGetPage(doc, index));
  return WithTool([&](VantaSelectObj& t) { return page ? t.UnlockAll(page.get()) : 0; });
}

int ViewCommands::DeleteClipMask() {
  VantaSelectObj* tool = host_->GetSelectTool();
  VisObj* object = tool ? tool->GetFirstObject() : nullptr;
  FPDoc* doc = host_->GetDocument();
  if (!object || !doc || host_->GetPageNumber() < 0) return 0;
  PageHold page(fpDocGetPage(doc, host_->GetPageNumber()));
  FPRect changed{};
  if (!page || fpSelectDeleteClipMask(page.get(), object, &changed) != 0) return trvGetError();
  tool->RebuildTracker();
  host_->SetModified();
  host_->InvalidatePageRect(pageRectToUpright(page.get(), changed), 8);
  return 0;
}

void ViewCommands::HideRotationCentre() {
  WithTool([](VantaSelectObj& t) { return (t.HideCentreMarker(), 0); });
}
void ViewCommands::ShowRotationCentre() {
  WithTool([](VantaSelectObj& t) { return (t.ShowCentreMarker(), 0); });
}
void ViewCommands::ForgetRotationCentre() {
  WithTool([](VantaSelectObj& t) { return (t.ForgetRotationCentre(), 0); });
}

FPSelect* ViewCommands::GetSelectionList() {
  VantaSelectObj* tool = host_->GetSelectTool();
  return tool ? tool->GetSelect() : nullptr;
}

VisObj* ViewCommands::GetSelectedImage() {
  VantaSelectObj* tool = host_->GetSelectTool();
  return tool ? tool->GetFirstImage() : nullptr;
}

bool ViewCommands::HasObjectSelection() {
  VantaSelectObj* tool = host_->GetSelectTool();
  return tool && tool->HasSelection();
}

bool ViewCommands::IsSelectMode() const {
  const int mode = host_->GetMouseMode();
  return mode == cmd::kModeSelection || mode == cmd::kModeRotate;
}

// Narrower than IsSelectMode: in the Rotate mode it returns null, so select all, delete, cut and
// copy do nothing there. SelectNone and Paste fetch the tool from the host directly and work in
// other modes as well.
VantaSelectObj* ViewCommands::SelectModeTool() {
  return host_->GetMouseMode() == cmd::kModeSelection ? host_->GetSelectTool() : nullptr;
}

bool ViewCommands::SelectAll() {
  VantaSelectObj* tool = SelectModeTool();
  if (!tool) return false;
  tool->SelectAll();
  return true;
}

void ViewCommands::SelectNone() {
  VantaSelectObj* tool = host_->GetSelectTool();
  if (tool && tool->HasSelection()) tool->ClearSelection();
}

void ViewCommands::DeleteSelection() {
  if (VantaSelectObj* tool = SelectModeTool()) tool->Delete();
}

int ViewCommands::CutSelection() {
  VantaSelectObj* tool = SelectModeTool();
  if (!tool || !tool->HasSelection()) return 0;
  host_->BeginWaitCursor();
  const int rc = tool->Cut();
  host_->EndWaitCursor();
  return rc;
}

int ViewCommands::CopySelection() {
  VantaSelectObj* tool = SelectModeTool();
  if (!tool || !tool->HasSelection()) return 0;
  host_->BeginWaitCursor();
  const int rc = tool->Copy();
  host_->EndWaitCursor();
  return rc;
}

int ViewCommands::Paste() {
  VantaSelectObj* tool = host_->GetSelectTool();
  if (!tool || !tool->CanPaste()) return 0;
  host_->BeginWaitCursor();
  // Cut and copy demand the selection mode, while paste switches to it, and only after CanPaste
  // agreed, so a refused paste leaves the mode alone. The tool fetched before the switch is used
  // after it and has to outlive the mode change.
  if (host_->GetMouseMode() != cmd::kModeSelection) host_->SelectSelectionTool();
  const int rc = tool->Paste();
  host_->EndWaitCursor();
  return rc;
}

template <typename Run>
int ViewCommands::OnSelection(Run run) {
  VantaSelectObj* tool = host_->GetSelectTool();
  return tool && tool->HasSelection() ? run(*tool) : 0;
}

// Selected objects win over edited text: the text branch is reached only when no object is
// selected. 0 stands for success as well as for neither being there.
template <typename Objects, typename Text>
int ViewCommands::OnSelectionOrText(Objects onObjects, Text onText) {
  VantaSelectObj* tool = host_->GetSelectTool();
  if (tool && tool->HasSelection()) return onObjects(*tool);
  VantaTextObj* text = host_->GetEditedText();
  return text ? onText(*text) : 0;
}

bool ViewCommands::GetSelectionColours(SelectionColours* out, bool useStyle) {
  // Turns the bool into 1 or 0 to fit OnSelectionOrText, whose own 0 means no target. Nonzero here
  // means colours were read, opposite to the setters' error codes, and a failed read falls through
  // to the drawing style.
  const auto read = [out](const auto& t) { return t.GetColours(out) ? 1 : 0; };
  if (OnSelectionOrText(read, read) != 0) return true;
  const GState* style = useStyle ? host_->getDrawingStyle() : nullptr;
  if (!style) return false;
  *out = SelectionColours{};
  fpvGStateGetFillColour(style, &out->fill);
  fpvGStateGetStrokeColour(style, &out->stroke);
  out->noFill = out->fill.space == 0;
  out->noStroke = out->stroke.space == 0;
  out->lineWidth = fpvGStateGetLineWidth(style);
  return true;
}

int ViewCommands::SetSelectionLineWidth(float width) {
  return OnSelectionOrText([width](VantaSelectObj& t) { return t.SetLineWidth(width); },
                           [width](VantaTextObj& t) { return t.SetStrokeWidth(width); });
}
int ViewCommands::SetSelectionFillColour(const FPColour& colour, int flag) {
  return OnSelectionOrText([&](VantaSelectObj& t) { return t.SetFillColour(colour, flag); },
                           [&](VantaTextObj& t) { return t.SetFillColour(colour, flag); });
}
int ViewCommands::SetSelectionStrokeColour(const FPColour& colour, int flag) {
  return OnSelectionOrText([&](VantaSelectObj& t) { return t.SetStrokeColour(colour, flag); },
                           [&](VantaTextObj& t) { return t.SetStrokeColour(colour, flag); });
}
int ViewCommands::RemoveFill(int flag) {
  return OnSelectionOrText([flag](VantaSelectObj& t) { return t.RemoveFill(flag); },
                           [flag](VantaTextObj& t) { return t.RemoveFillColour(flag); });
}
int ViewCommands::RemoveStroke(int flag) {
  return OnSelectionOrText([flag](VantaSelectObj& t) { return t.RemoveStroke(flag); },
                           [](VantaTextObj& t) { return t.RemoveStrokeColour(); });
}

// All requested bits must be set unless the owner password is valid: asking for 6 with flags 2
// gives false. Asking for 0 passes with any document.
bool ViewCommands::HasPermission(uint32_t bits) const {
  FPDoc* doc = host_->GetDocument();
  if (!doc) return false;
  return fpDocOwnerPasswordValid(doc) || (fpDocGetFlags(doc) & bits) == bits;
}

bool isViewCommand(int id) { return findCommand(id) || alignLetter(id) || textCaretCommand(id); }

int RunViewCommand(ViewCommands& view, ViewCommandHost& host, int id) {
  // The tool is asked before any document check, and a command it takes never reaches the table,
  // even if its id has a row there.
  if (host.ToolRunsCommand(id)) {
    host.RepaintPage();
    return 0;
  }
  // The caret commands move only a caret the Text tool shows.
  if (textCaretCommand(id)) return 0;
  FPDoc* doc = host.GetDocument();
  const int index = host.GetPageNumber();
  if (!doc || index < 0 || !host.GetSelectTool()) return kErrInvalidArgument;
  // The page is held with its display list while the selection works on it.
  PageHold record(fpDocGetPage(doc, index));
  int error = 0;
  // A null display list is no failure by itself; it counts only together with a nonzero error. For
  // a page that could not be fetched `error` is still 0, so the toolkit's last error is returned.
  if (!record || (!fpPageGetVisList(record.get(), &error) && error)) return error ? error : trvGetError();
  // Wipes what earlier calls left, so that a method answering with trvGetError(), such as
  // DeleteClipMask, reports its own failure.
  trvClearError();
  const ViewCommandRow* row = findCommand(id);
  const char letter = alignLetter(id);
  const int rc = row ? row->run(view) : letter ? view.AlignObjects(letter) : kErrInvalidArgument;
  host.RepaintPage();
  return rc;
}

int applyObjectAttributes(ViewCommands& view, const ObjectAttributes& before, const ObjectAttributes& chosen) {
  FPSelect* select = view.GetSelectionList();
  if (!select) return 0;
  // After a failed begin the function leaves without ending the group; from here on, every path
  // must get to fpSelectUndoEnd.
  if (int rc = fpSelectUndoBegin(select, "object attributes")) return rc;
  int rc = 0;
  // A negative width means leave it alone. Going from 1.0 to 1.00005 stays below the tolerance and
  // makes no edit; going to 1.5 does.
  if (chosen.lineWidth >= 0 && std::fabs(chosen.lineWidth - before.lineWidth) >= 0.0001f)
    rc = view.SetSelectionLineWidth(chosen.lineWidth);
  // Each further edit runs only if those before it succeeded; nothing here takes back the edits
  // already made.
  if (rc == 0)
    rc = applyColour(view, before.fill, chosen.fill, &ViewCommands::SetSelectionFillColour, &ViewCommands::RemoveFill);
  if (rc == 0)
    rc = applyColour(view, before.stroke, chosen.stroke, &ViewCommands::SetSelectionStrokeColour,
                     &ViewCommands::RemoveStroke);
  // The group is closed after a failed edit too, and the edit's error takes precedence over one
  // from closing.
  const int closed = fpSelectUndoEnd(select);
  return rc ? rc : closed;
}
