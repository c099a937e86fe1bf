#pragma once
// The printer settings of this session (printer, paper, where the output
// goes): the print dialog's Properties change them, every print job starts
// from them.
#include <wx/cmndata.h>

wxPrintData& printSettings();
