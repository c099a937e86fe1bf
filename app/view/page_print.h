#pragma once
// Printing the open document, without a printer of its own: whether it may
// be printed, the print dialog, and each page written as a picture into a
// temporary file and stretched onto the printer's page, fitted or at the
// printer's resolution, and centred. The window layer supplies the printer
// (PrinterDC) and runs the job's steps in the framework's order.
#include <memory>
#include <string>

#include "core/objects/document_record.h"
#include "shell/print_dialog.h"
#include "view/page_view_model.h"

class CSollexVantaDoc;

struct PrintPlacement {
  int left, top, width, height;
};

// The picture of a page whose upright box is boxWidth x boxHeight points on
// a printable area of printableWidth x printableHeight pixels: scaled to fit
// it, keeping its shape, and centred.
PrintPlacement printPlacement(int printableWidth, int printableHeight, float boxWidth, float boxHeight);

// The pages of a print job are the pages the print dialog chose (all, the
// current page or a range), numbered from 1: the system's print dialog and
// spooler see a job of exactly those pages, all of which they print, so
// that no page range of theirs can disagree with the program's.
// The job's page count.
int printJobPageCount(const CFolvoPrintDialog& dialog);
// The document's page (from 1) of job page `jobPage` (from 1); 0 outside
// the job.
int printJobDocumentPage(const CFolvoPrintDialog& dialog, int jobPage);

// True when the owner password was given or the document allows printing.
bool documentAllowsPrinting(FPDoc* doc);

// Device capabilities a printer answers.
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

// The printer's page being printed.
class PrinterDC {
 public:
  virtual ~PrinterDC() = default;
  // Dots per inch (LOGPIXELSX, LOGPIXELSY).
  virtual int GetDeviceCaps(int index) const = 0;
  virtual bool IsPrinting() const { return true; }
  // Clears the printable area to white and stretches the PNG picture at
  // `path` onto `place`; false when the picture cannot be loaded.
  virtual bool StretchPicture(const std::string& path, const PrintPlacement& place) = 0;
};

// One print job's state, as the framework hands it from step to step.
struct CPrintInfo {
  std::unique_ptr<CFolvoPrintDialog> dialog;
  int currentPage = 1;  // the page being printed, from 1
  int pagesPrinted = 0;
  bool continuePrinting = true;
  ViewRect drawRect = {0, 0, 0, 0};  // the printable area in printer pixels
};

class ViewPrinting {
 public:
  // Prints `doc`, whose page `pageNumber` (from 0) the view shows.
  ViewPrinting(CSollexVantaDoc* doc, int pageNumber);
  ~ViewPrinting();
  ViewPrinting(const ViewPrinting&) = delete;
  ViewPrinting& operator=(const ViewPrinting&) = delete;

  // Refuses a document without print permission, makes the temporary
  // picture file and asks the print dialog; false when printing does not
  // go ahead (the refusal told).
  bool OnPreparePrinting(CPrintInfo* info);
  void OnBeginPrinting(PrinterDC* dc, CPrintInfo* info);
  // Ends the job when a page failed.
  void OnPrepareDC(PrinterDC* dc, CPrintInfo* info);
  // Prints page info->currentPage; a failure is told and ends the job
  // after this page.
  void OnPrint(PrinterDC* dc, CPrintInfo* info);
  // The job ended, `completed` by the printing system: one that printed
  // no page is told (a printer's range outside the job's pages). False
  // then.
  bool OnJobDone(const CPrintInfo& info, bool completed);
  // The printing system failed the job (it could not write the file
  // chosen, the printer went): told with the reason it gave, or, when it
  // gave none, the likely ones. Nothing when a page's failure was told.
  void SystemFailed(const std::string& systemSaid);
  // Deletes the temporary picture file.
  void OnEndPrinting(PrinterDC* dc, CPrintInfo* info);

  const std::string& GetPrintFile() const { return printFile_; }

 private:
  bool DoPreparePrinting(CPrintInfo* info);
  // The picture of layout page `index` written to the print file at the
  // size `place` gives; 0 or the error.
  int WritePagePicture(int index, PrinterDC* dc, CPrintInfo* info, PrintPlacement* place);
  void PrintFailed();

  CSollexVantaDoc* doc_;
  int pageNumber_;
  bool stopPrinting_ = false;
  std::string printFile_;
};
