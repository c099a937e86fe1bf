#pragma once
// Report lists whose columns show their texts whole.
#include <wx/listctrl.h>

// Widens each column of `list` to its widest text, its heading's included,
// never narrowing one below the width it was given, and makes the list at
// least as wide as its columns: a date in the locale's long form or a long
// property name is not cut.
void fitListColumns(wxListCtrl* list);
