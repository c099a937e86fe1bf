#include "wx/view/page_printout.h"

#include <algorithm>
#include <string>

#include <wx/dc.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/print.h>
#include <wx/printdlg.h>
#include <wx/generic/printps.h>

#include "view/page_print.h"
#include "wx/base/print_settings.h"

namespace {

// The printer's page as the job sees it: pixels at the printer's
// resolution, at most the given one (the drawing is scaled up to the
// printer's own).
class WxPrinterDC : public PrinterDC {
 public:
  WxPrinterDC(wxPrintout* printout, int maxDpi) : dc_(printout->GetDC()) {
    int ppiX = 0, ppiY = 0;
    printout->GetPPIPrinter(&ppiX, &ppiY);
    dpiX_ = std::clamp(ppiX, 1, maxDpi);
    dpiY_ = std::clamp(ppiY, 1, maxDpi);
    scaleX_ = ppiX > 0 ? double(dpiX_) / ppiX : 1;
    scaleY_ = ppiY > 0 ? double(dpiY_) / ppiY : 1;
  }

  ViewRect DrawRect() const {
    int width = 0, height = 0;
    if (dc_) dc_->GetSize(&width, &height);
    return {0, 0, static_cast<int>(width * scaleX_), static_cast<int>(height * scaleY_)};
  }

  int GetDeviceCaps(int index) const override { return index == LOGPIXELSY ? dpiY_ : dpiX_; }

  bool StretchPicture(const std::string& path, const PrintPlacement& place) override {
    if (!dc_ || !LoadPicture(path)) return false;
    wxImage& picture = picture_;
    if (picture.GetWidth() != place.width || picture.GetHeight() != place.height)
      picture.Rescale(place.width, place.height, wxIMAGE_QUALITY_HIGH);
    dc_->SetUserScale(1 / scaleX_, 1 / scaleY_);
    // The printable area painted white as any other shape: a clear (a
    // copy of the background over what is there) comes out black on every
    // page after the first of a file printed through cairo.
    const ViewRect area = DrawRect();
    dc_->SetPen(*wxTRANSPARENT_PEN);
    dc_->SetBrush(*wxWHITE_BRUSH);
    dc_->DrawRectangle(area.left, area.top, area.right - area.left, area.bottom - area.top);
    dc_->DrawBitmap(wxBitmap(picture), place.left, place.top);
    return true;
  }

 private:
  // A picture that does not load is the job's failure to tell, not the
  // image loader's.
  bool LoadPicture(const std::string& path) {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxLogNull quiet;
    return picture_.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
  }

  wxDC* dc_;
  wxImage picture_;
  int dpiX_ = 72, dpiY_ = 72;
  double scaleX_ = 1, scaleY_ = 1;
};

class CFolvoPrintout : public wxPrintout {
 public:
  CFolvoPrintout(ViewPrinting* job, CPrintInfo* info, int maxDpi)
      : wxPrintout("Folvo"), job_(job), info_(info), maxDpi_(maxDpi) {}

  // The job's pages are the ones chosen, numbered from 1 (view/page_print.h).
  bool HasPage(int page) override { return printJobDocumentPage(Dialog(), page) != 0; }

  void GetPageInfo(int* minPage, int* maxPage, int* selFrom, int* selTo) override {
    *minPage = *selFrom = 1;
    *maxPage = *selTo = printJobPageCount(Dialog());
  }

  void OnBeginPrinting() override {
    WxPrinterDC dc(this, maxDpi_);
    job_->OnBeginPrinting(&dc, info_);
  }

  bool OnPrintPage(int page) override {
    WxPrinterDC dc(this, maxDpi_);
    info_->currentPage = printJobDocumentPage(Dialog(), page);
    info_->drawRect = dc.DrawRect();
    job_->OnPrepareDC(&dc, info_);
    if (!info_->continuePrinting) return false;
    job_->OnPrint(&dc, info_);
    return true;
  }

  void OnEndPrinting() override { job_->OnEndPrinting(nullptr, info_); }

 private:
  const CFolvoPrintDialog& Dialog() const { return *info_->dialog; }

  ViewPrinting* job_;
  CPrintInfo* info_;
  int maxDpi_;
};

// What the printing system logs while a job runs (its reason for failing
// one), kept for the job's own failure message rather than shown in a box
// of its own.
class KeptPrintLog : public wxLog {
 public:
  KeptPrintLog() : previous_(wxLog::SetActiveTarget(this)) {}
  ~KeptPrintLog() override { wxLog::SetActiveTarget(previous_); }
  KeptPrintLog(const KeptPrintLog&) = delete;
  KeptPrintLog& operator=(const KeptPrintLog&) = delete;

  const std::string& Text() const { return text_; }

 protected:
  void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override {
    if (level > wxLOG_Warning) return;
    if (!text_.empty()) text_ += "\n";
    text_ += message.utf8_string();
  }

 private:
  wxLog* previous_;
  std::string text_;
};

// Runs the job on `printer` (made from the dialog data) unless it is
// refused or cancelled; false then or when printing failed (which is
// told). The job is the pages the program's dialog chose, numbered from 1
// (view/page_print.h), all of them to be printed. With `systemDialog` the
// system's print dialog follows the program's, with its copies, for the
// printer (a file among them) and its settings; without it the job prints
// on the printer given.
template <class Printer>
bool runPrintJob(wxWindow* parent, CSollexVantaDoc* doc, int currentPage, const wxPrintData& settings, int maxDpi,
                 bool systemDialog) {
  ViewPrinting job(doc, currentPage);
  CPrintInfo info;
  if (!job.OnPreparePrinting(&info)) return false;
  const CFolvoPrintDialog& dialog = *info.dialog;
  wxPrintDialogData data(settings);
  const int pages = printJobPageCount(dialog);
  data.SetMinPage(1);
  data.SetMaxPage(pages);
  data.SetFromPage(1);
  data.SetToPage(pages);
  data.SetAllPages(true);
  data.SetNoCopies(dialog.copies);
  data.SetCollate(dialog.collate);
  data.EnableSelection(false);
  Printer printer(&data);
  CFolvoPrintout printout(&job, &info, maxDpi);
  KeptPrintLog systemSaid;
  if (printer.Print(parent, &printout, systemDialog)) {
    // The next job's system dialog starts on the printer (or file) chosen.
    if (systemDialog) printSettings() = printer.GetPrintDialogData().GetPrintData();
    return job.OnJobDone(info, true);
  }
  if (wxPrinter::GetLastError() == wxPRINTER_ERROR) job.SystemFailed(systemSaid.Text());
  return false;
}

}  // namespace

void printDocument(wxWindow* parent, CSollexVantaDoc* doc, int currentPage) {
  runPrintJob<wxPrinter>(parent, doc, currentPage, printSettings(), kMaxPrintDpi, true);
}

bool printDocumentToFile(wxWindow* parent, CSollexVantaDoc* doc, int currentPage, const std::string& path,
                         int maxDpi) {
  wxPrintData settings(printSettings());
  settings.SetFilename(wxString::FromUTF8(path));
  settings.SetPrintMode(wxPRINT_MODE_FILE);
  return runPrintJob<wxPostScriptPrinter>(parent, doc, currentPage, settings, maxDpi, false);
}
