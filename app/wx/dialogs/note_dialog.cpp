/*
 * Shows a note's icon, colour, title, author and date of change, and hands back an edited copy of
 * the record. The constructor builds the controls, then OnInitDialog fills them from properties_.
 * Only the colour is written to properties_ while the dialog is open; GetProperties reads the
 * title, author and icon from the controls, so it has to be called while the dialog still exists.
 */
#include "wx/dialogs/note_dialog.h"

#include <cmath>

#include <wx/colordlg.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "wx/base/window_place.h"
#include "wx/base/wx_istr.h"

namespace {

constexpr int kIdIcons = 1125;
constexpr int kIdColour = 921;
constexpr int kIdTitle = 1097;
constexpr int kIdAuthor = 645;
constexpr int kIdModified = 1107;
const char* const kPositionKey = "NoteDialog";

// The custom colours of the colour dialog last as long as the program.
wxColourData& chosenColours() {
  static wxColourData data;
  return data;
}

// Values outside 0 to 1 are clamped, then rounded to the nearest step: 0.5 gives 127.5 and so 128,
// and 1.2 gives 255.
unsigned char channel(float value) {
  return static_cast<unsigned char>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

// Packs the colour with red in the low byte: {1, 0.5, 0} becomes 255 | 128 << 8 | 0, which is
// 0x0080FF.
uint32_t windowColourOf(const float* colour) {
  return channel(colour[0]) | channel(colour[1]) << 8 | static_cast<uint32_t>(channel(colour[2])) << 16;
}

}  // namespace

CIconComboBox::CIconComboBox(wxWindow* parent, int id)
    : wxBitmapComboBox(parent, id, wxEmptyString, wxDefaultPosition, wxSize(180, -1), 0, nullptr, wxCB_READONLY) {}

void CIconComboBox::AddIcon(const NoteIconEntry& icon) {
  // An icon without width or height still gets a white picture of at least one pixel, so it keeps
  // its entry and the list positions stay in step with properties_.icons.
  wxImage image(std::max(icon.width, 1), std::max(icon.height, 1));
  image.SetRGB(wxRect(0, 0, image.GetWidth(), image.GetHeight()), 255, 255, 255);
  for (int y = 0; y < icon.height; ++y) {
    for (int x = 0; x < icon.width; ++x) {
      // Rows follow each other without padding, four bytes a pixel: in an icon 16 wide, x 3 of row
      // 2 starts at byte (2 * 16 + 3) * 4 = 140.
      const uint8_t* pixel = icon.pixels.data() + (static_cast<size_t>(y) * icon.width + x) * 4;
      // A fourth byte of 0 marks a pixel to paint; any other value leaves the white.
      if (pixel[3] == 0) image.SetRGB(x, y, pixel[0], pixel[1], pixel[2]);
    }
  }
  Append(wxString::FromUTF8(icon.name), wxBitmap(image));
}

CNoteDialog::CNoteDialog(wxWindow* parent, const NoteProperties& properties)
    : wxDialog(parent, wxID_ANY, "Note Properties"), properties_(properties) {
  icons_ = new CIconComboBox(this, kIdIcons);
  colour_ = new CColourButton(this, kIdColour, wxSize(48, 28));
  title_ = new wxTextCtrl(this, kIdTitle, wxEmptyString, wxDefaultPosition, wxSize(240, -1));
  author_ = new wxTextCtrl(this, kIdAuthor, wxEmptyString, wxDefaultPosition, wxSize(240, -1));
  modified_ = new wxTextCtrl(this, kIdModified, wxEmptyString, wxDefaultPosition, wxSize(240, -1), wxTE_READONLY);
  auto* grid = new wxFlexGridSizer(2, 6, 8);
  const std::pair<const char*, wxWindow*> rows[] = {{"&Icon:", icons_},   {"&Colour:", colour_},
                                                    {"&Title:", title_},  {"&Author:", author_},
                                                    {"Modified:", modified_}};
  for (const auto& [label, control] : rows) {
    grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(control);
  }
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(grid, 0, wxALL, 12);
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(column);
  colour_->Bind(wxEVT_BUTTON, &CNoteDialog::OnColourButton, this);
  OnInitDialog();
  restoreWindowPosition(kPositionKey, this);
}

CNoteDialog::~CNoteDialog() { saveWindowPosition(kPositionKey, this); }

void CNoteDialog::OnInitDialog() {
  title_->ChangeValue(wxFromIstr(properties_.title));
  author_->ChangeValue(wxFromIstr(properties_.author));
  modified_->ChangeValue(wxFromIstr(properties_.modified));
  for (const NoteIconEntry& icon : properties_.icons) icons_->AddIcon(icon);
  // The entries must be in the list before one can be selected. A negative index leaves nothing
  // selected.
  if (properties_.icon >= 0) icons_->SetSelection(properties_.icon);
  ShowColour();
  title_->SetFocus();
}

void CNoteDialog::ShowColour() { colour_->SetColour(windowColourOf(properties_.colour), false); }

// The system's colour dialog, fully open, on the note's colour.
void CNoteDialog::OnColourButton(wxCommandEvent&) {
  wxColourData& data = chosenColours();
  data.SetChooseFull(true);
  data.SetColour(wxColour(channel(properties_.colour[0]), channel(properties_.colour[1]),
                          channel(properties_.colour[2])));
  wxColourDialog dialog(this, &data);
  dialog.SetTitle("Choose Fill Colour");
  // Cancel returns before the assignments below, so the note's colour and the kept custom colours
  // stay as they were.
  if (dialog.ShowModal() != wxID_OK) return;
  data = dialog.GetColourData();
  const wxColour chosen = data.GetColour();
  // The colour comes back in steps of 1/255: 0.5 was shown as 128 and returns as about 0.502, even
  // if the user changed nothing.
  properties_.colour[0] = chosen.Red() / 255.0f;
  properties_.colour[1] = chosen.Green() / 255.0f;
  properties_.colour[2] = chosen.Blue() / 255.0f;
  ShowColour();
}

NoteProperties CNoteDialog::GetProperties() const {
  NoteProperties chosen = properties_;
  chosen.title = istrFromWx(title_->GetValue());
  chosen.author = istrFromWx(author_->GetValue());
  // With nothing selected, the index given to the constructor goes back unchanged, negative or
  // not.
  chosen.icon = icons_->GetSelection() == wxNOT_FOUND ? properties_.icon : icons_->GetSelection();
  return chosen;
}
