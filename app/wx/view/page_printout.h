#pragma once
// Printing the document through the system's printing: the job's steps
// (view/page_print.h) run in the framework's order, each page's picture
// stretched onto the printer's page.
#include <string>

#include <wx/window.h>

class CSollexVantaDoc;

// Pictures are made at most at this resolution; a finer printer gets them
// scaled up.
constexpr int kMaxPrintDpi = 300;

// Asks the print dialog, then the system's print dialog on the pages and
// copies chosen, for the printer (or a file) and its settings, and prints
// there; a document that does not allow printing is refused with the
// program's message, a job that fails is told. `currentPage` is the page
// shown (from 0).
void printDocument(wxWindow* parent, CSollexVantaDoc* doc, int currentPage);

// The same job written as a PostScript file at `path`, pictures made at
// most at `maxDpi`. False when it was refused, cancelled or failed.
bool printDocumentToFile(wxWindow* parent, CSollexVantaDoc* doc, int currentPage, const std::string& path,
                         int maxDpi);
