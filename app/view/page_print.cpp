/*
 * Prints pages by exporting each as a PNG into one temporary file and stretching that onto the
 * printer. OnPreparePrinting checks the permission, makes the file and runs the dialog; OnPrint
 * then rewrites the file for every page, and OnEndPrinting removes it. A failed page sets
 * stopPrinting_, which OnPrepareDC passes on to end the job and which keeps SystemFailed from
 * telling the user twice.
 */
#include "view/page_print.h"

#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <memory>

#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "core/security/security.h"
#include "core/security/security_settings.h"
#include "export/pictures/picture_export.h"
#include "export/style/trv_style.h"
#include "render/files/pic_info.h"
#include "render/files/picture_item.h"
#include "shell/app_state.h"
#include "shell/message_boxes.h"
#include "shell/progress_callbacks.h"
#include "shell/sollex_doc.h"
#include "shell/string_table.h"

namespace {

// Negative, huge and NaN values all give 0, which WritePagePicture later refuses as nothing to
// print; the cast itself never overflows.
int truncPixels(double value) { return value > 0 && value < 1e9 ? static_cast<int>(value) : 0; }

// A new empty file in the temporary folder named "trv" and six random
// characters (never a guessable name); empty when none can be made.
std::string makePrintFile() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) return {};
  std::string name = (folder / "trvXXXXXX").string();
  // mkstemp replaces the six X in the string's own buffer and creates the file. Only the name is
  // needed afterwards, so the descriptor is closed at once.
  const int fd = mkstemp(name.data());
  if (fd < 0) return {};
  close(fd);
  return name;
}

// The picture's size at the printer's resolution, unfitted.
PrintPlacement unfittedPlacement(const PrinterDC* dc, int printableWidth, int printableHeight, double w, double h) {
  // A page unit is 1/72 inch: 612 units at 600 dpi make 5100 pixels. On a printable width of 4800
  // the left edge is then -150, so an oversized page is cut equally on both sides.
  const int width = truncPixels(dc->GetDeviceCaps(LOGPIXELSX) * w / 72);
  const int height = truncPixels(dc->GetDeviceCaps(LOGPIXELSY) * h / 72);
  return {(printableWidth - width) / 2, (printableHeight - height) / 2, width, height};
}

struct StyleFree {
  void operator()(TRVStyle* style) const { trvStyleFree(style); }
};

}  // namespace

// Scales the box until one side fills the printable area and centres the other. With 4800 x 6400
// pixels and a 600 x 900 box the height decides: the width is 6400 / 900 * 600, cut to 4266, and
// the left margin 267. A box side of 0 gives a size of 0 instead of a division by zero.
PrintPlacement printPlacement(int printableWidth, int printableHeight, float boxWidth, float boxHeight) {
  const double pw = printableWidth, ph = printableHeight;
  int width, height;
  if (aspectFitsWidth(static_cast<float>(pw), static_cast<float>(ph), boxWidth, boxHeight)) {
    width = printableWidth;
    height = boxWidth > 0 ? truncPixels(boxHeight * pw / boxWidth) : 0;
  } else {
    height = printableHeight;
    width = boxHeight > 0 ? truncPixels(ph / boxHeight * boxWidth) : 0;
  }
  return {(printableWidth - width) / 2, (printableHeight - height) / 2, width, height};
}

// Both ends count, so pages 3 to 5 are 3 pages; a reversed range is an empty job.
int printJobPageCount(const CFolvoPrintDialog& dialog) {
  return dialog.toPage >= dialog.fromPage ? dialog.toPage - dialog.fromPage + 1 : 0;
}

// Job pages count from 1: in a job of pages 3 to 5, job page 2 is document page 4. 0 means outside
// the job.
int printJobDocumentPage(const CFolvoPrintDialog& dialog, int jobPage) {
  return jobPage >= 1 && jobPage <= printJobPageCount(dialog) ? dialog.fromPage + jobPage - 1 : 0;
}

// A valid owner password overrides a missing print permission; a null document is refused.
bool documentAllowsPrinting(FPDoc* doc) {
  return doc && (fpDocOwnerPasswordValid(doc) || fpDocCanPrint(doc, nullptr));
}

ViewPrinting::ViewPrinting(CSollexVantaDoc* doc, int pageNumber) : doc_(doc), pageNumber_(pageNumber) {}

// The file goes with the job, whichever way it ends.
ViewPrinting::~ViewPrinting() { OnEndPrinting(nullptr, nullptr); }

bool ViewPrinting::OnPreparePrinting(CPrintInfo* info) {
  FPDoc* pdf = doc_ ? doc_->GetFPDoc() : nullptr;
  if (!pdf) return false;
  info->dialog = std::make_unique<CFolvoPrintDialog>(false);
  CFolvoPrintDialog& dialog = *info->dialog;
  dialog.minPage = 1;
  dialog.maxPage = pdf->pageCount;
  dialog.flags |= PD_ENABLEPRINTTEMPLATE;
  // Permission and temporary file are settled before the dialog opens, so the user makes no
  // choices for a job that cannot start.
  if (!documentAllowsPrinting(pdf)) {
    showMessage(loadStringA(kStrPrintProtected));
    return false;
  }
  printFile_ = makePrintFile();
  if (printFile_.empty()) {
    showMessage(loadStringA(kStrPrintNoTempFile));
    return false;
  }
  if (!DoPreparePrinting(info)) {
    // A cancelled dialog ends the job here, so the file just made is removed at once.
    OnEndPrinting(nullptr, info);
    return false;
  }
  // pageNumber_ counts from 0, the dialog from 1. This comes after the dialog closed and so
  // overrides the range set there.
  if (dialog.currentPage) dialog.fromPage = dialog.toPage = pageNumber_ + 1;
  return true;
}

// The dialog starts on all pages; page numbers are offered once the
// document's range is known.
bool ViewPrinting::DoPreparePrinting(CPrintInfo* info) {
  CFolvoPrintDialog& dialog = *info->dialog;
  if (dialog.maxPage >= dialog.minPage) dialog.flags &= ~PD_NOPAGENUMS;
  dialog.fromPage = dialog.minPage;
  dialog.toPage = dialog.maxPage;
  if (!dialog.DoModal()) return false;
  // With all pages chosen, numbers still standing in the dialog's range are discarded.
  if (dialog.allPages) {
    dialog.fromPage = dialog.minPage;
    dialog.toPage = dialog.maxPage;
  }
  return true;
}

// Clears the failure of an earlier job, which would otherwise stop this one at its first page.
void ViewPrinting::OnBeginPrinting(PrinterDC*, CPrintInfo*) { stopPrinting_ = false; }

void ViewPrinting::OnPrepareDC(PrinterDC* dc, CPrintInfo* info) {
  if (dc && dc->IsPrinting() && stopPrinting_) info->continuePrinting = false;
}

void ViewPrinting::OnPrint(PrinterDC* dc, CPrintInfo* info) {
  PrintPlacement place{};
  // Counted before the attempt, so a failed page counts too; OnJobDone then sees more than 0 and
  // does not report again what PrintFailed already told.
  ++info->pagesPrinted;
  // The picture must be written in full before StretchPicture reads it back from the same file,
  // and a failed export skips that step.
  int rc = WritePagePicture(info->currentPage - 1, dc, info, &place);
  if (rc == 0) {
    setStatusText(loadStringA(kStrProcessing));
    if (!dc->StretchPicture(printFile_, place)) rc = kErrReadFailed;
    restoreStatusIdleText();
  }
  if (rc) PrintFailed();
}

int ViewPrinting::WritePagePicture(int index, PrinterDC* dc, CPrintInfo* info, PrintPlacement* place) {
  TRVDoc* layout = doc_ ? doc_->GetTRVDoc() : nullptr;
  TRVPage* page = layout ? trvDocGetPage(layout, index) : nullptr;
  if (!page) return trvSetError(kErrDoesNotExist, "No page to print");
  if (const SollexAppState* app = getAppState()) trvSetWorkPath(app->GetDataFolder().c_str());
  TRVRect box;
  trvPageGetBoxes(page, &box, nullptr);
  // Page space has y running upwards, so the height is top less bottom, whereas the printer's
  // rectangle runs downwards.
  const double w = box.right - box.left, h = box.top - box.bottom;
  const int printableWidth = info->drawRect.right - info->drawRect.left;
  const int printableHeight = info->drawRect.bottom - info->drawRect.top;
  *place = info->dialog->fitToPage
               ? printPlacement(printableWidth, printableHeight, static_cast<float>(w), static_cast<float>(h))
               : unfittedPlacement(dc, printableWidth, printableHeight, w, h);
  // Stops an empty box, or a size truncPixels turned down, before any style is made.
  if (place->width <= 0 || place->height <= 0) return trvSetError(kErrOutOfRange, "Nothing to print");
  std::unique_ptr<TRVStyle, StyleFree> style(trvStyleCreate());
  if (!style) return trvGetError();
  TRVPicStyle pictures;
  trvPicStyleInit(&pictures);
  trvPicStyleSetFlags(&pictures, kPicStylePNG);
  trvPicStyleSetColourFormat(&pictures, kColourFormatRGB);
  trvPicStyleSetSize(&pictures, place->width, place->height, 1);
  trvPicStyleSetRenderOption(&pictures, 0);
  // A printed picture carries no caption or credit texts.
  pictures.captionTemplate = pictures.creditTemplate = nullptr;
  trvStyleSetSymbolFlag(style.get(), 1);
  trvStyleSetPicStyle(style.get(), &pictures);
  // The page is printed with its text; the document's own choice comes back.
  const uint32_t flags = layout->flags;
  layout->flags |= kDocRenderText;
  const FPRect area = {box.top, box.left, box.bottom, box.right};
  const int rc = trvPageExportArea(page, &area, style.get(), printFile_.c_str(), info->dialog->GetProgressBar());
  layout->flags = flags;
  // Runs whether or not the export succeeded; `rc` is already kept and still goes back to OnPrint.
  trvPicStyleCloseStream(&pictures);
  return rc;
}

bool ViewPrinting::OnJobDone(const CPrintInfo& info, bool completed) {
  // Only a job that claims completion without one page attempted is turned into a failure;
  // otherwise `completed` goes back unchanged.
  if (!completed || info.pagesPrinted > 0) return completed;
  const std::string text = std::string(loadStringA(kStrPrintFailed)) + "\n\nNo page of the " +
                           std::to_string(info.dialog ? printJobPageCount(*info.dialog) : 0) + " chosen was printed.";
  showMessage(text.c_str());
  return false;
}

void ViewPrinting::SystemFailed(const std::string& systemSaid) {
  if (stopPrinting_) return;
  // Trailing white space goes first so that the colon test sees the last real character:
  // "Error:\n" becomes "Error:" and is replaced by the general text.
  std::string reason = systemSaid;
  while (!reason.empty() && std::isspace(static_cast<unsigned char>(reason.back()))) reason.pop_back();
  // A reason that ends on its colon is a heading without one.
  if (reason.empty() || reason.back() == ':')
    reason = "The printing system gave no reason: the file chosen may be in a folder that cannot be written, "
             "or the printer may be gone.";
  showMessage((std::string(loadStringA(kStrPrintFailed)) + "\n\n" + reason).c_str());
}

void ViewPrinting::PrintFailed() {
  showMessage(loadStringA(kStrPrintFailed));
  stopPrinting_ = true;
}

// Uses neither argument, so callers may pass null. The cleared name marks the file as gone, which
// makes a second call, such as the destructor's, do nothing. A failed removal is ignored.
void ViewPrinting::OnEndPrinting(PrinterDC*, CPrintInfo*) {
  if (printFile_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(printFile_, ignored);
  printFile_.clear();
}
