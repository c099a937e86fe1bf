// The selection tool's object commands on the page shown (groups,
// stacking order, clipping paths, locks, hiding, alignment, colours and
// width) and the queries behind the menus.
#include "core/base/error_status.h"
#include "doc/model/document_access.h"
#include "edit/arrange/select_arrange.h"
#include "edit/graphic/select_graphic.h"
#include "edit/query/select_query.h"
#include "edit/select/select.h"
#include "edit/undo/undo.h"
#include "shell/commands/command_ids.h"
#include "shell/message_boxes.h"
#include "shell/string_table.h"
#include "view/page_space.h"
#include "view/tools/select_tool.h"

namespace {

int groupWithUndo(FPSelect* select, int32_t page) { return fpSelectGroup(select, page, 1); }

}  // namespace

// One edit on the page shown as one undo group `label`: the tracker
// follows, the boxes before and after are repainted and the document is
// marked modified; a failure is shown (string `failure`, 0: the engine's).
template <typename Edit>
int VantaSelectObj::GroupedEdit(const char* label, Edit edit, const char* failure) {
  const int page = PageIndex();
  if (page < 0 || !MayModify()) return kErrInvalidArgument;
  FPRect before;
  const bool had = SelectionBox(&before);
  if (label) {
    if (int rc = fpSelectUndoBegin(select_, label)) return Report(rc, failure);
  }
  const int rc = edit(page);
  if (label) fpSelectUndoEnd(select_);
  if (rc) {
    RebuildTracker();
    return Report(rc, failure);
  }
  Changed(had ? std::optional<FPRect>(before) : std::nullopt);
  return 0;
}

int VantaSelectObj::OnPage(const char* label, int (*edit)(FPSelect*, int32_t), const char* failure) {
  return GroupedEdit(label, [&](int page) { return edit(select_, page); }, failure);
}

int VantaSelectObj::Group() { return OnPage("Group", groupWithUndo); }
int VantaSelectObj::Ungroup() { return OnPage("Ungroup", fpUngroupSelection); }
int VantaSelectObj::SendToBack() { return OnPage("Send To Back", fpSelectSendToBack); }
int VantaSelectObj::BringToFront() { return OnPage("Bring To Front", fpSelectBringToFront); }
int VantaSelectObj::ConvertToClip() { return OnPage("Convert To Clip", fpSelectConvertToClipMask, appString(kStrCannotMakeClip)); }
int VantaSelectObj::ConvertFromClip() {
  return OnPage("Convert From Clip", fpSelectConvertFromClipMask, appString(kStrCannotReleaseClip));
}
int VantaSelectObj::AddToClip() { return OnPage("Add to Clip", fpSelectAddToClip, appString(kStrCannotAddToClip)); }
int VantaSelectObj::RemoveFromClip() { return OnPage("Remove from Clip", fpSelectRemoveFromClip, appString(kStrCannotAddToClip)); }
int VantaSelectObj::ShowAll() { return OnPage("show all", fpSelectShowAll); }

int VantaSelectObj::Hide() {
  const int rc = OnPage("hide", fpSelectHide);
  if (rc == 0) ClearSelection();
  return rc;
}

int VantaSelectObj::Align(char side) {
  FPPage* page = Page();
  if (!tracker_ || !page) return 0;
  const FPRect target = uprightRectToPage(page, tracker_->GetBox());
  return GroupedEdit("align", [&](int index) { return fpSelectAlign(select_, &target, index, side); }, nullptr);
}

// Locks need the document's leave (string 1002 otherwise).
bool VantaSelectObj::LockAllowed() const {
  const FPPage* page = Page();
  if (page && page->doc && fpDocLockAllowed(page->doc)) return true;
  showMessage(loadStringA(kStrLockNotAllowed));
  return false;
}

int VantaSelectObj::Lock() {
  if (!LockAllowed()) return 0;
  const int rc = OnPage("lock selection", fpSelectLock, "Error locking selection");
  RebuildTracker();
  return rc;
}

int VantaSelectObj::UnlockAt(FPPage* page, VisObj* node) {
  if (!page || !node || !LockAllowed()) return 0;
  return GroupedEdit("unlock selection", [&](int) { return fpSelectUnlock(select_, page, node); }, nullptr);
}

int VantaSelectObj::UnlockAll(FPPage* page) {
  if (!page || !LockAllowed()) return 0;
  const int rc = GroupedEdit("unlock all", [&](int) { return fpSelectUnlockAll(select_, page); }, nullptr);
  host_->SetModeAndTool(cmd::kModeSelection);
  return rc;
}

int VantaSelectObj::SelectAll() {
  const int page = PageIndex();
  if (page < 0) return kErrInvalidArgument;
  RebuildTracker();
  unbuilt_.reset();
  const int rc = fpSelectAll(select_, page);
  if (rc == 0) PickUnbuiltArea(Page(), Page()->cropBox, true);
  RebuildTracker();
  return Report(rc, nullptr);
}

int VantaSelectObj::Extract(const std::string& path) {
  const int page = PageIndex();
  return page < 0 ? kErrInvalidArgument : fpSelectExtract(select_, page, path.c_str());
}

int VantaSelectObj::SaveRotatePages(const int32_t* pages, int32_t count) {
  return select_ ? fpSelectUndoSaveRotatePage(select_, pages, count) : kErrInvalidArgument;
}

int VantaSelectObj::SetLineWidth(float width) {
  return GroupedEdit(nullptr, [&](int page) { return fpSelectSetLineWidth(select_, width, page); }, nullptr);
}

int VantaSelectObj::SetFillColour(const FPColour& colour, int flag) {
  return GroupedEdit(nullptr, [&](int page) { return fpSelectSetFillColour(select_, &colour, page, flag); }, nullptr);
}

int VantaSelectObj::SetStrokeColour(const FPColour& colour, int flag) {
  return GroupedEdit(nullptr,
                     [&](int page) { return fpSelectSetStrokeColour(select_, &colour, page, flag); }, nullptr);
}

int VantaSelectObj::RemoveFill(int flag) {
  if (fpSelectHasText(select_, PageIndex()) != 1) return 0;
  return GroupedEdit(nullptr, [&](int page) { return fpSelectRemoveFill(select_, page, flag); }, nullptr);
}

int VantaSelectObj::RemoveStroke(int flag) {
  if (fpSelectHasText(select_, PageIndex()) != 1) return 0;
  return GroupedEdit(nullptr, [&](int page) { return fpSelectRemoveStroke(select_, page, flag); }, nullptr);
}

bool VantaSelectObj::GetColours(SelectionColours* out) const {
  return HasSelection() && readSelectColours(select_, PageIndex(), out);
}

bool VantaSelectObj::HasSelection() const {
  FPRect box;
  return select_ && fpSelectCount(select_) > 0 && SelectionBox(&box);
}

int VantaSelectObj::Count() const { return select_ ? fpSelectCount(select_) : 0; }
bool VantaSelectObj::HasGroup() const { return select_ && fpSelectHasGroup(select_); }
bool VantaSelectObj::IsAtBack() const { return !select_ || fpSelectIsBottomMost(select_, PageIndex()) != 0; }
bool VantaSelectObj::IsAtFront() const { return !select_ || fpSelectIsTopMost(select_, PageIndex()) != 0; }
bool VantaSelectObj::HasClipGroup() const { return select_ && fpSelectHasClipPath(select_); }
bool VantaSelectObj::HasClippedObject() const { return select_ && fpSelectHasClipMember(select_); }
bool VantaSelectObj::CanMakeClip() const { return select_ && fpSelectTopIsPath(select_, PageIndex()) == 1; }
bool VantaSelectObj::HasSingleImage() const { return select_ && fpSelectIsSingleImage(select_) == 1; }
VisObj* VantaSelectObj::GetFirstObject() const { return select_ ? fpSelectGetFirstObject(select_) : nullptr; }
VisObj* VantaSelectObj::GetFirstImage() const { return select_ ? fpSelectGetFirstImage(select_) : nullptr; }
bool VantaSelectObj::CanUndo() const { return select_ && fpSelectCanUndo(select_); }
