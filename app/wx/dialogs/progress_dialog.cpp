/*
 * Runs a long job inside a modal dialog on the same thread. The job is queued before the modal
 * loop starts and then holds that loop until it returns, so input and paints get through when
 * TakeMessage and Dispatch are called. Escape travels as a flag from the key hook to TakeMessage,
 * while the button calls OnStop directly.
 */
#include "wx/dialogs/progress_dialog.h"

#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/sizer.h>

CProgressDialog::CProgressDialog(wxWindow* parent, const wxString& title) : wxDialog(parent, wxID_ANY, title) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  const char* first[2] = {"Analysing pages...", ""};
  for (int i = 0; i < 2; ++i) {
    lines_[i] = new wxStaticText(this, wxID_ANY, first[i], wxDefaultPosition, wxSize(360, -1),
                                 wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_MIDDLE);
    column->Add(lines_[i], 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
  }
  gauge_ = new wxGauge(this, wxID_ANY, 100);
  column->Add(gauge_, 0, wxEXPAND | wxALL, 10);
  auto* stop = new wxButton(this, wxID_CANCEL, "&Stop");
  stop->SetDefault();
  stop->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStop(); });
  column->Add(stop, 0, wxALIGN_CENTRE | wxBOTTOM, 10);
  SetSizerAndFit(column);
  Bind(wxEVT_CHAR_HOOK, &CProgressDialog::OnCharHook, this);
}

int CProgressDialog::RunModal() {
  int result = 0;
  // Queued first because ShowModal does not return until EndModal; `result` can be captured by
  // reference as this frame outlives the modal loop.
  CallAfter([&] {
    result = RunJob();
    EndModal(wxID_OK);
  });
  ShowModal();
  return result;
}

WaitingMessage CProgressDialog::TakeMessage() {
  // Clearing the flag here makes one press count once.
  if (escapePressed_) {
    escapePressed_ = false;
    return {WaitingMessageKind::KeyDown, true};
  }
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  if (loop && loop->Pending()) return {WaitingMessageKind::Other, false};
  return {};
}

void CProgressDialog::Dispatch(const WaitingMessage&) {
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  if (loop && loop->Pending()) loop->Dispatch();
}

void CProgressDialog::ShowRange(int minimum, int maximum) {
  minimum_ = minimum;
  // The gauge counts from 0 and needs a positive range: 3 to 12 gives 9, and 5 to 5 gives 1.
  gauge_->SetRange(maximum > minimum ? maximum - minimum : 1);
}

void CProgressDialog::ShowText(int line, const std::string& text) {
  lines_[line == 0 ? 0 : 1]->SetLabelText(wxString::FromUTF8(text));
}

void CProgressDialog::ShowPosition(int value) {
  const int range = gauge_->GetRange();
  // After ShowRange(3, 12), position 7 shows as 4 and position 20 is held at 9.
  const long offset = long(value) - minimum_;
  gauge_->SetValue(int(offset < 0 ? 0 : offset > range ? range : offset));
}

void CProgressDialog::OnCharHook(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_ESCAPE) {
    // Not skipped, so wxDialog's own Escape handling does not press the cancel button.
    escapePressed_ = true;
    return;
  }
  event.Skip();
}
