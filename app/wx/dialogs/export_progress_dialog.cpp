#include "wx/dialogs/export_progress_dialog.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/sizer.h>

CExportProgressDialog::CExportProgressDialog(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Processing Document") {
  auto* column = new wxBoxSizer(wxVERTICAL);
  for (wxStaticText*& line : lines_) {
    line = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(360, -1),
                            wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_MIDDLE);
    column->Add(line, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
  }
  gauge_ = new wxGauge(this, wxID_ANY, 100);
  column->Add(gauge_, 0, wxEXPAND | wxALL, 10);
  auto* stop = new wxButton(this, wxID_CANCEL, "Stop");
  stop->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Stop(); });
  column->Add(stop, 0, wxALIGN_CENTRE | wxBOTTOM, 10);
  SetSizerAndFit(column);
  Bind(wxEVT_CHAR_HOOK, &CExportProgressDialog::OnCharHook, this);
}

WaitingMessage CExportProgressDialog::TakeMessage() {
  if (escapePressed_) {
    escapePressed_ = false;
    return {WaitingMessageKind::KeyDown, true};
  }
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  if (loop && loop->Pending()) return {WaitingMessageKind::Other, false};
  return {};
}

void CExportProgressDialog::Dispatch(const WaitingMessage&) {
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  if (loop && loop->Pending()) loop->Dispatch();
}

void CExportProgressDialog::ShowRange(int low, int high) {
  low_ = low;
  gauge_->SetRange(high - low);
}

void CExportProgressDialog::ShowText(int line, const std::string& text) {
  lines_[line == 0 ? 0 : 1]->SetLabel(wxString::FromUTF8(text));
}

void CExportProgressDialog::ShowPosition(int value) {
  const int range = gauge_->GetRange();
  const long offset = long(value) - low_;
  gauge_->SetValue(int(offset < 0 ? 0 : offset > range ? range : offset));
}

void CExportProgressDialog::OnCharHook(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_ESCAPE) {
    escapePressed_ = true;
    return;
  }
  event.Skip();
}

int runExportProgressModal(AppContext* context, ExportDialogJob job) {
  CExportProgressDialog dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
  int result = 0;
  dialog.CallAfter([&] {
    result = job(context, &dialog);
    dialog.EndModal(wxID_OK);
  });
  dialog.ShowModal();
  return result;
}
