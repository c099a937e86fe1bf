/*
 * Puts the format choice above the page range controls of CPageSpanDialog and answers with both as
 * one ExportAsChoice. OK stores the format first, then closes the dialog only if CheckSpan()
 * accepts the range.
 */
#include "wx/dialogs/export_as_dialog.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

CExportAsDialog::CExportAsDialog(wxWindow* parent, int pageCount, const wxString& note)
    : CPageSpanDialog(parent, "Export As", pageCount), formats_(exportAsFormatList()) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* formatRow = new wxBoxSizer(wxHORIZONTAL);
  formatRow->Add(new wxStaticText(this, wxID_ANY, "&Format"), 0, wxALIGN_CENTRE_VERTICAL | wxRIGHT, 8);
  format_ = new wxChoice(this, wxID_ANY);
  // Appended in the order of formats_.formats, because GetChoice() uses the chosen row to index
  // that list; a row is not itself an index into kExportPresets.
  for (int format : formats_.formats) format_->Append(kExportPresets[format].name);
  format_->SetSelection(formats_.selected);
  formatRow->Add(format_, 1);
  column->Add(formatRow, 0, wxEXPAND | wxALL, 10);
  column->Add(PageRange(), 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
  // The option summary stays hidden, as its note is a placeholder.
  auto* summary = new wxStaticText(this, wxID_ANY, note);
  summary->Hide();
  column->Add(summary);
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(column);
  Bind(wxEVT_BUTTON, &CExportAsDialog::OnOK, this, wxID_OK);
}

ExportAsChoice CExportAsDialog::GetChoice() const {
  return {formats_.formats[format_->GetSelection()], RangeChoice(), From(), To()};
}

void CExportAsDialog::OnOK(wxCommandEvent&) {
  storeExportProfileFormat(GetChoice().format);
  if (CheckSpan()) EndModal(wxID_OK);
}
