/*
 * Asks for a page range and a new page size. The size controls hold no state of their own: an
 * edit, a unit change or a tick goes to rules_, and ShowRules then writes the resulting texts and
 * state back into the controls. The page range stays in its controls until OnOk reads and checks
 * it. OnOk then stores the answer, so GetAnswer is meaningful once the dialog has ended with
 * wxID_OK.
 */
#include "wx/dialogs/resize_page_dialog.h"

#include <algorithm>

#include <wx/sizer.h>
#include <wx/statbox.h>

#include "shell/page_range_rules.h"
#include "wx/base/digits_field.h"
#include "wx/base/window_place.h"

namespace {

// The position in this list is passed unchanged to rules_.ChangeUnits and comes back from
// rules_.Units(), so the order must match the numbers ResizePageRules uses.
constexpr const char* kResizeUnits[] = {"percent", "inches", "cm", "points", "picas"};

// Writes a field only when it differs: writing it raises no change event.
void showText(wxTextCtrl* field, const std::string& text) {
  const wxString value = wxString::FromUTF8(text);
  // Leaving an equal text alone also keeps the caret and selection in the field being typed into,
  // as ShowRules runs after every keystroke.
  if (field->GetValue() != value) field->ChangeValue(value);
}

}  // namespace

CResizePageDialog::CResizePageDialog(wxWindow* parent, const ResizeQuestion& question)
    : wxDialog(parent, wxID_ANY, "Resize Pages"),
      question_(question),
      rules_(ShownPageSize{question.pageWidth, question.pageHeight}) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(MakePageRange(), 0, wxEXPAND | wxALL, 10);
  column->Add(MakeSize(), 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(column);
  Bind(wxEVT_BUTTON, &CResizePageDialog::OnOk, this, wxID_OK);
  size_[0]->SetFocus();
  size_[0]->SelectAll();
  restoreWindowPosition(pageRangeWindowKey(PageRangeKind::Resize), this);
}

CResizePageDialog::~CResizePageDialog() { saveWindowPosition(pageRangeWindowKey(PageRangeKind::Resize), this); }

// "&All" or "&Pages" (chosen first) from and to, both on the current page.
wxSizer* CResizePageDialog::MakePageRange() {
  const int count = std::max(question_.pageCount, 1);
  // The count is raised to at least 1 first, as std::clamp needs ordered bounds; page 9 of 5 is
  // shown as 5.
  const int current = std::clamp(question_.current, 1, count);
  auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "Page Range");
  wxWindow* box = group->GetStaticBox();
  allPages_ = new wxRadioButton(box, wxID_ANY, "&All", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  auto* pages = new wxRadioButton(box, wxID_ANY, "&Pages");
  pages->SetValue(true);
  first_ = makeDigitsField(box, wxString::Format("%d", current));
  last_ = makeDigitsField(box, wxString::Format("%d", current));
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(pages, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  row->Add(first_, 0, wxRIGHT, 6);
  row->Add(new wxStaticText(box, wxID_ANY, "to"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  row->Add(last_, 0, wxRIGHT, 6);
  row->Add(new wxStaticText(box, wxID_ANY, wxString::Format("of %d", count)), 0, wxALIGN_CENTER_VERTICAL);
  group->Add(allPages_, 0, wxALL, 4);
  group->Add(row, 0, wxALL, 4);
  // Disabled fields keep their numbers, so going back from "All" to "Pages" brings the typed range
  // back.
  const auto choose = [this](wxCommandEvent&) {
    first_->Enable(!allPages_->GetValue());
    last_->Enable(!allPages_->GetValue());
  };
  allPages_->Bind(wxEVT_RADIOBUTTON, choose);
  pages->Bind(wxEVT_RADIOBUTTON, choose);
  return group;
}

// Width and height with the proportion link beside them, the unit and the
// "Constrain proportions" box.
wxSizer* CResizePageDialog::MakeSize() {
  auto* grid = new wxFlexGridSizer(3, 6, 6);
  const char* labels[2] = {"&Width:", "&Height:"};
  for (int field = 0; field < 2; ++field) {
    size_[field] = new wxTextCtrl(this, wxID_ANY);
    grid->Add(new wxStaticText(this, wxID_ANY, labels[field]), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(size_[field]);
    if (field == 0) {
      link_ = new wxStaticText(this, wxID_ANY, "linked");
      grid->Add(link_, 0, wxALIGN_CENTER_VERTICAL);
    } else {
      // Fills the third column of the height row; without it the "Units" label would move up into
      // that cell.
      grid->AddSpacer(0);
    }
    size_[field]->Bind(wxEVT_TEXT, [this, field](wxCommandEvent&) { OnSizeText(field); });
    // Only a move to another control of the dialog leaves the field (a
    // message box does not); told after the focus has moved, since a
    // message box inside the focus change would take it again.
    size_[field]->Bind(wxEVT_KILL_FOCUS, [this, field](wxFocusEvent& event) {
      event.Skip();
      // GetWindow() is the window that gains the focus, and is null when the focus leaves for
      // another program.
      if (!event.GetWindow() || wxGetTopLevelParent(event.GetWindow()) != this) return;
      CallAfter([this, field] {
        rules_.LeaveSize(field);
        ShowRules();
      });
    });
  }
  units_ = new wxChoice(this, wxID_ANY);
  for (const char* unit : kResizeUnits) units_->Append(unit);
  grid->Add(new wxStaticText(this, wxID_ANY, "&Units:"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(units_);
  grid->AddSpacer(0);
  units_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
    // The typed texts may be rewritten for the new unit, hence the refresh after the change.
    rules_.ChangeUnits(units_->GetSelection());
    ShowRules();
  });
  constrain_ = new wxCheckBox(this, wxID_ANY, "&Constrain proportions");
  constrain_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
    // The box's new value is not read: the rules flip their own state and ShowRules sets the box
    // from it, so the two stay in step.
    rules_.ToggleConstrain();
    ShowRules();
  });
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(grid);
  column->Add(constrain_, 0, wxTOP, 6);
  // Has to come last, since ShowRules writes to link_, units_ and constrain_, which are created
  // above.
  ShowRules();
  return column;
}

void CResizePageDialog::ShowRules() {
  showText(size_[0], rules_.WidthText());
  showText(size_[1], rules_.HeightText());
  units_->SetSelection(rules_.Units());
  constrain_->SetValue(rules_.Constrained());
  link_->Show(rules_.Constrained());
}

void CResizePageDialog::OnSizeText(int field) {
  // The edit goes to the rules before anything is shown, because the other field may have to
  // follow it while the proportions are constrained.
  rules_.EditSize(field, size_[field]->GetValue().utf8_string());
  ShowRules();
}

void CResizePageDialog::OnOk(wxCommandEvent&) {
  PageRangeQuestion range;
  range.kind = PageRangeKind::Resize;
  range.pageCount = question_.pageCount;
  PageRangeAnswer pages;
  pages.allPages = allPages_->GetValue();
  // With "All" chosen the fields are ignored: 8 pages give first 1 and last 8.
  pages.first = pages.allPages ? 1 : readPageNumber(first_->GetValue().utf8_string());
  pages.last = pages.allPages ? question_.pageCount : readPageNumber(last_->GetValue().utf8_string());
  // Returning without EndModal keeps the dialog open and answer_ untouched.
  if (checkPageRange(range, pages) != 0) return;
  // The size comes from the rules and not from the field texts, so it is in the unit that goes
  // with it. "All" is not passed on as such, just as the span from 1 to the page count.
  answer_ = {rules_.Units(), rules_.Width(), rules_.Height(), pages.first, pages.last};
  EndModal(wxID_OK);
}
