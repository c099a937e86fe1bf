/*
 * Builds the "Page Range" group for a derived dialog and checks the span chosen in it. The
 * constructor sets no sizer on the window: the subclass places PageRange() in its own layout and
 * calls CheckSpan before it closes.
 */
#include "wx/dialogs/page_span_dialog.h"

#include <wx/statbox.h>
#include <wx/stattext.h>

#include "shell/export_settings.h"
#include "shell/prompt.h"
#include "shell/string_table.h"

CPageSpanDialog::CPageSpanDialog(wxWindow* parent, const wxString& title, int pageCount)
    : wxDialog(parent, wxID_ANY, title), pageCount_(pageCount) {
  range_ = new wxStaticBoxSizer(wxVERTICAL, this, "Page Range");
  wxWindow* box = range_->GetStaticBox();
  const char* labels[] = {"&All", "&Current Page", "&Pages"};
  // The order of the labels fixes the numbers RangeChoice returns, and OnEditChange relies on 2
  // being "&Pages".
  for (int i = 0; i < 3; ++i) {
    choices_[i] = new wxRadioButton(box, wxID_ANY, labels[i], wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
    range_->Add(choices_[i], 0, wxALL, 3);
  }
  choices_[0]->SetValue(true);
  // The spin controls need a maximum of at least 1, but pageCount_ keeps the count as given for
  // CheckSpan.
  const int last = pageCount > 0 ? pageCount : 1;
  from_ = new wxSpinCtrl(box, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, last, 1);
  to_ = new wxSpinCtrl(box, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, last, last);
  auto* span = new wxBoxSizer(wxHORIZONTAL);
  span->Add(from_, 0, wxRIGHT, 6);
  span->Add(new wxStaticText(box, wxID_ANY, "&To:"), 0, wxALIGN_CENTRE_VERTICAL | wxRIGHT, 6);
  span->Add(to_);
  // The frame's sizer counts none of its own line on the right: a margin
  // there as wide as the indent keeps the To box inside the frame.
  range_->Add(span, 0, wxLEFT | wxRIGHT | wxBOTTOM, 20);
  for (wxSpinCtrl* number : {from_, to_}) {
    // Arrow clicks and typing send different events, so both are bound. Binding after the controls
    // are made keeps their starting values from moving the choice off "&All".
    number->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { OnEditChange(); });
    number->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnEditChange(); });
  }
}

void CPageSpanDialog::OnEditChange() { choices_[2]->SetValue(true); }

int CPageSpanDialog::RangeChoice() const {
  for (int i = 0; i < 3; ++i)
    if (choices_[i]->GetValue()) return i;
  return 0;
}

bool CPageSpanDialog::CheckSpan() {
  // An empty refusal means the span is accepted; otherwise its text is the message shown.
  const std::string refusal = checkPageSpan(RangeChoice(), From(), To(), pageCount_);
  if (refusal.empty()) return true;
  appPrompt().message({refusal, loadStringA(kStrAppTitle), PromptIcon::Exclamation, PromptButtons::Ok});
  return false;
}
