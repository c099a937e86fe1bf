/*
 * Asks for a page range, with an optional list and note, in a layout that depends on the
 * question's kind and flags. The constructor adds the parts from top to bottom, and controls that
 * are not offered stay null, which the later methods test for. OK passes GetAnswer through
 * checkPageRange and closes only on a result of 0. The subclasses differ only in the kind they fix
 * before the base constructor runs.
 */
#include "wx/dialogs/page_range_dialog.h"

#include <algorithm>
#include <utility>

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "shell/page_range_rules.h"
#include "wx/base/digits_field.h"
#include "wx/base/window_place.h"

namespace {

// The kind has to be set before the base constructor gets the question, because the layout and the
// key of the window's place are read from it there.
PageRangeQuestion ofKind(PageRangeQuestion question, PageRangeKind kind) {
  question.kind = kind;
  return question;
}

wxTextCtrl* pageField(wxWindow* parent, int page) { return makeDigitsField(parent, wxString::Format("%d", page)); }

}  // namespace

CPageRangeDialog::CPageRangeDialog(wxWindow* parent, const PageRangeQuestion& question)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(question.title)), question_(question) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  AddPageRange(column);
  AddChoices(column);
  if (!question_.note.empty()) column->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(question_.note)), 0,
                                           wxLEFT | wxRIGHT, 12);
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(column);
  // This handler runs ahead of wxDialog's own and does not skip the event, so the default closing
  // on OK never happens and OnOk alone decides.
  Bind(wxEVT_BUTTON, &CPageRangeDialog::OnOk, this, wxID_OK);
  if (wxWindow* ok = FindWindow(wxID_OK)) ok->SetFocus();
  restoreWindowPosition(pageRangeWindowKey(question_.kind), this);
}

// The kind does not change after construction, so the place is saved under the key it was restored
// from.
CPageRangeDialog::~CPageRangeDialog() { saveWindowPosition(pageRangeWindowKey(question_.kind), this); }

// "All pages" and "Pages" (chosen first) where offered; the first and last
// page fields, both on the current page, and the page count beside them
// (Crop Pages shows none).
void CPageRangeDialog::AddPageRange(wxSizer* column) {
  // The count is raised to 1 first because std::clamp needs its lower bound not above its upper
  // one. A pageCount of 0 with current 5 gives page 1 of 1.
  const int count = std::max(question_.pageCount, 1);
  const int current = std::clamp(question_.current, 1, count);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  if (offersAllPages(question_.kind)) {
    // wxRB_GROUP starts the group and the next button joins it. The first of a group starts out
    // chosen, hence the SetValue on the second.
    allPages_ = new wxRadioButton(this, wxID_ANY, "&All pages", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    auto* pages = new wxRadioButton(this, wxID_ANY, "&Pages");
    pages->SetValue(true);
    column->Add(allPages_, 0, wxLEFT | wxRIGHT | wxTOP, 12);
    row->Add(pages, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    // Both buttons are bound so that a change in either direction updates the page fields.
    allPages_->Bind(wxEVT_RADIOBUTTON, &CPageRangeDialog::OnPagesChoice, this);
    pages->Bind(wxEVT_RADIOBUTTON, &CPageRangeDialog::OnPagesChoice, this);
  } else {
    row->Add(new wxStaticText(this, wxID_ANY, "&Page:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  }
  first_ = pageField(this, current);
  row->Add(first_, 0, wxRIGHT, 6);
  // For a one-page question last_ stays null, and GetAnswer then repeats the first page as the
  // last.
  if (!question_.onePage) {
    last_ = pageField(this, current);
    row->Add(new wxStaticText(this, wxID_ANY, "&to:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    row->Add(last_, 0, wxRIGHT, 6);
  }
  if (question_.kind != PageRangeKind::Crop) {
    row->Add(new wxStaticText(this, wxID_ANY, wxString::Format("of %d", count)), 0, wxALIGN_CENTER_VERTICAL);
  }
  column->Add(row, 0, wxALL, 12);
}

void CPageRangeDialog::AddChoices(wxSizer* column) {
  if (question_.choices.empty()) return;
  choice_ = new wxChoice(this, wxID_ANY);
  for (const std::string& entry : question_.choices) choice_->Append(wxString::FromUTF8(entry));
  const int count = static_cast<int>(question_.choices.size());
  // An index outside the list falls back to the first entry: with three choices, both -1 and 3
  // select entry 0.
  choice_->SetSelection(question_.initialChoice >= 0 && question_.initialChoice < count ? question_.initialChoice : 0);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(question_.choiceLabel)), 0,
           wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  row->Add(choice_);
  column->Add(row, 0, wxLEFT | wxRIGHT | wxBOTTOM, 12);
}

// "All pages" leaves the page fields out of the answer.
void CPageRangeDialog::OnPagesChoice(wxCommandEvent&) {
  const bool range = !allPages_->GetValue();
  first_->Enable(range);
  if (last_) last_->Enable(range);
}

// The page fields are read even while disabled, so allPages has to be looked at before first and
// last. Without a list, or with nothing selected in it (wxNOT_FOUND is -1), choice is 0.
PageRangeAnswer CPageRangeDialog::GetAnswer() const {
  PageRangeAnswer answer;
  answer.first = readPageNumber(first_->GetValue().utf8_string());
  answer.last = last_ ? readPageNumber(last_->GetValue().utf8_string()) : answer.first;
  answer.choice = choice_ ? std::max(choice_->GetSelection(), 0) : 0;
  answer.allPages = allPages_ && allPages_->GetValue();
  return answer;
}

// A result other than 0 leaves the dialog open with the entries as typed. EndModal requires that
// the dialog was opened with ShowModal.
void CPageRangeDialog::OnOk(wxCommandEvent&) {
  if (checkPageRange(question_, GetAnswer()) == 0) EndModal(wxID_OK);
}

CDeletePageDialog::CDeletePageDialog(wxWindow* parent, PageRangeQuestion question)
    : CPageRangeDialog(parent, ofKind(std::move(question), PageRangeKind::Delete)) {}

CExtractPageDialog::CExtractPageDialog(wxWindow* parent, PageRangeQuestion question)
    : CPageRangeDialog(parent, ofKind(std::move(question), PageRangeKind::Extract)) {}

CRotatePageDialog::CRotatePageDialog(wxWindow* parent, PageRangeQuestion question)
    : CPageRangeDialog(parent, ofKind(std::move(question), PageRangeKind::Rotate)) {}

CCropPageDialog::CCropPageDialog(wxWindow* parent, PageRangeQuestion question)
    : CPageRangeDialog(parent, ofKind(std::move(question), PageRangeKind::Crop)) {}

std::unique_ptr<CPageRangeDialog> makePageRangeDialog(wxWindow* parent, const PageRangeQuestion& question) {
  switch (question.kind) {
    case PageRangeKind::Delete: return std::make_unique<CDeletePageDialog>(parent, question);
    case PageRangeKind::Extract: return std::make_unique<CExtractPageDialog>(parent, question);
    case PageRangeKind::Rotate: return std::make_unique<CRotatePageDialog>(parent, question);
    case PageRangeKind::Crop: return std::make_unique<CCropPageDialog>(parent, question);
    // These kinds have no class of their own: they leave the switch and get the base dialog, which
    // still lays itself out by the kind in the question.
    case PageRangeKind::Plain:
    case PageRangeKind::Resize: break;
  }
  return std::make_unique<CPageRangeDialog>(parent, question);
}
