#pragma once
// Showing a name in a combo box: the entry equal to it, else the entry of
// the name without its prefix (digits then "+", or a lone "+"), else that name as
// the box's text.
#include <string>

class wxComboBox;

void selectComboEntry(wxComboBox* combo, const std::string& text);
