/*
 * Builds the Find Format, Replace Format and Options dialogs over settings the caller owns, which
 * must outlive the dialog. The settings are copied into the controls on construction and the
 * controls are written back on OK. The replace form extends the find form: the base constructor
 * builds and fills the shared controls, then the derived one adds its reflow group and calls
 * Finish(), which adds the buttons and fits the window. Colours go into the rules earlier, as soon
 * as the colour picker closes with OK.
 */
#include "wx/dialogs/find_format_dialog.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "shell/colour_picker_rules.h"
#include "wx/base/combo_entry.h"
#include "wx/dialogs/colour_buttons.h"
#include "wx/dialogs/colour_picker.h"
#include "wx/dialogs/font_combo_box.h"

namespace {

// The first item, "#", is the row ShowFormat() selects when the rules give no size.
const char* const kSizeItems[] = {"#",  "2",  "4",  "6",  "8",  "9",  "10", "12", "14",
                                  "16", "18", "20", "24", "28", "32", "36", "48", "72"};

void showColour(CColourButton* button, const ColourValue& colour) {
  button->SetColour(windowColour(colour), colour.IsMarker());
}

wxChoice* choiceOf(wxWindow* parent, int id, std::initializer_list<const char*> items, int chosen) {
  auto* choice = new wxChoice(parent, id);
  for (const char* item : items) choice->Append(item);
  choice->SetSelection(chosen);
  return choice;
}

}  // namespace

CFindRepFormatDialog::CFindRepFormatDialog(wxWindow* parent, FormatDialogRules* rules, FPDoc* doc,
                                           TLSelect* selection)
    : CFindRepFormatDialog(parent, rules, doc, selection, false) {
  Finish();
}

// The unnamed bool only tells this overload from the public one. Finish() is left to the derived
// constructor, so that it can still add controls above the buttons.
CFindRepFormatDialog::CFindRepFormatDialog(wxWindow* parent, FormatDialogRules* rules, FPDoc* doc,
                                           TLSelect* selection, bool)
    : wxDialog(parent, wxID_ANY, rules->Caption()), rules_(rules) {
  Build(doc);
  ShowFormat(selection);
}

void CFindRepFormatDialog::Build(FPDoc* doc) {
  fonts_ = new CFontComboBox(this, 769);
  wxArrayString sizes;
  for (const char* size : kSizeItems) sizes.Add(size);
  sizes_ = new wxComboBox(this, 865, wxEmptyString, wxDefaultPosition, wxSize(90, -1), sizes, wxCB_DROPDOWN);
  fonts_->SetSizeList(sizes_);
  fonts_->FillFonts(doc, rules_->AnyText(), false);
  useFill_ = new wxCheckBox(this, 704, "&Fill");
  useStroke_ = new wxCheckBox(this, 951, "Stro&ke");
  fill_ = new CColourButton(this, 939, wxSize(48, 28));
  stroke_ = new CColourButton(this, 922, wxSize(48, 28));
  auto* grid = new wxFlexGridSizer(2, 6, 8);
  grid->Add(new wxStaticText(this, wxID_ANY, "Fo&nt:"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(fonts_, 1, wxEXPAND);
  grid->Add(new wxStaticText(this, wxID_ANY, "&Size:"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(sizes_);
  grid->Add(useFill_, 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(fill_);
  grid->Add(useStroke_, 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(stroke_);
  column_ = new wxBoxSizer(wxVERTICAL);
  column_->Add(grid, 0, wxEXPAND | wxALL, 10);
  // Ticking a box only enables or greys its colour button; the rules get the box's state in
  // OnOk().
  useFill_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ShowColourButtons(); });
  useStroke_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ShowColourButtons(); });
  fill_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseColour(false); });
  stroke_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseColour(true); });
  Bind(wxEVT_BUTTON, &CFindRepFormatDialog::OnOk, this, wxID_OK);
}

void CFindRepFormatDialog::Finish() {
  column_->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(column_);
  fonts_->SetFocus();
}

// Font and size come from the text selection only when the rules ask for it and there is one.
// Otherwise the rules' own values are shown, and an empty value selects the first row.
void CFindRepFormatDialog::ShowFormat(TLSelect* selection) {
  const bool fromText = rules_->fromSelection && selection;
  if (fromText) {
    fonts_->SelectFromSelection(selection);
  } else {
    if (rules_->fontName.empty()) fonts_->SetSelection(0);
    else selectComboEntry(fonts_, rules_->fontName);
    const std::string size = rules_->SizeText();
    if (size.empty()) sizes_->SetSelection(0);
    else selectComboEntry(sizes_, size);
  }
  const SelectionFormat selected = formatOfSelection(fromText ? selection : nullptr);
  // Must run before the boxes and colour buttons are set, since they show what the rules hold
  // after it.
  rules_->StartColours(fromText ? &selected : nullptr);
  useFill_->SetValue(rules_->useFill);
  useStroke_->SetValue(rules_->useStroke);
  ShowColourButtons();
}

void CFindRepFormatDialog::ShowColourButtons() {
  showColour(fill_, rules_->fill);
  showColour(stroke_, rules_->stroke);
  fill_->Enable(useFill_->GetValue());
  stroke_->Enable(useStroke_->GetValue());
}

// The plain colour picker on both colours, editing the one pressed; OK
// keeps what it chose.
void CFindRepFormatDialog::ChooseColour(bool stroke) {
  // The picker edits these copies, so cancelling it leaves the rules' colours as they were.
  ColourValue strokeColour = rules_->stroke, fillColour = rules_->fill;
  CColourPicker picker(this, &strokeColour, &fillColour, stroke);
  if (picker.ShowModal() != wxID_OK) return;
  rules_->stroke = strokeColour;
  rules_->fill = fillColour;
  ShowColourButtons();
}

void CFindRepFormatDialog::OnOk(wxCommandEvent& event) {
  rules_->Ok(fonts_->GetValue().utf8_string(), sizes_->GetValue().utf8_string(), useFill_->GetValue(),
             useStroke_->GetValue());
  // Skip() lets wxDialog's own OK handling run, which closes the dialog.
  event.Skip();
}

CRepFormatDialog::CRepFormatDialog(wxWindow* parent, FormatDialogRules* rules, FPDoc* doc, TLSelect* selection)
    : CFindRepFormatDialog(parent, rules, doc, selection, true) {
  // Row numbers are the stored values: "Containing Line" is row 1 and is saved as 1 on OK.
  // Reordering the items would change the meaning of the values already kept.
  reflow_ = choiceOf(this, 868, {"New Text Only", "Containing Line", "Containing Paragraph"}, rules->reflow);
  lineAlignment_ = choiceOf(this, 869, {"Auto", "Left", "Centre", "Right", "Full"}, rules->lineAlignment);
  newTextAlignment_ = choiceOf(this, 870, {"Left", "Centre", "Right"}, rules->newTextAlignment);
  auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "After Replacement:");
  auto* grid = new wxFlexGridSizer(2, 6, 8);
  grid->Add(new wxStaticText(this, wxID_ANY, "&Reflow:"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(reflow_);
  grid->Add(new wxStaticText(this, wxID_ANY, "&Alignment:"), 0, wxALIGN_CENTER_VERTICAL);
  auto* alignments = new wxBoxSizer(wxHORIZONTAL);
  alignments->Add(lineAlignment_);
  alignments->Add(newTextAlignment_);
  grid->Add(alignments);
  group->Add(grid, 0, wxALL, 6);
  Column()->Add(group, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
  Finish();
  // Called after Finish() has fitted the window with both alignment lists showing, so there is
  // width for either once the other is hidden.
  ApplyReflow();
  reflow_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ApplyReflow(); });
  // wxWidgets runs the handler bound last first, so this one comes before OnOk(). Without Skip()
  // the event would stop here: OnOk() would not store the font and size, and the dialog would stay
  // open.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
    rules_->reflow = reflow_->GetSelection();
    rules_->lineAlignment = lineAlignment_->GetSelection();
    rules_->newTextAlignment = newTextAlignment_->GetSelection();
    event.Skip();
  }, wxID_OK);
}

// One alignment list shows at a time. For kReflowNewText it is the new text's list; for other
// values it is the line list, which is enabled only for kReflowLine and greyed otherwise. Layout()
// then closes the gap left by the hidden list.
void CRepFormatDialog::ApplyReflow() {
  const int reflow = reflow_->GetSelection();
  lineAlignment_->Show(reflow != kReflowNewText);
  newTextAlignment_->Show(reflow == kReflowNewText);
  lineAlignment_->Enable(reflow == kReflowLine);
  newTextAlignment_->Enable(reflow == kReflowNewText);
  reflow_->SetToolTip(reflowTip(reflow));
  Layout();
}

CReplaceOptionsDialog::CReplaceOptionsDialog(wxWindow* parent, ReplaceOptions* options)
    : wxDialog(parent, wxID_ANY, "Options"), options_(options) {
  reflowChoice_ = choiceOf(this, 864, {"Normal", "Single Lines Only", "None"}, options->reflowChoice);
  stopIfCollides_ = new wxCheckBox(this, 710, "Stop if new text &collides with existing");
  // The doubled ampersand shows as one; a single one would mark a shortcut key.
  allowWildcards_ = new wxCheckBox(this, 715, "Allow &wildcards ('*', '+' && '?')");
  stopIfCollides_->SetValue(options->stopIfCollides);
  allowWildcards_->SetValue(options->allowWildcards);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticText(this, wxID_ANY, "&Reflow:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  row->Add(reflowChoice_);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(row, 0, wxALL, 10);
  column->Add(stopIfCollides_, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
  column->Add(allowWildcards_, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(column);
  // The options are written only here, so Cancel leaves them as they were.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
    options_->reflowChoice = reflowChoice_->GetSelection();
    options_->stopIfCollides = stopIfCollides_->GetValue();
    options_->allowWildcards = allowWildcards_->GetValue();
    event.Skip();
  }, wxID_OK);
}
