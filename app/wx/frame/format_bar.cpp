/*
 * Shows the format of the text being edited and applies the user's changes to it. A handler asks
 * tool_ for the current text object, which may be null, changes it, runs done_ and calls
 * SyncFromSelection, so that the controls show what the text now holds rather than what was typed.
 * While the code itself fills controls it sets showing_, which the handlers test so as not to
 * apply those values again. FillFontList supplies the document for font lookups and must come
 * before them.
 */
#include "wx/frame/format_bar.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/wrapsizer.h>

#include <cmath>

#include "edit/decor/text_decoration.h"
#include "shell/commands/command_ids.h"
#include "view/font_menu.h"
#include "shell/text_format_rules.h"
#include "shell/text_spacing_rules.h"
#include "view/text_format_state.h"
#include "view/tools/text_tool.h"
#include "wx/base/combo_entry.h"
#include "wx/frame/tool_art.h"

namespace {

constexpr int kFormatBarId = 102;
constexpr int kFontListId = 819;
constexpr int kSizeBoxId = 762;
constexpr int kSpacingSingle = 996;
constexpr int kSpacingHalf = 997;
constexpr int kSpacingDouble = 998;
constexpr int kStyleBoxId = 776;
constexpr int kLetterId = 898;
constexpr int kWordId = 979;
constexpr int kRiseId = 982;
constexpr int kSpaceAfterId = 981;
constexpr int kLeadingId = 980;
constexpr int kLeadingSpin = 908;
constexpr int kFixedId = 693;

// The empty first entry is the one Show selects when there is no size to show.
const char* const kSizeItems[] = {"",   "2",  "4",  "6",  "8",  "9",  "10", "12", "14",
                                  "16", "18", "20", "24", "28", "32", "36", "48", "72"};

// The buttons in their order on the bar, with their tips.
struct BarButton {
  int id;
  const char* tip;
};
// An id here is at once the window id, the key of the picture and what OnButton acts on. An id
// that OnButton does not single out goes to runTextAttributeCommand as it stands, so a new button
// needs either its own branch there or an id that command takes.
constexpr BarButton kButtons[] = {
    {cmd::kAlignLeft, "Align Left"},       {cmd::kAlignCentreKey, "Centre"},  {cmd::kAlignRight, "Align Right"},
    {cmd::kAlignJustify, "Justify"},       {cmd::kUnderline, "Underline"},    {cmd::kSuperscript, "Superscript"},
    {cmd::kSubscript, "Subscript"},        {kSpacingSingle, "Single Line Spacing"},
    {kSpacingHalf, "1.5 Line Spacing"},    {kSpacingDouble, "Double Line Spacing"},
};

// The half sign is not ASCII, so AddFields reads these entries as UTF-8.
const char* const kLeadingItems[] = {"Single", "1\u00bd Line", "Double", "6 pt",  "8 pt",  "9 pt",
                                     "10 pt",  "11 pt",        "12 pt",  "14 pt", "18 pt", "24 pt",
                                     "30 pt",  "36 pt",        "48 pt",  "60 pt", "72 pt"};

// The spacing fields: an edit with its spinner, the picture before it
// and a tip.
struct SpinField {
  int edit;
  int spin;
  int picture;
  const char* tip;
};
// This table is the only link between a field and its spinner: Show uses it to set the spinner
// from the text's value, and OnSpin uses it to find the field to write. The leading box is not in
// it, as it is a combo box and is handled apart.
constexpr SpinField kSpinFields[] = {
    {kLetterId, 903, 716, "Letter Spacing (thousandths of an em)"},
    {kWordId, 906, 717, "Word Spacing (thousandths of an em)"},
    {kRiseId, 914, 736, "Text Rise (points)"},
    {kSpaceAfterId, 911, 725, "Space After Paragraph (points)"},
};
constexpr int kLeadingPicture = 724;

// The letters are those of TextFormatState's align, which Show compares them with. Zero means the
// button is not for alignment, and callers use it as false.
int alignOfButton(int id) {
  switch (id) {
    case cmd::kAlignLeft: return 'L';
    case cmd::kAlignCentreKey: return 'C';
    case cmd::kAlignRight: return 'R';
    case cmd::kAlignJustify: return 'F';
    default: return 0;
  }
}

}  // namespace

CFormatBar::CFormatBar(wxWindow* parent, std::function<VantaTextObj*()> tool, std::function<void()> done)
    : wxPanel(parent, kFormatBarId), tool_(std::move(tool)), done_(std::move(done)) {
  SetName("Formatting");
  // The controls wrap onto a second row in a narrow window.
  auto* row = new wxWrapSizer(wxHORIZONTAL);
  fonts_ = new wxComboBox(this, kFontListId, wxEmptyString, wxDefaultPosition, wxSize(220, -1), 0, nullptr,
                          wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
  fonts_->SetToolTip("Font");
  row->Add(fonts_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  wxArrayString sizes;
  for (const char* size : kSizeItems) sizes.Add(size);
  size_ = new wxComboBox(this, kSizeBoxId, wxEmptyString, wxDefaultPosition, wxSize(90, -1), sizes,
                         wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
  size_->SetToolTip("Font Size");
  row->Add(size_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  for (const BarButton& button : kButtons) {
    auto* toggle = new wxBitmapToggleButton(this, button.id, toolArt(button.id));
    toggle->SetToolTip(button.tip);
    row->Add(toggle, 0, wxALIGN_CENTER_VERTICAL | wxALL, 1);
    toggle->Bind(wxEVT_TOGGLEBUTTON, [this, id = button.id](wxCommandEvent&) { OnButton(id); });
  }
  AddFields(row);
  // Must follow AddFields, which creates the windows that are looked up by id and used without a
  // null test.
  KeepFieldsDisabled();
  SetSizer(row);
  fonts_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
    if (!showing_) SetFontByName(fonts_->GetValue().ToStdString(wxConvUTF8));
  });
  // Typed text is applied on Enter only, which the box reports because of wxTE_PROCESS_ENTER; a
  // pick from the list comes through the event above.
  fonts_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { SetFontByName(fonts_->GetValue().ToStdString(wxConvUTF8)); });
  size_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
    if (!showing_) ApplySize(size_->GetValue().ToStdString(wxConvUTF8));
  });
  size_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { ApplySize(size_->GetValue().ToStdString(wxConvUTF8)); });
  Hide();
}

// The paragraph style, the spacing, rise and space-after fields with their
// spinners, the leading box with its spinner and "Fixed" stay disabled
// however the bar is enabled (a child keeps its own disabled state): in use
// the bar offers font, size, alignment, underline, super- and subscript and
// the three line-spacing presets.
void CFormatBar::KeepFieldsDisabled() {
  style_->Disable();
  for (const SpinField& field : kSpinFields) {
    FindWindow(field.edit)->Disable();
    FindWindow(field.spin)->Disable();
  }
  leading_->Disable();
  FindWindow(kLeadingSpin)->Disable();
  fixed_->Disable();
}

void CFormatBar::AddFields(wxSizer* row) {
  style_ = new wxComboBox(this, kStyleBoxId, wxEmptyString, wxDefaultPosition, wxSize(110, -1), 0, nullptr,
                          wxCB_DROPDOWN | wxCB_READONLY);
  style_->SetToolTip("Paragraph Style");
  row->Add(style_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  style_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
    if (!showing_) ApplyStyle();
  });
  const auto addSpin = [this, row](int edit, int spin, wxWindow* field) {
    auto* spinner = new wxSpinButton(this, spin, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS);
    // As good as no limit: the spinner only counts, and its fields may go below zero.
    spinner->SetRange(-2147483647, 2147483647);
    spinner->Bind(wxEVT_SPIN, [this, spin](wxSpinEvent&) { OnSpin(spin); });
    row->Add(spinner, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    field->Bind(wxEVT_TEXT_ENTER, [this, edit](wxCommandEvent&) { ApplyField(edit); });
    // Leaving a field applies it just as Enter does. The event must be skipped, as the native
    // control needs its own focus handling.
    field->Bind(wxEVT_KILL_FOCUS, [this, edit](wxFocusEvent& event) {
      if (!showing_) ApplyField(edit);
      event.Skip();
    });
  };
  const auto addPicture = [this, row](int picture, const char* tip) {
    auto* image = new wxStaticBitmap(this, wxID_ANY, toolArt(picture));
    image->SetToolTip(tip);
    row->Add(image, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
  };
  for (const SpinField& field : kSpinFields) {
    addPicture(field.picture, field.tip);
    auto* edit = new wxTextCtrl(this, field.edit, wxEmptyString, wxDefaultPosition, wxSize(56, -1), wxTE_PROCESS_ENTER);
    edit->SetToolTip(field.tip);
    row->Add(edit, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    addSpin(field.edit, field.spin, edit);
  }
  addPicture(kLeadingPicture, "Line Spacing");
  wxArrayString leadings;
  for (const char* item : kLeadingItems) leadings.Add(wxString::FromUTF8(item));
  leading_ = new wxComboBox(this, kLeadingId, wxEmptyString, wxDefaultPosition, wxSize(96, -1), leadings,
                            wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
  leading_->SetToolTip("Line Spacing");
  row->Add(leading_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
  addSpin(kLeadingId, kLeadingSpin, leading_);
  leading_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
    if (!showing_) ApplyField(kLeadingId);
  });
  fixed_ = new wxCheckBox(this, kFixedId, "&Fixed");
  fixed_->SetToolTip("Exactly this leading, not at least");
  row->Add(fixed_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  // The box and the check mark are applied together, so a change of either goes through the
  // leading field.
  fixed_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
    if (!showing_) ApplyField(kLeadingId);
  });
}

// Rebuilds the font and style lists for a document. An item without a name divides the document's
// fonts from the installed ones and becomes the separator; only names before it are counted. Items
// A, B, an empty name and C give the list A, B, separator, C and a blank, with documentEntries_ at
// 2.
void CFormatBar::FillFontList(FPDoc* doc) {
  doc_ = doc;
  showing_ = true;
  fonts_->Clear();
  documentEntries_ = 0;
  bool installedPart = false;
  for (const FontMenuItem& item : fontMenuItems(doc, true)) {
    if (item.name.empty()) {
      installedPart = true;
      fonts_->Append(kFontListSeparator);
      continue;
    }
    fonts_->Append(wxString::FromUTF8(item.name));
    if (!installedPart) ++documentEntries_;
  }
  // The blank last entry stands for a selection without one font name; Show relies on it being
  // last.
  fonts_->Append(wxEmptyString);
  style_->Clear();
  // The blank first entry is what Show falls back to for no style or an unknown one.
  style_->Append(wxEmptyString);
  for (const std::string& name : paragraphStyleNames(doc)) style_->Append(wxString::FromUTF8(name));
  showing_ = false;
}

void CFormatBar::SyncFromSelection() {
  VantaTextObj* tool = tool_();
  // Without a tool the bar keeps what it last showed.
  if (!tool) return;
  Show(readTextFormat(*tool));
}

void CFormatBar::Show(const TextFormatState& state) {
  showing_ = true;
  if (!state.fontName.empty()) selectComboEntry(fonts_, state.fontName);
  else fonts_->SetSelection(fonts_->GetCount() ? fonts_->GetCount() - 1 : wxNOT_FOUND);
  const std::string size = sizeFieldText(state.size);
  if (size.empty()) size_->SetSelection(0);
  else selectComboEntry(size_, size);
  // SetValue on a toggle button sends no event, so showing a state runs no command.
  const auto check = [this](int id, bool on) {
    if (auto* button = wxDynamicCast(FindWindow(id), wxBitmapToggleButton)) button->SetValue(on);
  };
  for (const BarButton& button : kButtons)
    if (int letter = alignOfButton(button.id)) check(button.id, letter == state.align);
  // Kept for SetAlignment, which runs a command only for a letter other than this one.
  shownAlign_ = state.align;
  check(cmd::kUnderline, state.underline);
  check(cmd::kSuperscript, state.script == 1);
  check(cmd::kSubscript, state.script == -1);
  check(kSpacingSingle, state.spacing == 1);
  check(kSpacingHalf, state.spacing == 2);
  check(kSpacingDouble, state.spacing == 3);
  // `none` is the value that stands for nothing to show; the spinner is then left where it was.
  // Otherwise the spinner takes the value without its fraction, so 12.7 puts it at 12 and the next
  // step counts from there.
  const auto showField = [this](int id, float value, float none) {
    const std::string text = numberFieldText(value, none);
    auto* edit = wxDynamicCast(FindWindow(id), wxTextCtrl);
    // The field being typed into keeps what the user typed.
    if (!edit || edit->HasFocus()) return;
    edit->ChangeValue(wxString::FromUTF8(text));
    for (const SpinField& field : kSpinFields)
      if (field.edit == id && value != none)
        if (auto* spin = wxDynamicCast(FindWindow(field.spin), wxSpinButton)) spin->SetValue(static_cast<int>(value));
  };
  showField(kLetterId, state.letterSpacing, kNoSpacingValue);
  showField(kWordId, state.wordSpacing, kNoSpacingValue);
  showField(kRiseId, state.rise, kNoSpacingValue);
  showField(kSpaceAfterId, state.spaceAfter, kNoSpaceAfter);
  if (!leading_->HasFocus())
    leading_->ChangeValue(wxString::FromUTF8(leadingFieldText(state.leadingMode, state.leading, kNoSpacingValue)));
  fixed_->SetValue(state.leadingMode == "Exactly");
  // The style name must match in case as well.
  const int style = state.style.empty() ? wxNOT_FOUND : style_->FindString(wxString::FromUTF8(state.style), true);
  style_->SetSelection(style == wxNOT_FOUND ? 0 : style);
  showing_ = false;
}

// Letter and word spacing and the rise are whole numbers; each field is
// applied only when it differs from what the text holds, so that the focus
// leaving a field just applied records nothing more.
void CFormatBar::ApplyField(int id) {
  VantaTextObj* tool = tool_();
  if (showing_ || !tool) return;
  const TextFormatState now = readTextFormat(*tool);
  if (id == kLeadingId) {
    const std::string text = leading_->GetValue().ToStdString(wxConvUTF8);
    const bool exactly = fixed_->GetValue();
    // The leading is compared as the text the box would show, because it may be a preset name as
    // well as a number. A difference in either the text or the check mark sends both.
    if (text != leadingFieldText(now.leadingMode, now.leading, kNoSpacingValue) ||
        exactly != (now.leadingMode == "Exactly"))
      tool->SetLeadingPreset(text, exactly);
  } else if (auto* edit = wxDynamicCast(FindWindow(id), wxTextCtrl)) {
    const std::string text = edit->GetValue().ToStdString(wxConvUTF8);
    float value = 0;
    if (id == kSpaceAfterId) {
      if (leadingNumber(text, &value)) SetParagraphNumber(value, "SpaceAfter");
    } else if (wholeFieldValue(text, &value)) {
      // Text that is no whole number changes nothing. A number goes to the one setter that belongs
      // to the field, and only if the text does not hold it already.
      if (id == kLetterId && value != now.letterSpacing) tool->SetLetterSpacing(value);
      if (id == kWordId && value != now.wordSpacing) tool->SetWordSpacing(value);
      if (id == kRiseId && value != now.rise) tool->SetTextRise(value);
    }
  }
  if (done_) done_();
  // Also puts the old value back over refused text, except in a field that still has the focus.
  SyncFromSelection();
}

// A spinner writes its place into its field, which is then applied as if
// the field had lost the focus.
void CFormatBar::OnSpin(int spinner) {
  auto* spin = wxDynamicCast(FindWindow(spinner), wxSpinButton);
  if (!spin || showing_) return;
  const std::string text = numberFieldText(static_cast<float>(spin->GetValue()), kNoSpacingValue);
  // The leading spinner has no entry in kSpinFields, so it is handled first. Its box takes a unit,
  // written the way the list entries have it.
  if (spinner == kLeadingSpin) {
    leading_->ChangeValue(wxString::FromUTF8(text + " pt"));
    return ApplyField(kLeadingId);
  }
  for (const SpinField& field : kSpinFields)
    if (field.spin == spinner) {
      if (auto* edit = wxDynamicCast(FindWindow(field.edit), wxTextCtrl)) edit->ChangeValue(wxString::FromUTF8(text));
      return ApplyField(field.edit);
    }
}

void CFormatBar::ApplyStyle() {
  VantaTextObj* tool = tool_();
  const std::string name = style_->GetValue().ToStdString(wxConvUTF8);
  // Choosing the blank entry applies nothing; the sync below then shows the text's own style
  // again.
  if (tool && !name.empty()) tool->ApplyStyle(name);
  if (done_) done_();
  SyncFromSelection();
}

void CFormatBar::SetParagraphNumber(float value, const char* name) {
  // The leading :: is needed, as the member of the same name would otherwise hide the free
  // function.
  if (VantaTextObj* tool = tool_()) ::SetParagraphNumber(*tool, value, name);
}

// Looks up the font named in the box without touching the text. The answer is null for a blank box
// or the separator line, neither of which names a font.
FPFont* CFormatBar::GetChosenFont() {
  const std::string name = fonts_->GetValue().ToStdString(wxConvUTF8);
  if (name.empty() || name == kFontListSeparator) return nullptr;
  wxBusyCursor wait;
  return chosenFont(doc_, name);
}

// An index outside the list gives null and leaves the choice as it was. Like ShowFontName, this
// changes the bar but not the text.
FPFont* CFormatBar::SelectFontIndex(int index) {
  if (index < 0 || index >= static_cast<int>(fonts_->GetCount())) return nullptr;
  showing_ = true;
  fonts_->SetSelection(index);
  showing_ = false;
  return GetChosenFont();
}

FPFont* CFormatBar::ShowFontName(const std::string& name) {
  showing_ = true;
  selectComboEntry(fonts_, name);
  showing_ = false;
  return GetChosenFont();
}

float CFormatBar::GetSizeValue() const {
  float size = 0;
  // Zero stands for a box that holds no number.
  return leadingNumber(size_->GetValue().ToStdString(wxConvUTF8), &size) ? size : 0;
}

void CFormatBar::SetSizeValue(int size) {
  showing_ = true;
  selectComboEntry(size_, std::to_string(size));
  showing_ = false;
}

void CFormatBar::SetAlignment(int letter) {
  VantaTextObj* tool = tool_();
  // Pressing the button of the alignment already shown runs no command. The press has still
  // switched that button off by itself, and the sync below switches it on again.
  if (tool && letter != shownAlign_) runTextAttributeCommand(*tool, alignCommandForLetter(letter));
  if (done_) done_();
  SyncFromSelection();
}

// The width is left open; the height is what the sizer needs at least, or 28 before there is one.
wxSize CFormatBar::CalcFixedLayout() const { return wxSize(-1, GetSizer() ? GetSizer()->GetMinSize().y : 28); }

int CFormatBar::OnToolHitTest(const wxPoint& point) const {
  if (!GetClientRect().Contains(point)) return -1;
  // Child places are relative to the bar, so the point must be too. Disabled controls are found as
  // well, since only visibility is tested. A point on the bare bar gives 1, one outside it -1.
  for (const wxWindow* child : GetChildren())
    if (child->IsShown() && child->GetRect().Contains(point)) return child->GetId();
  return 1;
}

void CFormatBar::SetFontByName(const std::string& name) {
  VantaTextObj* tool = tool_();
  // Runs before the font is looked up and set, unlike in the other handlers, where it follows the
  // change.
  if (done_) done_();
  if (!tool || name.empty() || name == kFontListSeparator) return SyncFromSelection();
  // The text already has this font, so neither the list nor the text is touched.
  if (readTextFormat(*tool).fontName == name) return;
  wxBusyCursor wait;
  FPFont* font = chosenFont(doc_, name);
  if (font) {
    // The name goes to the top of the document's part of the list.
    showing_ = true;
    const int at = fonts_->FindString(wxString::FromUTF8(name), true);
    // Only an entry in the document's part is moved; an installed font keeps its own entry further
    // down and gets a second one at the top. With three document fonts, choosing the one at index
    // 2 deletes and reinserts it and the count stays 3, while choosing one at index 6 makes the
    // count 4.
    if (at != wxNOT_FOUND && at < documentEntries_) fonts_->Delete(at);
    else ++documentEntries_;
    fonts_->Insert(wxString::FromUTF8(name), 0);
    showing_ = false;
    if (fontChosen_) fontChosen_(name);
  }
  if (font) tool->SetFont(font);
  SyncFromSelection();
}

void CFormatBar::ApplySize(const std::string& text) {
  VantaTextObj* tool = tool_();
  float size = 0;
  // Text without a number and sizes below 1 are not applied; the sync at the end shows the real
  // size again.
  if (tool && leadingNumber(text, &size) && size >= 1) {
    const float shown = readTextFormat(*tool).size;
    // The text's size is rounded to a tenth before comparing. A size of 11.96 counts as 12, so
    // entering 12 changes nothing, while 12.1 is applied.
    if (std::fabs(std::round(shown * 10) / 10 - size) >= 0.0001f) tool->SetFontSize(size);
  }
  if (done_) done_();
  SyncFromSelection();
}

void CFormatBar::ApplyDecoration(int kind) {
  // The tool flips the decoration itself, so the button's own state is not passed on; the sync
  // sets the button to match the result.
  if (VantaTextObj* tool = tool_()) tool->ToggleDecoration(kind);
  if (done_) done_();
  SyncFromSelection();
}

void CFormatBar::OnButton(int id) {
  VantaTextObj* tool = tool_();
  if (showing_ || !tool) return;
  // Alignment and underline return at once because their handlers already run done_ and the sync;
  // the branches that fall through share the two calls at the end.
  if (const int letter = alignOfButton(id)) {
    return SetAlignment(letter);
  } else if (id == cmd::kUnderline) {
    return ApplyDecoration(kTDUnderline);
  } else if (id == kSpacingSingle || id == kSpacingHalf || id == kSpacingDouble) {
    // The presets are set without the exact mode, so the sync also clears the Fixed mark unless
    // the text still reports "Exactly".
    tool->SetLeadingPreset(id == kSpacingSingle ? "Single" : id == kSpacingHalf ? "1.5 Line" : "Double", false);
  } else {
    // Superscript and subscript arrive here, their window ids being the command ids.
    runTextAttributeCommand(*tool, id);
  }
  if (done_) done_();
  SyncFromSelection();
}
