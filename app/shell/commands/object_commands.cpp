/*
 * Runs the editing commands that act on the selection of the current page. RunObjectCommand holds
 * the page, makes sure of its display list, and lets runOnSelection pick the edit: first from the
 * kEdits table, then among the Align commands, then from a switch for those needing more than a
 * select and a page. Each edit returns 0 or an error code, which decides whether the document is
 * marked modified or the error is shown. Errors also sit in a shared toolkit state, which is
 * cleared before an edit so that an old one is not reported again. readEditFacts gathers, without
 * changing anything, what enabling the commands depends on.
 */
#include "shell/commands/object_commands.h"

#include <memory>
#include <string>

#include "core/base/error_status.h"
#include "doc/model/document_access.h"
#include "doc/page/page.h"
#include "doc/page/page_display.h"
#include "edit/arrange/select_arrange.h"
#include "edit/graphic/select_graphic.h"
#include "edit/query/select_query.h"
#include "edit/select/select.h"
#include "edit/undo/undo.h"
#include "edit/undo/undo_record.h"
#include "shell/clipboard_owner.h"
#include "shell/message_boxes.h"
#include "shell/commands/command_ids.h"

namespace {

using SelectEdit = int (*)(FPSelect* select, int32_t pageIndex);

// One command and the edit it runs. An edit fits here only if it needs nothing beyond the
// selection and the page; others go into runOnSelection's switch.
struct EditRow {
  int id;
  SelectEdit edit;
};

int groupWithUndo(FPSelect* select, int32_t page) { return fpSelectGroup(select, page, 1); }
int removeFill(FPSelect* select, int32_t page) { return fpSelectRemoveFill(select, page, 1); }
int removeStroke(FPSelect* select, int32_t page) { return fpSelectRemoveStroke(select, page, 1); }
// Gives fpSelectClear the signature of a table row; the page is ignored and the result is always
// success.
int selectNone(FPSelect* select, int32_t) {
  fpSelectClear(select);
  return 0;
}

// The commands that are one selection edit on the page.
constexpr EditRow kEdits[] = {
    {cmd::kHideSelection, fpSelectHide},         {cmd::kShowAll, fpSelectShowAll},
    {cmd::kLockSelection, fpSelectLock},         {cmd::kGroupSelection, groupWithUndo},
    {cmd::kUngroupSelection, fpUngroupSelection}, {cmd::kBringToFront, fpSelectBringToFront},
    {cmd::kSendToBack, fpSelectSendToBack},      {cmd::kConvertToClip, fpSelectConvertToClipMask},
    {cmd::kConvertFromClip, fpSelectConvertFromClipMask}, {cmd::kAddToClip, fpSelectAddToClip},
    {cmd::kRemoveFromClip, fpSelectRemoveFromClip}, {cmd::kNoFill, removeFill},
    {cmd::kNoLine, removeStroke},                {cmd::kSelectAll, fpSelectAll},
    {cmd::kSelectNone, selectNone},
};

// The letter fpSelectAlign takes for an Align command, 0 for another command.
char alignLetter(int id) {
  // The order must follow the command ids, which have to be consecutive from kAlignTop to
  // kAlignObjectsRight: kAlignTop + 2 picks 'B'. A new Align id in that range needs a letter here,
  // or the index runs past the array.
  static constexpr char kLetters[] = {'T', 'M', 'B', 'L', 'C', 'R'};
  return id >= cmd::kAlignTop && id <= cmd::kAlignObjectsRight ? kLetters[id - cmd::kAlignTop] : 0;
}

const EditRow* findEdit(int id) {
  for (const EditRow& row : kEdits)
    if (row.id == id) return &row;
  return nullptr;
}

// The selection is aligned to its own bounding box. Without a box the result is still an error,
// even when the toolkit has recorded none, so the caller does not take it for success.
int align(FPSelect* select, int page, char letter) {
  const FPRect* box = fpSelectGetBBox(select, page);
  if (!box) return trvGetError() ? trvGetError() : kErrInvalidArgument;
  const FPRect target = *box;  // the shared rectangle is overwritten as objects move
  return fpSelectAlign(select, &target, page, letter);
}

// Gives the page back on every way out of RunObjectCommand, early returns included.
struct PageRelease {
  void operator()(FPPage* page) const { fpPageRelease(page); }
};
using PageHold = std::unique_ptr<FPPage, PageRelease>;

int copy(FPSelect* select, int page) {
  char path[kSelectCopyPathSize] = {};
  if (int rc = fpSelectCopy(select, page, path)) return rc;
  // An empty path after a successful copy means there is nothing to offer, so the clipboard keeps
  // what it had.
  if (path[0]) putCopiedObjects(path);
  return 0;
}

// Pastes what this program copied last; the clipboard's path names the same
// objects when this instance put it there.
int paste(ObjectCommandView* view, FPSelect* select, int page) {
  // The clipboard is asked only when the toolkit has nothing of its own to paste. An empty path is
  // passed on as null, not as an empty string.
  const std::string path = fpSelectCanPaste(select) ? std::string() : copiedObjectsPath();
  const FPRect target = view->GetVisiblePageRect();
  return fpSelectPaste(select, page, path.empty() ? nullptr : path.c_str(), &target, nullptr, 0);
}

int deleteSelection(FPSelect* select, int page, const char* label) {
  int deleted = 0;
  return fpSelectDelete(select, page, label, nullptr, &deleted);
}

struct UndoInfoFree {
  void operator()(FPUndoInfo* info) const { fpUndoInfoFree(info); }
};

// Undoes the newest group and shows the page it changed, read again when
// its size or turn changed.
int undo(ObjectCommandView* view, FPSelect* select) {
  fpSelectClear(select);
  // Clearing the error first lets a null result be read properly: with no error recorded since,
  // the command returns 0 instead of an older failure.
  trvClearError();
  std::unique_ptr<FPUndoInfo, UndoInfoFree> info(fpSelectUndoStep(select));
  if (!info) return trvGetError();
  // The view hears of changed pages before its current page is compared and moved, so the move
  // works on the page list as it is after the undo.
  if (info->pagesChanged) view->PagesChanged();
  // The record counts pages from 0 and GoToPage from 1, so page 3 in the record is shown with 4. A
  // negative page means there is none to go to.
  if (info->page >= 0 && info->page != view->GetPageNumber()) view->GoToPage(info->page + 1);
  return 0;
}

int runOnSelection(ObjectCommandView* view, FPSelect* select, int id, int page, FPPage* record) {
  if (const EditRow* row = findEdit(id)) return row->edit(select, page);
  if (char letter = alignLetter(id)) return align(select, page, letter);
  switch (id) {
    case cmd::kUndo: case cmd::kUndoSecond: return undo(view, select);
    case cmd::kCopy: return copy(select, page);
    case cmd::kCut: {
      const int rc = copy(select, page);
      // Objects are deleted only after the copy succeeded, so a failed copy leaves them on the
      // page.
      return rc ? rc : deleteSelection(select, page, "cut");
    }
    case cmd::kPaste: return paste(view, select, page);
    case cmd::kDeleteSelection: return deleteSelection(select, page, "delete");
    case cmd::kUnlockAll: case cmd::kUnlockObjects: return fpSelectUnlockAll(select, record);
    default: return kErrInvalidArgument;
  }
}

// The commands that leave the page as it was.
bool changesNothing(int id) { return id == cmd::kCopy || id == cmd::kSelectAll || id == cmd::kSelectNone; }

}  // namespace

// Must accept the same ids as runOnSelection: one added only there is not recognised here, and one
// added only here ends in kErrInvalidArgument.
bool isObjectCommand(int id) {
  if (findEdit(id) || alignLetter(id)) return true;
  switch (id) {
    case cmd::kUndo: case cmd::kUndoSecond: case cmd::kCopy: case cmd::kCut: case cmd::kPaste: case cmd::kDeleteSelection:
    case cmd::kUnlockAll: case cmd::kUnlockObjects:
      return true;
    default: return false;
  }
}

int RunObjectCommand(ObjectCommandView* view, int id) {
  FPDoc* doc = view->GetDocument();
  const int page = view->GetPageNumber();
  FPSelect* select = doc ? fpDocGetSelect(doc) : nullptr;
  if (!select || page < 0) return kErrInvalidArgument;
  // The page is held with its display list while the selection works on it.
  PageHold record(fpDocGetPage(doc, page));
  int error = 0;
  // A null display list counts as a failure only when an error came with it; without one the
  // command goes on.
  if (!record || (!fpPageGetVisList(record.get(), &error) && error)) return error ? error : trvGetError();
  // Drops errors left by earlier calls, because align and undo read the shared error to build
  // their result.
  trvClearError();
  const int rc = runOnSelection(view, select, id, page, record.get());
  if (rc == 0 && !changesNothing(id)) view->SetModified();
  if (rc != 0) showEngineError();
  // Repaints after a failure too, since an edit may have changed something before it stopped.
  view->RepaintPage();
  return rc;
}

// Without a document, a page or a selection record the default facts are returned.
EditFacts readEditFacts(FPDoc* doc, int pageIndex) {
  EditFacts facts;
  FPSelect* select = doc && pageIndex >= 0 ? fpDocGetSelect(doc) : nullptr;
  if (!select) return facts;
  facts.selected = fpSelectCountObjects(select);
  facts.canUndo = fpSelectCanUndo(select) != 0;
  // The system clipboard is not asked here: enabling runs while windows
  // paint, and asking it runs a nested event loop under GTK.
  facts.canPaste = fpSelectCanPaste(select) != 0;
  facts.hasGroup = fpSelectHasGroup(select) != 0;
  facts.hasClipPath = fpSelectHasClipPath(select) != 0;
  facts.hasClipMember = fpSelectHasClipMember(select) != 0;
  // Compares with 1 exactly, so another non-zero result does not count as a single image.
  facts.singleImage = fpSelectIsSingleImage(select) == 1;
  // The label is asked for only when there is a step to undo; otherwise it keeps its default.
  if (facts.canUndo) facts.undoLabel = fpSelectUndoGetLabel(select);
  return facts;
}
