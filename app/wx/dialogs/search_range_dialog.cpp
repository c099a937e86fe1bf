/*
 * Edits the owner's CPageRange in place. The constructor prepares the range and copies it into the
 * controls, and nothing is written back until OK. OnOk then writes the controls into the range and
 * lets the range judge itself, restoring the earlier values if it refuses. Because the dialog
 * keeps a plain pointer, the range must outlive it.
 */
#include "wx/dialogs/search_range_dialog.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

CSearchRangeDialog::CSearchRangeDialog(wxWindow* parent, CPageRange* range, int pageCount)
    : wxDialog(parent, wxID_ANY, "Search Range"), range_(range) {
  // Comes before the controls are made, because they take their first values from the range.
  range->Prepare(pageCount);
  // The choices in the order of the ranges' numbers.
  const wxString choices[] = {"Selected &Text Only", "Current &Story", "&Current Page", "&All Pages", "&Page:"};
  where_ = new wxRadioBox(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 5, choices, 1);
  // Five choices, so positions 0 to 4: a stored 7 would select "Page:" and a stored -1 the
  // selected text.
  where_->SetSelection(std::clamp(range->range, 0, 4));
  from_ = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(range->fromText));
  to_ = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(range->toText));
  const wxString restrictions[] = {"Even and Odd pages", "Even pages only", "Odd pages only"};
  restriction_ = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, restrictions);
  restriction_->SetSelection(range->restriction);
  auto* pages = new wxBoxSizer(wxHORIZONTAL);
  pages->Add(from_, 0, wxRIGHT, 6);
  pages->Add(new wxStaticText(this, wxID_ANY, "&to"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  pages->Add(to_);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(where_, 0, wxEXPAND | wxALL, 10);
  column->Add(pages, 0, wxLEFT | wxRIGHT, 10);
  column->Add(new wxStaticText(this, wxID_ANY, "&Restrict to:"), 0, wxLEFT | wxTOP, 10);
  column->Add(restriction_, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(column);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
  where_->Bind(wxEVT_RADIOBOX, [this](wxCommandEvent&) { EnableRestriction(); });
  // Going into a page field, or typing page numbers there, chooses the
  // page span.
  for (wxTextCtrl* field : {from_, to_}) {
    field->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
      ChoosePageSpan();
      event.Skip();
    });
    // Bound after the fields have received their first texts, so filling them does not change the
    // choice made above.
    field->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { ChoosePageSpan(); });
  }
  EnableRestriction();
}

void CSearchRangeDialog::ChoosePageSpan() {
  // Leaves at once when the span is already chosen. This also ends the nested call that comes when
  // SetFocus below raises the field's focus event again.
  if (where_->GetSelection() == CPageRange::kPageSpan) return;
  // Choosing a radio button takes the keyboard on some toolkits: it stays
  // in the field being typed into.
  wxWindow* typing = FindFocus();
  where_->SetSelection(CPageRange::kPageSpan);
  // SetSelection raises no radio box event, so the restriction list has to be updated by hand.
  EnableRestriction();
  if (typing && typing != FindFocus()) typing->SetFocus();
}

// Only whole pages and page spans are restricted to even or odd pages.
void CSearchRangeDialog::EnableRestriction() {
  const int range = where_->GetSelection();
  // Disabling does not reset the list; OnOk still reads its selection into the range.
  restriction_->Enable(range == CPageRange::kAllPages || range == CPageRange::kPageSpan);
}

void CSearchRangeDialog::OnOk() {
  // Accept judges the range object itself, so the controls must be written into it first; this
  // copy allows the whole object to be put back.
  const CPageRange before = *range_;
  // No selection is -1 in wxWidgets and is stored as 0.
  range_->range = std::max(where_->GetSelection(), 0);
  range_->fromText = from_->GetValue().utf8_string();
  range_->toText = to_->GetValue().utf8_string();
  range_->restriction = restriction_->GetSelection();
  if (!range_->Accept()) {
    *range_ = before;
    return;
  }
  EndModal(wxID_OK);
}
