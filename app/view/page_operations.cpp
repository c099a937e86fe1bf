/*
 * Carries out the page commands on the open document: placing images and pages, and inserting,
 * deleting, cropping, moving, turning, resizing and extracting pages. An operation calls the
 * toolkit, brings the view up to date through view_ and returns 0 or an error it has already
 * shown, so callers need only pass the code on. Indices count from 0 here, while GoToPage counts
 * from 1. Crops, turns and resizes record their undo state before the first page changes. Where
 * pages are deleted or moved, the view lets go of its page beforehand and is sent to one
 * afterwards.
 */
#include "view/page_operations.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "core/base/error_status.h"
#include "core/geometry/rect.h"
#include "doc/arrange/page_edits.h"
#include "doc/copy/page_place.h"
#include "doc/model/document_access.h"
#include "doc/model/document_open.h"
#include "doc/page/page.h"
#include "doc/fonts/doc_font_list.h"
#include "doc/page/page_boxes.h"
#include "doc/page/page_display.h"
#include "doc/page/page_list.h"
#include "doc/page/page_resize.h"
#include "edit/arrange/select_arrange.h"
#include "edit/image/image_insert.h"
#include "edit/query/select_query.h"
#include "edit/select/select.h"
#include "edit/undo/undo.h"
#include "shell/entry_points.h"
#include "shell/message_boxes.h"
#include "shell/progress_callbacks.h"
#include "shell/prompt.h"
#include "shell/save_target.h"
#include "shell/sollex_doc.h"
#include "shell/string_table.h"
#include "view/crop_undo.h"
#include "view/page_space.h"
#include "view/page_units.h"
#include "view/tools/select_tool.h"

namespace {

// Lets PagePtr give the page back on every way out of an operation, early error returns included.
struct PageRelease {
  void operator()(FPPage* page) const { fpPageRelease(page); }
};
using PagePtr = std::unique_ptr<FPPage, PageRelease>;

// `format` must take exactly one int. A text over 63 characters is cut off.
void showStatus(const char* format, int number) {
  char text[64];
  std::snprintf(text, sizeof text, format, number);
  setStatusText(text);
}

void clearStatus() { setStatusText(""); }

// A failure told with the toolkit's error appended; the error stays the result.
int tellFailure(int stringId) {
  // The code is read before the box is shown. Without a toolkit error it falls back to
  // kErrInvalidArgument, so a failure is never returned as 0.
  const int rc = trvGetError() ? trvGetError() : kErrInvalidArgument;
  showAppMessage(loadStringA(stringId), "Error", false, true);
  return rc;
}

// A failed turn told with string 698 filled with the toolkit's message.
int tellRotateFailure() {
  const int rc = trvGetError() ? trvGetError() : kErrInvalidArgument;
  char text[1024];
  // The loaded string serves as the format and must hold one place for a string, where the
  // toolkit's message goes.
  std::snprintf(text, sizeof text, loadStringA(kStrCannotRotatePages), trvGetErrorMsg());
  showAppMessage(text, "Error", false, true);
  return rc;
}

std::string fileNameOf(FPDoc* doc) {
  // Only the last part of the path is kept, such as report.pdf; a document without a name gives an
  // empty string.
  const char* name = doc ? fpDocGetFileName(doc) : nullptr;
  return name ? std::filesystem::path(name).filename().string() : std::string();
}

}  // namespace

// `remembered` and the result count from 1, `current` from 0, and `count` is what is left after
// deleting. A result of 0 means that the old page number can stay. With page 5 of 10 shown and
// deleted, 5 is remembered, 9 pages are left and 5 is shown, the former page 6. With page 10 of 10
// deleted, 10 is remembered and the result is 9, the new last page.
int pageAfterDelete(int remembered, int count, int current) {
  if (remembered == 0) return current >= count ? count : 0;
  if (remembered == 1) return 1;
  if (remembered == count || remembered - 1 == count) return remembered - 1;
  if (count < remembered - 1) return count;
  return remembered;
}

void PageOperations::ClearSelection() { fpSelectClear(fpDocGetSelect(Document())); }

// `index` counts from 0. The page is dropped first, so that going to the same number shows it as
// it is after the change.
void PageOperations::ShowCurrentAgain(int index) {
  view_->DropPage();
  view_->GoToPage(index + 1);
}

int PageOperations::InsertImageFile(const std::string& path, VisObj* replaced) {
  FPDoc* doc = Document();
  const int index = view_->GetPageNumber();
  // Without a document or a shown page this holds null and the operation ends in the failure
  // message.
  PagePtr page(doc && index >= 0 ? fpDocGetPage(doc, index) : nullptr);
  if (!page) return tellFailure(kStrCannotInsertImage);
  toggleWaitCursor();
  // The view reports its visible part upright, while the insertion works in the page's own space;
  // `changed` is converted the opposite way below before the view hears of it.
  const FPRect visible = uprightRectToPage(page.get(), view_->GetVisiblePageRect());
  FPRect changed{};
  VisObj* node = nullptr;
  const int rc = fpDocInsertImageFile(doc, path.c_str(), &changed, replaced, index, &visible, &node);
  // The wait cursor is toggled, not set, so the calls must stay in pairs, with the second one
  // before any return or message.
  toggleWaitCursor();
  if (rc) return tellFailure(kStrCannotInsertImage);
  view_->SetModified();
  FPSelect* select = fpDocGetSelect(doc);
  // The old selection goes first, so that the new image ends up as the only thing selected.
  fpSelectClear(select);
  int removed = 0;
  fpSelectToggleNode(select, node, page.get(), &removed, nullptr);
  view_->SelectSelectionTool();
  FPRect shown = pageRectToUpright(page.get(), changed);
  // A margin of 2 on each side takes in what is drawn just over the edge.
  fpRectGrow(&shown, 2, 2);
  view_->InvalidatePageRect(&shown);
  return 0;
}

int PageOperations::PlacePdfFromFile(const std::string& path) {
  FPDoc* other = fpDocOpen(path.c_str());
  if (!other) {
    // The error is set before the message because the box appends the toolkit's error to its text.
    trvSetError(kErrOpenFailed, "Unable to load document");
    showAppMessage("Unable To Place Page", "Error", false, true);
    return kErrOpenFailed;
  }
  const int count = other->pageCount;
  // The file was opened only to count its pages. It is closed before the question, and placing
  // works from the path again.
  fpDocClose(other);
  int page = 0;
  // With a single page there is nothing to choose, so page 0 is taken without asking.
  if (count >= 2 && !appPrompt().placePage(path, count, &page)) return kErrUserCancel;
  return PlacePageAndSelect(path, page);
}

int PageOperations::PlacePage(const std::string& path, int page, const FPRect* rect) {
  FPDoc* doc = Document();
  const int index = view_->GetPageNumber();
  PagePtr target(doc && index >= 0 ? fpDocGetPage(doc, index) : nullptr);
  int error = 0;
  // A null list alone is no failure; it is one only when an error was set with it.
  if (target && !fpPageGetVisList(target.get(), &error) && error) return tellFailure(kStrCannotInsertPages);
  // The last object must be noted before placing: refreshAfterPlace finds the new objects as those
  // that follow it.
  VisObj* last = target ? fpPageGetLastVisObject(target.get()) : nullptr;
  toggleWaitCursor();
  const int rc = target ? fpDocPlacePage(doc, path.c_str(), page, index, rect, 0) : kErrOutOfRange;
  toggleWaitCursor();
  if (rc) return tellFailure(kStrCannotInsertPages);
  refreshAfterPlace(target.get(), last);
  view_->SetModified();
  view_->InvalidatePageRect(nullptr);
  return 0;
}

void PageOperations::refreshAfterPlace(FPPage* page, VisObj* last) {
  if (!page) return;
  // If the page had no objects before, the new ones start at the head of the list.
  VisObj* first = last ? last->next : page->listHead.next;
  // A font that cannot be listed does not undo the placing, so the error is cleared.
  if (first && fpDocAddDisplayListFonts(page->doc, first) != 0) trvClearError();
  view_->FontsChanged();
}

int PageOperations::PlacePageAndSelect(const std::string& path, int page) {
  // After a failure the user keeps the tool in hand.
  if (int rc = PlacePage(path, page, nullptr)) return rc;
  view_->SelectSelectionTool();
  return 0;
}

int PageOperations::InsertPdfPages(const std::string& path, const PageRange* range, int position, bool before) {
  const int current = view_->GetPageNumber();
  toggleWaitCursor();
  const int rc = fpDocInsertPageRange(Document(), path.c_str(), range, position, before ? 1 : 0, nullptr);
  toggleWaitCursor();
  if (rc) tellFailure(kStrCannotInsertPages);
  // The selection and the page count are renewed even after a failure; the page shown and the
  // modified mark change only on success.
  ClearSelection();
  view_->PageCountChanged();
  // The new pages took the current page's index: show the first of them.
  const bool tookCurrent = (position == current && before) || (position + 1 == current && !before);
  if (rc == 0 && tookCurrent) ShowCurrentAgain(current);
  if (rc == 0) view_->SetModified();
  return rc;
}

int PageOperations::InsertBlankPages(int position, bool before) {
  const int current = view_->GetPageNumber();
  toggleWaitCursor();
  // With no page shown the current index is negative, so 0 is passed instead.
  const int rc = fpDocInsertBlankPages(Document(), position, before ? 1 : 0, std::max(current, 0));
  toggleWaitCursor();
  if (rc) tellFailure(kStrCannotInsertPages);
  ClearSelection();
  view_->PageCountChanged();
  if (rc == 0 && position == current && before) ShowCurrentAgain(current);
  if (rc == 0) view_->SetModified();
  return rc;
}

int PageOperations::DeletePages(int last, int count) {
  FPDoc* doc = Document();
  int pages = doc ? doc->pageCount : 0;
  const int current = view_->GetPageNumber();
  // The pages go one at a time: a request for every page is refused before
  // the first, as the toolkit refuses the last (a document keeps a page).
  if (count >= pages) {
    trvSetError(kErrOutOfRange, "%s", kDeleteEveryPageText);
    return tellFailure(kStrCannotDeletePages);
  }
  ClearSelection();
  // The view gives up its page before deleting starts, since that page may be among those deleted.
  view_->DropPage();
  int remembered = 0, rc = 0;
  for (int k = 0; k < count; ++k) {
    // Going from the highest index down keeps the lower ones valid: last 4 and count 3 delete 4,
    // 3, 2. Going upwards, each deletion would shift the pages still to come.
    const int index = last - k;
    showStatus("deleting page %d", index + 1);
    // A negative index would delete nothing and report success.
    if (index < 0) trvSetError(kErrOutOfRange, "Bad pagenumber");
    if (index < 0 || !doc || fpDocDeletePage(doc, index) != 0) {
      rc = tellFailure(kStrCannotDeletePages);
      break;
    }
    // Notes, counted from 1, a deleted page that was the shown one or the one just before it. As
    // the walk goes down, the lower of the two wins when both go.
    if (index == current || index == current - 1) remembered = index + 1;
    --pages;
  }
  view_->PageCountChanged();
  // `pages` was lowered with each deletion, so this is right also when the loop broke off early.
  const int shown = pageAfterDelete(remembered, pages, current);
  view_->GoToPage(shown ? shown : current + 1);
  clearStatus();
  // Marked after a failure too, as pages deleted before it stay deleted.
  view_->SetModified();
  return rc;
}

int PageOperations::CropPages(const std::vector<int32_t>& pages, const FPRect* rect) {
  FPDoc* doc = Document();
  ClearSelection();
  // The old crop boxes must be captured before the loop changes the first one.
  CropUndoState* before = captureCropBoxes(doc, pages);
  int rc = 0;
  // Declared outside the loop because its final value is the number of pages cropped: a failure on
  // the third page leaves 2, and those two can still be undone.
  std::size_t k = 0;
  for (; k < pages.size(); ++k) {
    const int index = pages[k];
    showStatus("cropping page %d", static_cast<int>(k + 1));
    PagePtr page(doc ? fpDocGetPage(doc, index) : nullptr);
    FPRect box{};
    // Converted anew for each page, since the same upright rectangle lies differently on pages
    // turned differently.
    if (rect) box = uprightRectToPage(page.get(), *rect);
    if (!page || fpPageSetCropBox(page.get(), rect ? &box : nullptr) != 0) {
      rc = tellFailure(kStrCannotCropPages);
      break;
    }
    if (index == view_->GetPageNumber()) ShowCurrentAgain(index);
  }
  // The pages cropped are one undo step; nothing cropped, none.
  pushCropUndo(k > 0 ? doc : nullptr, view_->GetPageNumber(), before);
  clearStatus();
  view_->SetModified();
  return rc;
}

int PageOperations::ReorderPages(int first, int count, int target, bool before) {
  setStatusText("re-ordering pages");
  const int current = view_->GetPageNumber();
  view_->DropPage();
  int rc = fpDocMovePages(Document(), first, count, target, before ? 1 : 0);
  if (rc) rc = tellFailure(kStrCannotReorderPages);
  view_->PageCountChanged();
  // The page number is kept, not the page: after a move another page may stand at this index.
  view_->GoToPage(current + 1);
  ClearSelection();
  clearStatus();
  view_->SetModified();
  return rc;
}

int PageOperations::RotatePages(const std::vector<int32_t>& pages, int choice) {
  FPDoc* doc = Document();
  // One angle for each entry of `pages`, in the same order, all fetched before any page turns. The
  // array is released with std::free.
  std::unique_ptr<int32_t, decltype(&std::free)> angles(
      fpPageRangeGetRotationAngles(doc, pages.data(), static_cast<int32_t>(pages.size()), choice), &std::free);
  if (!angles) return tellRotateFailure();
  ClearSelection();
  // The turns are saved before the first page turns: Undo takes them all back.
  VantaSelectObj* tool = view_->SelectTool();
  // If the undo state cannot be saved nothing is turned. Without a select tool the turn goes ahead
  // with no undo saved here.
  if (tool && tool->SaveRotatePages(pages.data(), static_cast<int32_t>(pages.size())) != 0)
    return tellRotateFailure();
  int rc = 0;
  for (std::size_t k = 0; k < pages.size(); ++k) {
    const int index = pages[k];
    showStatus("rotating page %d", static_cast<int>(k + 1));
    PagePtr page(fpDocGetPage(doc, index));
    if (!page || fpPageSetRotation(page.get(), angles.get()[k]) != 0) {
      rc = tellRotateFailure();
      break;
    }
    if (index == view_->GetPageNumber()) ShowCurrentAgain(index);
  }
  clearStatus();
  // The layout follows only once all the pages have turned; after a failure this step is left out.
  if (rc == 0) rc = SetPagesRotation(pages.data(), static_cast<int32_t>(pages.size()), false);
  view_->SetModified();
  return rc;
}

int PageOperations::SetPagesRotation(const int32_t* indices, int32_t count, bool reset) {
  FPDoc* doc = Document();
  CSollexVantaDoc* owner = getDocInstance();
  TRVDoc* layout = owner ? owner->GetTRVDoc() : nullptr;
  // Having no layout, or one that belongs to another document, is no error: there is nothing to
  // keep in step.
  if (!doc || !layout || trvDocGetFPDoc(layout) != doc) return 0;
  for (int32_t k = 0; k < count; ++k) {
    const int32_t index = indices[k];
    // Only pages the layout already holds are updated; the others are passed over.
    if (!trvDocHasPage(layout, index)) continue;
    TRVPage* page = trvDocGetPage(layout, index);
    PagePtr pdfPage(fpDocGetPage(doc, index));
    if (!page || !pdfPage) continue;
    const int code = fpPageGetRotation(pdfPage.get());
    int target = code;
    if (reset) {
      trvPageSetBoxes(page, fpPageGetCropBox(pdfPage.get()), fpPageGetMediaBox(pdfPage.get()));
      // With -1 as the value compared, a page whose layout already has the right code is not
      // skipped and has its rotation set again with the new boxes.
      target = -1;
    }
    if (trvPageGetRotation(page) == target) continue;
    if (trvPageSetRotation(page, code) != 0) return tellRotateFailure();
    if (index == view_->GetPageNumber()) ShowCurrentAgain(index);
  }
  return 0;
}

// One page of a resize: 0, or the error told; `*stop` when the page needs
// no scaling (nothing done then).
int PageOperations::ResizeOne(int index, int unit, float w, float h, bool* stop) {
  FPDoc* doc = Document();
  PagePtr page(fpDocGetPage(doc, index));
  showStatus("resizing page %d", index + 1);
  if (!page) return tellFailure(kStrCannotResizePages);
  // fpPageResize is handed the document's selection, so whatever the user had selected is cleared
  // beforehand.
  ClearSelection();
  float sx = 1, sy = 1;
  PageScaleFactors(*fpPageGetMediaBox(page.get()), fpPageGetRotation(page.get()), unit, w, h, &sx, &sy);
  // The factors are floats and are compared with a tolerance: 1.00005 counts as no change, 1.001
  // does scale.
  if (std::fabs(sx - 1) < 0.0001f && std::fabs(sy - 1) < 0.0001f) {
    *stop = true;
    return 0;
  }
  if (fpPageResize(page.get(), fpDocGetSelect(doc), sx, sy) != 0) return tellFailure(kStrCannotResizePages);
  if (index == view_->GetPageNumber()) ShowCurrentAgain(index);
  return 0;
}

int PageOperations::ResizePages(int unit, float w, float h, int first, int count) {
  FPSelect* select = fpDocGetSelect(Document());
  // Opens an undo mark that every way out must close: with a discard when nothing was resized,
  // otherwise with an end.
  fpSelectUndoBegin(select, "Resize Page/s");
  std::vector<int32_t> pages;
  for (int i = 0; i < count; ++i) pages.push_back(first + i);
  // All the pages are saved in one step before any is scaled. A count of 0 or less leaves the list
  // empty and is treated as a failure.
  if (pages.empty() || fpSelectUndoSaveResizePage(select, pages.data(), count) != 0) {
    const int rc = tellFailure(kStrCannotResizePages);
    fpSelectUndoDiscardToMark(select);
    return rc;
  }
  bool stop = false;
  int resized = 0, rc = 0;
  for (int index : pages) {
    rc = ResizeOne(index, unit, w, h, &stop);
    if (rc || stop) break;
    ++resized;
  }
  // A resize that scaled nothing leaves no undo step behind.
  if (resized == 0) {
    fpSelectUndoDiscardToMark(select);
  } else {
    // If the third page fails, the two resized before it stay so and remain one undo step.
    fpSelectUndoEnd(select);
  }
  if (rc || stop) return rc;
  clearStatus();
  view_->SetModified();
  return 0;
}

int PageOperations::AskExtractTarget(const char* pattern, const char* title, std::string* path) {
  SaveFileQuestion question;
  question.title = title;
  // The name offered is the pattern followed by the document's file name, such as "pages from
  // report.pdf".
  question.defaultName = pattern + fileNameOf(Document());
  question.filter = "All Files (*.*)|*.*|PDF (*.PDF)|*.pdf";
  return askSaveTarget(&question, ".pdf", path) ? 0 : kErrUserCancel;
}

bool PageOperations::AgreeToReplaceOwnFile(const std::string& path) {
  PromptMessage question;
  question.text = "'" + path +
                  "' is the file of the document you have open. Replace it with the extracted pages? The open "
                  "document stays as it is until you save it.";
  question.caption = "Extract Pages";
  question.icon = PromptIcon::Question;
  question.buttons = PromptButtons::YesNo;
  // Only a clear Yes agrees; any other answer leaves the file alone.
  return appPrompt().message(question) == PromptAnswer::Yes;
}

int PageOperations::ExtractPages(int first, int count) {
  std::string path;
  if (int rc = AskExtractTarget("pages from ", "Select filename to save extracted pages to", &path)) return rc;
  int mode = 0;
  if (fpDocIsOwnFile(Document(), path.c_str())) {
    if (!AgreeToReplaceOwnFile(path)) return kErrUserCancel;
    // The toolkit is told that it may write over the open document's own file only once the user
    // has agreed.
    mode |= kExtractOverOwnFile;
  }
  toggleWaitCursor();
  const int rc = fpDocExtractPages(Document(), path.c_str(), first, count, mode);
  toggleWaitCursor();
  return rc ? tellFailure(kStrCannotExtractPages) : 0;
}

int PageOperations::ExtractSelection() {
  VantaSelectObj* tool = view_->SelectTool();
  // With nothing selected this ends as a success, before any file name is asked for.
  if (!tool || tool->Count() <= 0) return 0;
  std::string path;
  if (int rc = AskExtractTarget("selection from ", "Select filename to save extracted selection to", &path))
    return rc;
  toggleWaitCursor();
  const int rc = tool->Extract(path);
  toggleWaitCursor();
  return rc ? tellFailure(kStrCannotExtractPages) : 0;
}
