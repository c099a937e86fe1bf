/*
 * Puts a window over a DecorationRules object that the caller owns and that must outlive the
 * dialog. Box clicks and a chosen colour go to the rules at once, whereas the weight and offset
 * texts are handed over only on OK. After each change ShowRules reads back what is enabled and the
 * button's colour, so the window takes no such decisions itself.
 */
#include "wx/dialogs/decoration_dialog.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "wx/base/window_place.h"
#include "wx/dialogs/colour_buttons.h"
#include "wx/dialogs/colour_picker.h"

namespace {

const char* const kPositionKey = "Decoration";

// The boxes' ids and texts, in the order of DecorationBox.
struct BoxControl {
  int id;
  const char* text;
};
constexpr BoxControl kBoxControls[kDecorationBoxCount] = {
    {1013, "&Enable"}, {950, "&Auto"}, {953, "&Auto"}, {957, "&Same as text"}};

// Any state other than checked or indeterminate becomes unchecked; ruleState is the reverse.
wxCheckBoxState windowState(CheckState state) {
  if (state == CheckState::Checked) return wxCHK_CHECKED;
  return state == CheckState::Indeterminate ? wxCHK_UNDETERMINED : wxCHK_UNCHECKED;
}

CheckState ruleState(wxCheckBoxState state) {
  if (state == wxCHK_CHECKED) return CheckState::Checked;
  return state == wxCHK_UNDETERMINED ? CheckState::Indeterminate : CheckState::Unchecked;
}

}  // namespace

// The caption is read through the parameter because the base class is built before rules_ is set.
CDecorationDialog::CDecorationDialog(wxWindow* parent, DecorationRules* rules)
    : wxDialog(parent, wxID_ANY, rules->Caption()), rules_(rules) {
  for (int box = 0; box < kDecorationBoxCount; ++box) {
    // With wxCHK_3STATE alone the program can show the undetermined state, but a user's click
    // cannot choose it.
    boxes_[box] = new wxCheckBox(this, kBoxControls[box].id, kBoxControls[box].text, wxDefaultPosition,
                                 wxDefaultSize, wxCHK_3STATE);
    boxes_[box]->Set3StateValue(windowState(rules->Box(static_cast<DecorationBox>(box))));
    // The index is captured by value, so each handler keeps its own box after the loop has moved
    // on.
    boxes_[box]->Bind(wxEVT_CHECKBOX, [this, box](wxCommandEvent&) { OnBoxClicked(static_cast<DecorationBox>(box)); });
  }
  weight_ = new wxTextCtrl(this, 1062, wxString::FromUTF8(rules->WeightText()), wxDefaultPosition, wxSize(70, -1));
  offset_ = new wxTextCtrl(this, 973, wxString::FromUTF8(rules->OffsetText()), wxDefaultPosition, wxSize(70, -1));
  colour_ = new CColourButton(this, 938, wxSize(48, 28));
  colour_->SetToolTip("C&hoose...");
  auto* grid = new wxFlexGridSizer(4, 6, 8);
  // Adds exactly four cells, one line of the four-column grid; an empty unit still takes its cell.
  const auto row = [&](const char* label, wxWindow* control, const char* unit, wxWindow* after) {
    grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(control, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(this, wxID_ANY, unit), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(after, 0, wxALIGN_CENTER_VERTICAL);
  };
  row("&Weight", weight_, "pts", boxes_[kBoxAutoWeight]);
  row("O&ffset", offset_, "pts", boxes_[kBoxAutoOffset]);
  row("&Colour", colour_, "", boxes_[kBoxSameColour]);
  auto* group = new wxStaticBoxSizer(wxVERTICAL, this);
  group->Add(boxes_[kBoxEnable], 0, wxBOTTOM, 6);
  group->Add(grid, 0, wxALL, 6);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(group, 0, wxEXPAND | wxALL, 10);
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(column);
  colour_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnChooseColour(); });
  Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
    rules_->Ok(weight_->GetValue().utf8_string(), offset_->GetValue().utf8_string());
    // Lets the dialog's own OK handling run, which closes it with wxID_OK.
    event.Skip();
  }, wxID_OK);
  ShowRules();
  restoreWindowPosition(kPositionKey, this);
}

CDecorationDialog::~CDecorationDialog() { saveWindowPosition(kPositionKey, this); }

// The control has already changed when this runs, so its new state is passed to the rules. It is
// then set from their answer, which may differ from what the click showed.
void CDecorationDialog::OnBoxClicked(DecorationBox box) {
  rules_->Click(box, ruleState(boxes_[box]->Get3StateValue()));
  boxes_[box]->Set3StateValue(windowState(rules_->Box(box)));
  ShowRules();
}

// The picker works on these local colours through pointers, so Cancel simply drops them. On OK
// only the stroke is used, as the decoration has a single colour.
void CDecorationDialog::OnChooseColour() {
  ColourValue stroke, fill;
  rules_->PickerColours(&stroke, &fill);
  CColourPicker picker(this, &stroke, &fill, true);
  if (picker.ShowModal() == wxID_OK) rules_->ColourChosen(stroke);
  ShowRules();
  SetFocus();
}

void CDecorationDialog::ShowRules() {
  const bool details = rules_->DetailsEnabled();
  // The Enable box is left out, so it can still be clicked when the details are off.
  for (DecorationBox box : {kBoxAutoWeight, kBoxAutoOffset, kBoxSameColour}) boxes_[box]->Enable(details);
  weight_->Enable(rules_->WeightBoxEnabled());
  offset_->Enable(rules_->OffsetBoxEnabled());
  colour_->Enable(rules_->ChooseEnabled());
  colour_->SetColour(rules_->ButtonColour(), false);
}
