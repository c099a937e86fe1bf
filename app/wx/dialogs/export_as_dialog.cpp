#include "wx/dialogs/export_as_dialog.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "shell/export_settings.h"

CExportAsDialog::CExportAsDialog(wxWindow* parent, int pageCount, const wxString& note)
    : wxDialog(parent, wxID_ANY, "Export As"), formats_(exportAsFormatList()), pageCount_(pageCount) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* formatRow = new wxBoxSizer(wxHORIZONTAL);
  formatRow->Add(new wxStaticText(this, wxID_ANY, "&Format"), 0, wxALIGN_CENTRE_VERTICAL | wxRIGHT, 8);
  format_ = new wxChoice(this, wxID_ANY);
  for (int format : formats_.formats) format_->Append(kExportPresets[format].name);
  format_->SetSelection(formats_.selected);
  formatRow->Add(format_, 1);
  column->Add(formatRow, 0, wxEXPAND | wxALL, 10);

  auto* range = new wxStaticBoxSizer(wxVERTICAL, this, "Page Range");
  const char* labels[] = {"&All", "&Current Page", "&Pages"};
  for (int i = 0; i < 3; ++i) {
    range_[i] = new wxRadioButton(range->GetStaticBox(), wxID_ANY, labels[i], wxDefaultPosition, wxDefaultSize,
                                  i == 0 ? wxRB_GROUP : 0);
    range->Add(range_[i], 0, wxALL, 3);
  }
  range_[0]->SetValue(true);
  const int last = pageCount > 0 ? pageCount : 1;
  auto* span = new wxBoxSizer(wxHORIZONTAL);
  from_ = new wxSpinCtrl(range->GetStaticBox(), wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1,
                         last, 1);
  to_ = new wxSpinCtrl(range->GetStaticBox(), wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1,
                       last, last);
  span->Add(from_, 0, wxRIGHT, 6);
  span->Add(new wxStaticText(range->GetStaticBox(), wxID_ANY, "&To:"), 0, wxALIGN_CENTRE_VERTICAL | wxRIGHT, 6);
  span->Add(to_);
  range->Add(span, 0, wxLEFT | wxBOTTOM, 20);
  column->Add(range, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
  for (wxSpinCtrl* number : {from_, to_}) {
    number->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { range_[2]->SetValue(true); });
    number->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { range_[2]->SetValue(true); });
  }

  auto* summary = new wxStaticText(this, wxID_ANY, note);
  summary->Hide();
  column->Add(summary);
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(column);
  Bind(wxEVT_BUTTON, &CExportAsDialog::OnOk, this, wxID_OK);
}

int CExportAsDialog::RangeChoice() const {
  for (int i = 0; i < 3; ++i)
    if (range_[i]->GetValue()) return i;
  return 0;
}

ExportAsChoice CExportAsDialog::GetChoice() const {
  return {formats_.formats[format_->GetSelection()], RangeChoice(), from_->GetValue(), to_->GetValue()};
}

void CExportAsDialog::OnOk(wxCommandEvent&) {
  const ExportAsChoice choice = GetChoice();
  if (!exportPageSpanValid(choice.range, choice.from, choice.to, pageCount_)) {
    wxMessageBox(wxString::Format("Please enter pages from 1 to %d, the first not after the last.", pageCount_),
                 "Export As", wxOK | wxICON_EXCLAMATION, this);
    return;
  }
  storeExportProfileFormat(choice.format);
  EndModal(wxID_OK);
}
