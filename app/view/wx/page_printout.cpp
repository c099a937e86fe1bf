/*
 * Prints by giving wxPrinter a printout that renders each page to a memory picture and draws it as
 * a bitmap. printDocument first checks that a document is open and may be printed; the printing
 * framework then calls back for the page range and each page. Pages count from 1 in those
 * callbacks and from 0 in the document calls, hence the `page - 1`.
 */
#include "view/wx/page_printout.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/image.h>
#include <wx/print.h>

#include "core/base/error_status.h"
#include "shell/message_boxes.h"
#include "shell/sollex_doc.h"
#include "shell/string_table.h"
#include "view/page_paint.h"
#include "view/page_print.h"

namespace {

class CFolvoPrintout : public wxPrintout {
 public:
  explicit CFolvoPrintout(FPDoc* doc) : wxPrintout("Folvo"), doc_(doc) {}

  bool HasPage(int page) override { return page >= 1 && page <= doc_->pageCount; }

  void GetPageInfo(int* minPage, int* maxPage, int* selFrom, int* selTo) override {
    *minPage = *selFrom = 1;
    *maxPage = *selTo = doc_->pageCount;
  }

  bool OnPrintPage(int page) override {
    wxDC* dc = GetDC();
    if (!dc) return false;
    int printableWidth = 0, printableHeight = 0;
    dc->GetSize(&printableWidth, &printableHeight);
    const FPRect box = pageBox(page - 1);
    const PrintPlacement place =
        printPlacement(printableWidth, printableHeight, box.right - box.left, box.top - box.bottom);
    PagePicture picture(0, 0);
    const int rc = renderPrintPicture(doc_, page - 1, std::max(1, place.width), std::max(1, place.height), &picture);
    // kErrNotAvailable does not stop the job: the picture is printed as rendering left it. For
    // other errors, returning false cancels the remaining pages.
    if (rc && rc != kErrNotAvailable) {
      showAppMessage(loadStringA(kStrPrintFailed), nullptr, false, true);
      return false;
    }
    wxImage image(picture.width(), picture.height(), false);
    // The image was made without clearing because this copy fills it; both sides hold width x
    // height x 3 bytes.
    std::copy(picture.rgb().begin(), picture.rgb().end(), image.GetData());
    dc->SetBackground(*wxWHITE_BRUSH);
    dc->Clear();
    dc->DrawBitmap(wxBitmap(image), place.left, place.top);
    return true;
  }

 private:
  FPRect pageBox(int index) { return documentPageBoxes(doc_)(index); }
  FPDoc* doc_;
};

}  // namespace

void printDocument(wxWindow* parent, CSollexVantaDoc* doc, int currentPage) {
  FPDoc* pdf = doc ? doc->GetFPDoc() : nullptr;
  if (!pdf) return;
  if (!documentAllowsPrinting(pdf)) {
    showMessage(loadStringA(kStrPrintProtected));
    return;
  }
  wxPrintDialogData data;
  data.SetMinPage(1);
  data.SetMaxPage(pdf->pageCount);
  data.SetFromPage(currentPage + 1);
  data.SetToPage(pdf->pageCount);
  data.EnableSelection(false);
  wxPrinter printer(&data);
  CFolvoPrintout printout(pdf);
  // Print also returns false when the user cancels the dialog, so only a real printer error shows
  // the message.
  if (!printer.Print(parent, &printout, true) && wxPrinter::GetLastError() == wxPRINTER_ERROR)
    showAppMessage(loadStringA(kStrPrintFailed), nullptr, false, false);
}
