/*
 * Fills a font list and a sibling size list, then shows in both the format of a text selection.
 * SetSizeList comes before FillFonts for the sizes to get the any text, and FillFonts before
 * SelectFromSelection, which looks up the stored anyText_.
 */
#include "wx/dialogs/font_combo_box.h"

#include "shell/format_dialog_rules.h"
#include "shell/text_format_rules.h"
#include "view/font_menu.h"
#include "wx/base/combo_entry.h"

CFontComboBox::CFontComboBox(wxWindow* parent, int id)
    : wxComboBox(parent, id, wxEmptyString, wxDefaultPosition, wxSize(240, -1), 0, nullptr, wxCB_DROPDOWN) {}

void CFontComboBox::FillFonts(FPDoc* doc, const std::string& anyText, bool anyAtEnd) {
  anyText_ = anyText;
  Clear();
  for (const std::string& name : fontComboEntries(doc, anyText, anyAtEnd)) Append(wxString::FromUTF8(name));
  if (!sizeList_) return;
  // Inserted where "#" stood, the any text leaves the order of the sizes intact.
  const int placeholder = sizeList_->FindString("#", true);
  if (placeholder == wxNOT_FOUND) return;
  sizeList_->Delete(placeholder);
  sizeList_->Insert(wxString::FromUTF8(anyText), placeholder);
}

void CFontComboBox::SelectFromSelection(TLSelect* selection) {
  const SelectionFormat format = formatOfSelection(selection);
  if (!format.font.empty()) {
    selectComboEntry(this, format.font);
  } else {
    const int any = FindString(wxString::FromUTF8(anyText_), true);
    // If the any entry is missing, wxNOT_FOUND clears the selection.
    SetSelection(any);
  }
  if (!sizeList_) return;
  const std::string size = sizeFieldText(format.size);
  if (size.empty()) sizeList_->SetSelection(0);
  else selectComboEntry(sizeList_, size);
}
