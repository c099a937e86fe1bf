#include "wx/frame/format_bar.h"

#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/tglbtn.h>

#include <cmath>

#include "edit/decor/text_decoration.h"
#include "shell/commands/command_ids.h"
#include "view/font_menu.h"
#include "shell/text_format_rules.h"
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

const char* const kSizeItems[] = {"",   "2",  "4",  "6",  "8",  "9",  "10", "12", "14",
                                  "16", "18", "20", "24", "28", "32", "36", "48", "72"};

// The buttons in their order on the bar, with their tips.
struct BarButton {
  int id;
  const char* tip;
};
constexpr BarButton kButtons[] = {
    {cmd::kAlignLeft, "Align Left"},       {cmd::kAlignCentreKey, "Centre"},  {cmd::kAlignRight, "Align Right"},
    {cmd::kAlignJustify, "Justify"},       {cmd::kUnderline, "Underline"},    {cmd::kSuperscript, "Superscript"},
    {cmd::kSubscript, "Subscript"},        {kSpacingSingle, "Single Line Spacing"},
    {kSpacingHalf, "1.5 Line Spacing"},    {kSpacingDouble, "Double Line Spacing"},
};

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
  auto* row = new wxBoxSizer(wxHORIZONTAL);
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
  SetSizer(row);
  fonts_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
    if (!showing_) SetFontByName(fonts_->GetValue().ToStdString(wxConvUTF8));
  });
  fonts_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { SetFontByName(fonts_->GetValue().ToStdString(wxConvUTF8)); });
  size_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
    if (!showing_) ApplySize(size_->GetValue().ToStdString(wxConvUTF8));
  });
  size_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { ApplySize(size_->GetValue().ToStdString(wxConvUTF8)); });
  Hide();
}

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
  fonts_->Append(wxEmptyString);
  showing_ = false;
}

void CFormatBar::SyncFromSelection() {
  VantaTextObj* tool = tool_();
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
  const auto check = [this](int id, bool on) {
    if (auto* button = wxDynamicCast(FindWindow(id), wxBitmapToggleButton)) button->SetValue(on);
  };
  for (const BarButton& button : kButtons)
    if (int letter = alignOfButton(button.id)) check(button.id, letter == state.align);
  shownAlign_ = state.align;
  check(cmd::kUnderline, state.underline);
  check(cmd::kSuperscript, state.script == 1);
  check(cmd::kSubscript, state.script == -1);
  check(kSpacingSingle, state.spacing == 1);
  check(kSpacingHalf, state.spacing == 2);
  check(kSpacingDouble, state.spacing == 3);
  showing_ = false;
}

void CFormatBar::SetFontByName(const std::string& name) {
  VantaTextObj* tool = tool_();
  if (done_) done_();
  if (!tool || name.empty() || name == kFontListSeparator) return SyncFromSelection();
  if (readTextFormat(*tool).fontName == name) return;
  wxBusyCursor wait;
  FPFont* font = chosenFont(doc_, name);
  if (font) {
    // The name goes to the top of the document's part of the list.
    showing_ = true;
    const int at = fonts_->FindString(wxString::FromUTF8(name), true);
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
  if (tool && leadingNumber(text, &size) && size >= 1) {
    const float shown = readTextFormat(*tool).size;
    if (std::fabs(std::round(shown * 10) / 10 - size) >= 0.0001f) tool->SetFontSize(size);
  }
  if (done_) done_();
  SyncFromSelection();
}

void CFormatBar::ApplyDecoration(int kind) {
  if (VantaTextObj* tool = tool_()) tool->ToggleDecoration(kind);
  if (done_) done_();
  SyncFromSelection();
}

void CFormatBar::OnButton(int id) {
  VantaTextObj* tool = tool_();
  if (showing_ || !tool) return;
  if (const int letter = alignOfButton(id)) {
    if (letter != shownAlign_) runTextAttributeCommand(*tool, alignCommandForLetter(letter));
  } else if (id == cmd::kUnderline) {
    return ApplyDecoration(kTDUnderline);
  } else if (id == kSpacingSingle || id == kSpacingHalf || id == kSpacingDouble) {
    tool->SetLeadingPreset(id == kSpacingSingle ? "Single" : id == kSpacingHalf ? "1.5 Line" : "Double", false);
  } else {
    runTextAttributeCommand(*tool, id);
  }
  if (done_) done_();
  SyncFromSelection();
}
