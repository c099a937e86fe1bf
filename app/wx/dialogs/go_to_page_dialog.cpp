/*
 * Asks for a page number and closes with OK once checkGoToPage accepts it. DoDataExchange carries
 * page_ both ways: into the field when the dialog is built, and back through the check on OK.
 * GetPage is meant to be read after the modal loop has ended with OK.
 */
#include "wx/dialogs/go_to_page_dialog.h"

#include <string>

#include <wx/sizer.h>
#include <wx/valtext.h>

#include "shell/page_range_rules.h"
#include "shell/prompt.h"
#include "shell/string_table.h"
#include "wx/base/window_place.h"

namespace {

constexpr int kIdPage = 596;
constexpr int kIdCount = 599;

}  // namespace

CGoToPageDialog::CGoToPageDialog(wxWindow* parent, int pageCount, int page)
    : wxDialog(parent, wxID_ANY, "Go to Page"), pageCount_(pageCount), page_(page) {
  // The validator filters keystrokes to digits; an empty field or a number out of range is left to
  // checkGoToPage.
  pageEdit_ = new wxTextCtrl(this, kIdPage, wxEmptyString, wxDefaultPosition, wxSize(60, -1), 0,
                             wxTextValidator(wxFILTER_DIGITS));
  countText_ = new wxStaticText(this, kIdCount, std::to_string(pageCount));
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticText(this, wxID_ANY, "&Page:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  row->Add(pageEdit_, 0, wxRIGHT, 6);
  row->Add(new wxStaticText(this, wxID_ANY, "of"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  row->Add(countText_, 0, wxALIGN_CENTER_VERTICAL);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(row, 0, wxALL, 12);
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(column);
  Bind(wxEVT_BUTTON, &CGoToPageDialog::OnOk, this, wxID_OK);
  // Called directly, after the controls exist, since it writes to pageEdit_.
  OnInitDialog();
  restoreWindowPosition("GoToPage", this);
}

// Saved in the destructor, so the position is kept after OK and Cancel alike.
CGoToPageDialog::~CGoToPageDialog() { saveWindowPosition("GoToPage", this); }

bool CGoToPageDialog::DoDataExchange(bool save) {
  if (!save) {
    pageEdit_->ChangeValue(std::to_string(page_));
    return true;
  }
  // An empty answer is acceptance; otherwise it is the message to show.
  const std::string refused = checkGoToPage(pageEdit_->GetValue().utf8_string(), pageCount_, &page_);
  if (refused.empty()) return true;
  appPrompt().message({refused, loadStringA(kStrAppTitle), PromptIcon::Exclamation, PromptButtons::Ok});
  // The refused number is selected again so that typing replaces it.
  pageEdit_->SetFocus();
  pageEdit_->SelectAll();
  return false;
}

// The number is selected whole, ready to be typed over.
void CGoToPageDialog::OnInitDialog() {
  DoDataExchange(false);
  pageEdit_->SetFocus();
  pageEdit_->SelectAll();
}

void CGoToPageDialog::OnOk(wxCommandEvent&) {
  if (DoDataExchange(true)) EndModal(wxID_OK);
}
