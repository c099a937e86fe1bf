// The selection tool's edits that add, take away or bring back objects:
// Undo (for every mode), the private clipboard's Copy, Cut and Paste, and
// Delete; with the repaint and the failure report every command shares.
#include <algorithm>
#include <memory>
#include <string>

#include "core/base/error_status.h"
#include "doc/content/vis_flags.h"
#include "doc/model/document_open.h"
#include "doc/page/page.h"
#include "doc/page/page_display.h"
#include "edit/arrange/select_arrange.h"
#include "edit/query/select_query.h"
#include "edit/select/select.h"
#include "edit/undo/redo.h"
#include "edit/undo/undo.h"
#include "edit/undo/undo_record.h"
#include "shell/clipboard_owner.h"
#include "shell/commands/command_ids.h"
#include "shell/message_boxes.h"
#include "shell/string_table.h"
#include "view/page_space.h"
#include "view/tools/select_tool.h"

namespace {

struct UndoInfoFree {
  void operator()(FPUndoInfo* info) const { fpUndoInfoFree(info); }
};

// Undo recording stays suspended while an undo step's effects are shown.
class SuspendedUndo {
 public:
  explicit SuspendedUndo(FPSelect* select) : select_(select) { fpSelectUndoSuspend(select_, 1); }
  ~SuspendedUndo() { fpSelectUndoSuspend(select_, 0); }
  SuspendedUndo(const SuspendedUndo&) = delete;
  SuspendedUndo& operator=(const SuspendedUndo&) = delete;

 private:
  FPSelect* select_;
};

// The page box of the first page of a file another instance copied and
// the box of the objects on it, read as any document is.
bool copiedPage(const std::string& path, FPRect* media, FPRect* objects) {
  FPDoc* doc = fpDocOpen(path.c_str());
  if (!doc) return false;
  FPPage* page = fpDocGetPage(doc, 0);
  int error = page ? 0 : trvGetError();
  bool any = false;
  if (page) {
    *media = page->mediaBox;
    VisObj* node = fpPageGetVisList(page, &error);
    for (; node; node = node->next) {
      if (!fpVisIsVisual(node)) continue;
      const FPRect box = grownRect(node->bbox, 0);
      *objects = any ? FPRect{std::max(objects->top, box.top), std::min(objects->left, box.left),
                              std::min(objects->bottom, box.bottom), std::max(objects->right, box.right)}
                     : box;
      any = true;
    }
  }
  fpPageRelease(page);
  fpDocClose(doc);
  if (error) trvSetError(error, "%s", "The copied objects cannot be read");
  return error == 0 && any;
}

}  // namespace

int VantaSelectObj::Report(int rc, const char* text) {
  if (rc == 0 || rc == kErrUserCancel) return rc;
  if (text) {
    showAppMessage(text, nullptr, false, true);
  } else {
    showEngineError();
  }
  return rc;
}

void VantaSelectObj::InvalidateBox(const FPRect& box, int pixels) {
  const ViewRect r = toolClientRect(*host_, grownRect(box, 2));
  host_->InvalidateClient({r.left - pixels, r.top - pixels, r.right + pixels, r.bottom + pixels});
}

void VantaSelectObj::Changed(const std::optional<FPRect>& before) {
  if (before) InvalidateBox(*before, 6);
  RebuildTracker();
  FPRect after;
  if (SelectionBox(&after)) InvalidateBox(after, 6);
  host_->SetModified();
}

// The step's page is shown, read again when page sizes or turns changed,
// in the mode the step recorded (the Select mode when it recorded none).
int VantaSelectObj::Undo() { return StepBack(fpSelectUndoStep, appString(kStrUnableToUndo)); }

int VantaSelectObj::Redo() { return StepBack(fpSelectRedoStep, nullptr); }

int VantaSelectObj::StepBack(FPUndoInfo* (*step)(FPSelect*), const char* failure) {
  const int shownPage = PageIndex();
  ClearSelection();
  trvClearError();
  std::unique_ptr<FPUndoInfo, UndoInfoFree> info(step(select_));
  if (!info) return trvGetError() ? Report(trvGetError(), failure) : 0;
  SuspendedUndo suspended(select_);
  if (info->pagesChanged) host_->PagesChanged(info->pageList, info->pageCount);
  const int mode = info->value > 0 ? info->value : info->textEdit ? cmd::kModeText : cmd::kModeSelection;
  host_->SetModeAndTool(mode);
  const int now = host_->GetMouseMode();
  if (now != cmd::kModeSelection && now != cmd::kModeRotate) ClearSelection();
  if (info->page >= 0 && info->page != shownPage) host_->GoToPage(info->page + 1);
  host_->InvalidateAll();
  return 0;
}

int VantaSelectObj::Copy() {
  const int page = PageIndex();
  if (page < 0) return kErrInvalidArgument;
  char path[kSelectCopyPathSize] = {};
  if (int rc = fpSelectCopy(select_, page, path)) return Report(rc, appString(kStrUnableToCopy));
  if (path[0]) putCopiedObjects(path);
  return 0;
}

int VantaSelectObj::Cut() {
  const int rc = Copy();
  return rc ? rc : DeleteAs("Cut");
}

int VantaSelectObj::Delete() { return DeleteAs("Delete"); }

int VantaSelectObj::DeleteAs(const char* label) {
  const int page = PageIndex();
  FPRect before;
  if (page < 0 || !SelectionBox(&before)) return 0;
  int deleted = 0;
  if (int rc = fpSelectDelete(select_, page, label, nullptr, &deleted)) return Report(rc, nullptr);
  Changed(before);
  return 0;
}

bool VantaSelectObj::CanPaste() const { return (select_ && fpSelectCanPaste(select_)) || !copiedObjectsPath().empty(); }

// The objects this instance copied come from its own list; another
// instance's come from their file on the clipboard.
int VantaSelectObj::Paste() {
  FPPage* page = Page();
  if (!select_ || !page) return kErrInvalidArgument;
  const FPRect target = uprightRectToPage(page, toolVisiblePageRect(*host_));
  ClearSelection();
  if (isClipboardOwner() && fpSelectCanPaste(select_)) {
    if (int rc = fpSelectPaste(select_, page->index, nullptr, &target, nullptr, 0)) return Report(rc, appString(kStrUnableToPaste));
  } else {
    const std::string path = copiedObjectsPath();
    if (path.empty()) return 0;
    if (int rc = PasteFile(path, target)) return Report(rc, appString(kStrUnableToPaste));
  }
  Changed(std::nullopt);
  host_->UpdateColourButtons();
  return 0;
}

// The file's page is placed at its own size, moved so that its objects'
// box is centred on `target` (page space); one undo step "paste". (The
// placement clips to the page's box, which moves with it.)
int VantaSelectObj::PasteFile(const std::string& path, const FPRect& target) {
  FPPage* page = Page();
  FPRect media, objects;
  if (!copiedPage(path, &media, &objects)) return trvGetError() ? trvGetError() : 0;
  const float dx = (target.left + target.right - objects.left - objects.right) / 2;
  const float dy = (target.top + target.bottom - objects.top - objects.bottom) / 2;
  const FPRect placed = {media.top + dy, media.left + dx, media.bottom + dy, media.right + dx};
  if (int rc = fpSelectUndoBegin(select_, "paste")) return rc;
  const int rc = fpSelectPaste(select_, page->index, path.c_str(), &placed, nullptr, 0);
  const int closed = fpSelectUndoEnd(select_);
  return rc ? rc : closed;
}
