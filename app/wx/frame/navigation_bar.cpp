/*
 * Builds a horizontal row of buttons, texts and a zoom box, and turns each click or zoom choice
 * into a command number passed to one callback. The bar carries out no command itself: for a zoom,
 * the callback gets the box's number and its receiver reads the value back through GetZoom. In the
 * other direction, the owner pushes the page, zoom and status texts in.
 */
#include "wx/frame/navigation_bar.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/sizer.h>

#include "shell/navigation_texts.h"

namespace {

constexpr int kBarId = 132;
constexpr int kCounterId = 1237;
constexpr int kZoomBoxId = 1236;
constexpr int kSizeId = 1238;
constexpr int kStatusId = 1239;
// The status window ends this far left of the bar's right edge.
constexpr int kStatusMargin = 6;

}  // namespace

// The order of the calls below is the order from left to right, since each one appends to the same
// sizer.
CNavigationBar::CNavigationBar(wxWindow* parent, std::function<void(int command)> run)
    : CDialogBar(parent, kBarId), run_(std::move(run)) {
  SetName("Status");
  SetSizer(new wxBoxSizer(wxHORIZONTAL));
  AddButton(1175, wxART_GOTO_FIRST, "First");
  AddButton(1176, wxART_GO_BACK, "Previous");
  counter_ = AddText(kCounterId, "Current Page / Total Pages", 60, wxALIGN_CENTRE_HORIZONTAL);
  AddButton(1177, wxART_GO_FORWARD, "Next");
  AddButton(1178, wxART_GOTO_LAST, "Last");
  // Without wxTE_PROCESS_ENTER the box would not send the Enter event bound below.
  zoom_ = new wxComboBox(this, kZoomBoxId, wxEmptyString, wxDefaultPosition, wxSize(100, -1), 0, nullptr,
                         wxTE_PROCESS_ENTER);
  // Appending in table order makes a list index equal a preset index, which both SetSelection
  // calls rely on.
  for (const ZoomPreset& preset : kZoomPresets) zoom_->Append(preset.text);
  zoom_->SetSelection(kZoomPresetActual);
  zoom_->SetToolTip("Change Zoom");
  // A preset chosen from the list, or a zoom typed and entered.
  zoom_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { run_(kZoomBoxId); });
  zoom_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { run_(kZoomBoxId); });
  GetSizer()->Add(zoom_, 0, wxALIGN_CENTRE_VERTICAL | wxLEFT | wxRIGHT, 2);
  AddButton(1179, wxART_UNDO, "Back");
  AddButton(1180, wxART_REDO, "Forwards");
  size_ = AddText(kSizeId, "Page Size", 130, wxALIGN_CENTRE_HORIZONTAL);
  status_ = AddText(kStatusId, "Status Window", 100, wxALIGN_LEFT);
  // Proportion 1 gives the status text all spare width; the other items have 0. SetFlag then
  // replaces the flags from AddText, leaving a border on the right only.
  GetSizer()->GetItem(status_)->SetProportion(1);
  GetSizer()->GetItem(status_)->SetFlag(wxALIGN_CENTRE_VERTICAL | wxRIGHT);
  GetSizer()->GetItem(status_)->SetBorder(kStatusMargin);
  ShowPage("-/-", "");
}

void CNavigationBar::AddButton(int id, const wxArtID& art, const char* tip) {
  auto* button = new wxBitmapButton(this, id, wxArtProvider::GetBitmap(art, wxART_BUTTON, wxSize(16, 16)));
  button->SetToolTip(tip);
  // The number is captured by value because the handler outlives this call.
  button->Bind(wxEVT_BUTTON, [this, id](wxCommandEvent&) { run_(id); });
  GetSizer()->Add(button, 0, wxALIGN_CENTRE_VERTICAL);
}

wxStaticText* CNavigationBar::AddText(int id, const char* tip, int width, long style) {
  // The field keeps its width whatever its label, so neighbours do not shift; a text too long ends
  // in an ellipsis.
  auto* text = new wxStaticText(this, id, wxEmptyString, wxDefaultPosition, wxSize(width, -1),
                                style | wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
  text->SetToolTip(tip);
  GetSizer()->Add(text, 0, wxALIGN_CENTRE_VERTICAL | wxLEFT | wxRIGHT, 4);
  return text;
}

void CNavigationBar::ShowPage(const std::string& counter, const std::string& size) {
  counter_->SetLabel(wxString::FromUTF8(counter));
  size_->SetLabel(wxString::FromUTF8(size));
}

void CNavigationBar::SetZoom(float zoom) {
  // A negative index means the zoom is no preset, and its text goes into the edit field instead.
  const int index = zoomPresetOf(zoom);
  if (index >= 0) {
    zoom_->SetSelection(index);
  } else {
    zoom_->SetValue(wxString::FromUTF8(zoomBoxText(zoom)));
  }
}

// Reads the box's text, not its selection, so chosen and typed zooms take the same path.
bool CNavigationBar::GetZoom(float* zoom) const { return parseZoomBoxText(zoom_->GetValue().utf8_string(), zoom); }

bool CNavigationBar::SetStatusText(const std::string& text) {
  if (!status_) return false;
  status_->SetLabel(wxString::FromUTF8(text));
  return true;
}

std::string CNavigationBar::GetStatusText() const { return status_ ? status_->GetLabel().utf8_string() : std::string(); }
