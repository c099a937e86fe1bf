/*
 * Asks where pages are to be inserted: a place, a page number and a side. The controls hold the
 * answer, and GetAnswer reads them afresh at each call. OnOk tests that answer with
 * insertionPageIndex and closes the dialog if it passes, after which the owner can call GetAnswer
 * itself while the dialog still exists.
 */
#include "wx/dialogs/insert_pages_dialog.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "shell/page_range_rules.h"
#include "view/page_menu_commands.h"
#include "wx/base/digits_field.h"
#include "wx/base/window_place.h"

CInsertPagesDialog::CInsertPagesDialog(wxWindow* parent, const InsertPagesQuestion& question)
    : wxDialog(parent, wxID_ANY, insertPagesTitle(question)), question_(question) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  // Without a path there is no file to name, so the row is left out.
  if (!question_.path.empty()) {
    const std::string name = std::filesystem::path(question_.path).filename().string();
    auto* file = new wxBoxSizer(wxHORIZONTAL);
    file->Add(new wxStaticText(this, wxID_ANY, "&Insert File:"), 0, wxRIGHT, 6);
    file->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(name)));
    column->Add(file, 0, wxLEFT | wxRIGHT | wxTOP, 12);
  }
  side_ = new wxChoice(this, wxID_ANY);
  for (const char* side : kPositionChoices) side_->Append(side);
  side_->SetSelection(0);
  column->Add(side_, 0, wxLEFT | wxRIGHT | wxTOP, 12);
  column->Add(MakePlaces(), 0, wxALL, 12);
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(column);
  Bind(wxEVT_BUTTON, &CInsertPagesDialog::OnOk, this, wxID_OK);
  // With the focus on OK, Return accepts the answers offered.
  if (wxWindow* ok = FindWindow(wxID_OK)) ok->SetFocus();
  restoreWindowPosition(kInsertPagesWindowKey, this);
}

CInsertPagesDialog::~CInsertPagesDialog() { saveWindowPosition(kInsertPagesWindowKey, this); }

// "&First Page", "&Last Page" or "&Page" (chosen first) with the page typed,
// on the current page; only "&Page" lets the page be typed.
wxSizer* CInsertPagesDialog::MakePlaces() {
  // At least 1, because std::clamp below needs its upper bound no lower than its lower one. With 0
  // pages and current 5 the field shows 1; with 10 pages and current 12 it shows 10.
  const int count = std::max(question_.pageCount, 1);
  const char* labels[3] = {"&First Page", "&Last Page", "&Page"};
  auto* column = new wxBoxSizer(wxVERTICAL);
  for (int i = 0; i < 3; ++i) {
    // wxRB_GROUP on the first button starts the group the other two join, so one choice excludes
    // the others.
    places_[i] = new wxRadioButton(this, wxID_ANY, labels[i], wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
    // page_ is still null here; the handler reads it when the user clicks, by which time it is
    // set.
    places_[i]->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { page_->Enable(places_[2]->GetValue()); });
  }
  // SetValue sends no event, so the handler above does not run before page_ exists.
  places_[2]->SetValue(true);
  page_ = makeDigitsField(this, wxString::Format("%d", std::clamp(question_.current, 1, count)));
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(places_[2], 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  row->Add(page_, 0, wxRIGHT, 6);
  row->Add(new wxStaticText(this, wxID_ANY, wxString::Format("of %d", count)), 0, wxALIGN_CENTER_VERTICAL);
  column->Add(places_[0], 0, wxBOTTOM, 4);
  column->Add(places_[1], 0, wxBOTTOM, 4);
  column->Add(row);
  return column;
}

InsertPagesAnswer CInsertPagesDialog::GetAnswer() const {
  InsertPagesAnswer answer;
  answer.place = places_[0]->GetValue()   ? InsertPlace::First
                 : places_[1]->GetValue() ? InsertPlace::Last
                                          : InsertPlace::Page;
  // Filled in for First and Last as well; `place` tells whether the number matters.
  answer.page = readPageNumber(page_->GetValue().utf8_string());
  // Entry 1 is the "before" side; entry 0, the default, means after.
  answer.before = side_->GetSelection() == 1;
  return answer;
}

void CInsertPagesDialog::OnOk(wxCommandEvent&) {
  int index = 0;
  // Zero means the place is valid. The index is computed for this test alone and then dropped.
  if (insertionPageIndex(question_, GetAnswer(), &index) == 0) EndModal(wxID_OK);
}
