/*
 * Runs the colour dialog as a thin layer over rules_, which holds the colours, slider positions,
 * box texts and line width. Each control event is passed to rules_ first, and the controls are
 * then refilled from it, by ShowRules for a change of value or ApplyModel for a change of model.
 * Program writes to the text boxes use ChangeValue, which sends no text event, so refilling a box
 * does not come back as typing. The dialog's place is restored at the end of construction and
 * saved on closing.
 */
#include "wx/dialogs/colour_picker.h"

#include <wx/sizer.h>

#include "wx/base/window_place.h"

namespace {

constexpr int kIdModels = 765;
constexpr int kIdSliders[4] = {1040, 1041, 1042, 1043};
constexpr int kIdBoxes[4] = {970, 1008, 1044, 1045};
constexpr int kIdLabels[4] = {1046, 1047, 1048, 1049};
constexpr int kIdUnits[4] = {1164, 1166, 1167, 1168};
constexpr int kIdSwatch = 697;
constexpr int kIdNoColour = 1056;
constexpr int kIdWhite = 937;
constexpr int kIdBlack = 920;
constexpr int kIdLineWidth = 977;
const char* const kPositionKey = "ColourPickerDialog";

// The No Colour, White and Black buttons: one swatch each, over its name.
wxSizer* plainColourButton(wxWindow* parent, int id, const char* name, uint32_t colour,
                           std::function<void()> pressed) {
  auto* swatch = new CColourSwatchButton(parent, id, wxSize(28, 28));
  // Makes the swatch draw only the first colour; ShowState leaves this setting alone.
  swatch->SetSingle();
  SwatchState state;
  state.first = colour;
  swatch->ShowState(state);
  swatch->OnPress(std::move(pressed));
  swatch->SetToolTip(name);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(swatch, 0, wxALIGN_CENTER_HORIZONTAL);
  column->Add(new wxStaticText(parent, wxID_ANY, name), 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, 2);
  return column;
}

}  // namespace

CColourPicker::CColourPicker(wxWindow* parent, ColourValue* stroke, ColourValue* fill, bool editStroke,
                             float lineWidth)
    : wxDialog(parent, wxID_ANY, "Colour Picker"), rules_(stroke, fill, editStroke, lineWidth) {
  wxArrayString names;
  for (const char* name : kSliderSetNames) names.Add(name);
  models_ = new wxChoice(this, kIdModels, wxDefaultPosition, wxDefaultSize, names);
  auto* grid = new wxFlexGridSizer(4, 4, 6);
  grid->AddGrowableCol(1);
  for (int i = 0; i < 4; ++i) {
    labels_[i] = new wxStaticText(this, kIdLabels[i], "C", wxDefaultPosition, wxSize(32, -1));
    sliders_[i] = new CColourSliderCtrl(this, kIdSliders[i]);
    // The slider gets the addresses of model_ and edited_, not their values, because both are
    // assigned again whenever the model or the edited colour changes.
    sliders_[i]->Bind(&model_, i, &edited_);
    sliders_[i]->OnMove([this, i](bool shift) { OnSliderMoved(i, shift); });
    // Tells the rules that a drag has ended; the moves before it arrive through OnSliderMoved.
    sliders_[i]->OnRelease([this] { rules_.ReleaseSlider(); });
    boxes_[i] = new wxTextCtrl(this, kIdBoxes[i], wxEmptyString, wxDefaultPosition, wxSize(56, -1));
    boxes_[i]->Bind(wxEVT_TEXT, [this, i](wxCommandEvent&) { OnBoxChanged(i); });
    units_[i] = new wxStaticText(this, kIdUnits[i], "%", wxDefaultPosition, wxSize(16, -1));
    grid->Add(labels_[i], 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(sliders_[i], 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    grid->Add(boxes_[i], 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(units_[i], 0, wxALIGN_CENTER_VERTICAL);
  }
  swatch_ = new CColourSwatchButton(this, kIdSwatch, wxSize(72, 72));
  swatch_->SetToolTip("Stroke and fill: click to switch");
  swatch_->OnPress([this] {
    rules_.ToggleSwatch();
    // Toggling switches between stroke and fill, so the pointer has to be fetched again before the
    // sliders are redrawn through it.
    edited_ = &rules_.Edited();
    ApplyModel(rules_.Model());
  });
  auto* plain = new wxBoxSizer(wxHORIZONTAL);
  // Grey counts upward to black here: 0 is white and 100 is black. No colour travels as a marker
  // in the same field.
  const std::pair<float, std::pair<int, const char*>> plainColours[] = {
      {kNoColourMarker, {kIdNoColour, "No Colour"}}, {0.0f, {kIdWhite, "White"}}, {100.0f, {kIdBlack, "Black"}}};
  for (const auto& [grey, button] : plainColours) {
    const ColourValue colour(kModelGrey, grey, 0, 0, 0);
    plain->Add(plainColourButton(this, button.first, button.second, windowColour(colour),
                                 [this, grey = grey] {
                                   rules_.SetGrey(grey);
                                   ShowRules(true);
                                 }),
               0, wxRIGHT, 10);
  }
  auto* side = new wxBoxSizer(wxVERTICAL);
  side->Add(swatch_, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, 10);
  side->Add(plain);
  auto* body = new wxBoxSizer(wxHORIZONTAL);
  auto* left = new wxBoxSizer(wxVERTICAL);
  left->Add(models_, 0, wxBOTTOM, 8);
  left->Add(grid, 1, wxEXPAND);
  // Without a line width the row is not made at all, so the other methods test lineWidth_ before
  // using it.
  if (lineWidth != kNoLineWidth) {
    lineWidth_ = new wxTextCtrl(this, kIdLineWidth, wxEmptyString, wxDefaultPosition, wxSize(56, -1));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Line Width:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    row->Add(lineWidth_, 0, wxRIGHT, 6);
    row->Add(new wxStaticText(this, wxID_ANY, "points"), 0, wxALIGN_CENTER_VERTICAL);
    left->Add(row, 0, wxTOP, 10);
    // Set only by typing, since ChangeValue sends no event; an untouched width is therefore not
    // checked on leaving the box.
    lineWidth_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { lineWidthTouched_ = true; });
    lineWidth_->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
      if (lineWidthTouched_) CheckLineWidth();
      // The text control needs to see the focus change itself, so the event is passed on.
      event.Skip();
    });
  }
  body->Add(left, 1, wxEXPAND | wxRIGHT, 12);
  body->Add(side);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(body, 1, wxEXPAND | wxALL, 12);
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(column);
  models_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
    rules_.ChooseModel(models_->GetSelection());
    ApplyModel(rules_.Model());
  });
  Bind(wxEVT_BUTTON, &CColourPicker::OnOk, this, wxID_OK);
  // Called last because it fills controls and uses the sizer set up above.
  OnInitDialog();
}

CColourPicker::~CColourPicker() { saveWindowPosition(kPositionKey, this); }

void CColourPicker::OnInitDialog() {
  // Must be set before ApplyModel, which repaints sliders that were bound to this pointer.
  edited_ = &rules_.Edited();
  if (lineWidth_) lineWidth_->ChangeValue(wxString::FromUTF8(rules_.LineWidthText()));
  ApplyModel(rules_.Model());
  restoreWindowPosition(kPositionKey, this);
}

// The model's sliders, labels, units and ranges; the others hidden.
void CColourPicker::ApplyModel(int model) {
  model_ = model;
  models_->SetSelection(model);
  const SliderSet& set = sliderSet(model);
  for (int i = 0; i < 4; ++i) {
    // A model with three sliders shows rows 0 to 2 and hides row 3 with its label, box and unit.
    const bool shown = i < set.shown;
    labels_[i]->SetLabel(set.labels[i]);
    units_[i]->SetLabel(wxString::FromUTF8(set.units[i]));
    for (wxWindow* control : {static_cast<wxWindow*>(labels_[i]), static_cast<wxWindow*>(sliders_[i]),
                              static_cast<wxWindow*>(boxes_[i]), static_cast<wxWindow*>(units_[i])}) {
      control->Show(shown);
    }
    // Keeps the range at least 1 wide, even where the set's maximum is 0.
    sliders_[i]->SetRange(std::max(set.maximum[i], 1));
  }
  ShowRules(true);
  // Rows have been shown or hidden and labels changed, so the sizers must place the controls
  // again.
  Layout();
}

// Each change repaints the tracks once: their pictures follow the colour.
void CColourPicker::ShowRules(bool boxes) {
  for (int i = 0; i < 4; ++i) {
    sliders_[i]->SetPos(rules_.Positions()[i]);
    // The boxes are left alone while the user types in one, since rewriting the text would disturb
    // the typing.
    if (boxes) boxes_[i]->ChangeValue(wxString::FromUTF8(rules_.BoxText(i)));
    sliders_[i]->Repaint();
  }
  swatch_->ShowState(rules_.Swatch());
}

void CColourPicker::OnSliderMoved(int index, bool shift) {
  int positions[4];
  // The rules take all four positions together with the index of the one that moved, because they
  // may need the others to work out the colour.
  for (int i = 0; i < 4; ++i) positions[i] = sliders_[i]->GetPos();
  rules_.MoveSlider(positions, index, shift);
  ShowRules(true);
}

void CColourPicker::OnBoxChanged(int index) {
  const bool taken = rules_.TypeValue(index, boxes_[index]->GetValue().utf8_string());
  // Refused text is replaced at once by the rules' own text for that box; accepted text stays just
  // as typed.
  if (!taken) boxes_[index]->ChangeValue(wxString::FromUTF8(rules_.BoxText(index)));
  // The sliders and swatch follow the typed value, but the boxes are not rewritten.
  ShowRules(false);
}

bool CColourPicker::CheckLineWidth() {
  // Cleared before the check, so that the focus changes that follow do not start another one.
  lineWidthTouched_ = false;
  if (rules_.TypeLineWidth(lineWidth_->GetValue().utf8_string())) return true;
  // A refused width empties the box and brings the focus back to it for a new entry.
  lineWidth_->ChangeValue(wxEmptyString);
  lineWidth_->SetFocus();
  return false;
}

// A refused line width or no colour at all keeps the dialog open.
void CColourPicker::OnOk(wxCommandEvent& event) {
  // The width is checked before Finish, so a refused width returns with the rules not yet
  // finished.
  if (lineWidth_ && lineWidthTouched_ && !CheckLineWidth()) return;
  if (!rules_.Finish()) return;
  saveWindowPosition(kPositionKey, this);
  // Skipping lets the framework's own OK handling close the dialog; the early returns above leave
  // the event handled, which is what keeps it open.
  event.Skip();
}

// The picker gets pointers to `stroke` and `fill`, so PickerColours has to be built before it;
// bases are built in the order the class lists them, not the order written here. A negative start
// width, such as -1, becomes 1 point, and editing starts on the fill.
CColourPickerLineWidth::CColourPickerLineWidth(wxWindow* parent, const ObjectAttributes& start)
    : PickerColours{pickerColour(start.stroke), pickerColour(start.fill)},
      CColourPicker(parent, &stroke, &fill, false, start.lineWidth < 0 ? 1.0f : start.lineWidth) {}

// Converts back the two colours whose addresses the constructor handed to the picker, so it
// reflects the edits made in the dialog.
ObjectAttributes CColourPickerLineWidth::GetChoice() const {
  ObjectAttributes choice;
  choice.fill = attributeColour(fill);
  choice.stroke = attributeColour(stroke);
  choice.lineWidth = GetLineWidth();
  return choice;
}
