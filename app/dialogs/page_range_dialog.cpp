/*
 * Asks for one page or a range, and optionally for an entry of a list. The constructor makes only
 * the controls the question needs, and GetAnswer reads a null pointer as "not asked", so the two
 * must agree on which controls may be absent.
 */
#include "dialogs/page_range_dialog.h"

#include <algorithm>

#include <wx/sizer.h>
#include <wx/stattext.h>

CPageRangeDialog::CPageRangeDialog(wxWindow* parent, const PageRangeQuestion& question)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(question.title)) {
  // At least 1, because std::clamp needs a lower bound no greater than the upper: page 9 of 5
  // starts at 5, and a count of 0 gives the range 1 to 1.
  const int count = std::max(question.pageCount, 1);
  const int current = std::clamp(question.current, 1, count);
  auto* grid = new wxFlexGridSizer(2, 6, 6);
  first_ = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1,
                          count, current);
  grid->Add(new wxStaticText(this, wxID_ANY, question.onePage ? wxString::Format("Page (of %d):", count) : "From page:"),
            0, wxALIGN_CENTER_VERTICAL);
  grid->Add(first_);
  if (!question.onePage) {
    last_ = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1,
                           count, current);
    grid->Add(new wxStaticText(this, wxID_ANY, wxString::Format("To page (of %d):", count)), 0,
              wxALIGN_CENTER_VERTICAL);
    grid->Add(last_);
  }
  if (!question.choices.empty()) {
    choice_ = new wxChoice(this, wxID_ANY);
    for (const std::string& entry : question.choices) choice_->Append(wxString::FromUTF8(entry));
    choice_->SetSelection(0);
    grid->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(question.choiceLabel)), 0,
              wxALIGN_CENTER_VERTICAL);
    grid->Add(choice_);
  }
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(grid, 0, wxALL, 12);
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(column);
  // The button exists only after CreateStdDialogButtonSizer, so the lookup by id has to come last.
  if (wxWindow* ok = FindWindow(wxID_OK)) ok->SetFocus();
}

PageRangeAnswer CPageRangeDialog::GetAnswer() const {
  PageRangeAnswer answer;
  answer.first = first_->GetValue();
  answer.last = last_ ? last_->GetValue() : answer.first;
  // With nothing selected GetSelection gives -1, which becomes entry 0.
  answer.choice = choice_ ? std::max(choice_->GetSelection(), 0) : 0;
  return answer;
}
