#pragma once
// Printing the document through the system's printing: each page drawn in
// memory at the printer's size and placed on the page, fitted and centred.
#include <wx/window.h>

class CSollexVantaDoc;

// Asks for the printer and the pages and prints them; a document that does
// not allow printing is refused with the program's message.
void printDocument(wxWindow* parent, CSollexVantaDoc* doc, int currentPage);
