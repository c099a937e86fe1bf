#pragma once
// CFontComboBox: the font names of a format dialog (an "any" entry, the
// document's fonts, a separator and the installed fonts), managing a
// sibling combo box of point sizes, and showing a text selection's font
// and size.
#include <string>

#include <wx/combobox.h>

struct FPDoc;
struct TLSelect;

class CFontComboBox : public wxComboBox {
 public:
  CFontComboBox(wxWindow* parent, int id);
  // The combo box of sizes this one manages (a sibling, not owned).
  void SetSizeList(wxComboBox* sizes) { sizeList_ = sizes; }
  // Fills the list from `doc` (fontComboEntries); the size list's "#"
  // entry becomes the any text too.
  void FillFonts(FPDoc* doc, const std::string& anyText, bool anyAtEnd);
  // Shows the selection's common font and size ("%.1f" without ".0");
  // the any entry, and the size list's first entry, where they differ.
  void SelectFromSelection(TLSelect* selection);

 private:
  wxComboBox* sizeList_ = nullptr;
  std::string anyText_;
};
