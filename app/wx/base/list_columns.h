#pragma once
// Report lists whose columns show their texts whole.
#include <wx/listctrl.h>

// Widens each column of `list` to its widest text, its heading's included,
// never narrowing one below the width it was given, and makes the list at
// least as wide as its columns: a date in the locale's long form or a long
// property name is not cut.
void fitListColumns(wxListCtrl* list);

// Whether the cell's text fits its column as the list draws it, inside
// the margins it keeps on either side of a cell.
bool listCellShownWhole(const wxListCtrl* list, long row, int column);
