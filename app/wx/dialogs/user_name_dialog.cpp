/*
 * Asks for a name in a single box and keeps OK enabled only while the box holds text, which stays
 * readable through GetUserName.
 */
#include "wx/dialogs/user_name_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "wx/base/window_place.h"

// The name typed is the whole of the entry, selected to be typed over; OK
// needs a name.
CUserNameDialog::CUserNameDialog(wxWindow* parent, const wxString& name)
    : wxDialog(parent, wxID_ANY, "User Name") {
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(new wxStaticText(this, wxID_ANY, "Please enter your name:"), 0, wxLEFT | wxRIGHT | wxTOP, 10);
  text_ = new wxTextCtrl(this, wxID_ANY, name, wxDefaultPosition, wxSize(320, -1));
  column->Add(text_, 0, wxEXPAND | wxALL, 10);
  auto* note = new wxStaticText(
      this, wxID_ANY, "A name is required to enable changes to be tracked and for creating sticky notes.");
  // Wrapped to the box's own width; as one long line the note would widen the fitted window.
  note->Wrap(320);
  column->Add(note, 0, wxLEFT | wxRIGHT, 10);
  column->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(column);
  text_->SetFocus();
  text_->SelectAll();
  text_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { EnableOk(); });
  // The starting name raised no event for the handler just bound, so the first state is set by
  // hand. The button sizer must exist by now, as EnableOk finds OK by its id.
  EnableOk();
  restoreWindowPosition("UserName", this);
}

CUserNameDialog::~CUserNameDialog() { saveWindowPosition("UserName", this); }

void CUserNameDialog::EnableOk() {
  if (wxWindow* ok = FindWindow(wxID_OK)) ok->Enable(!text_->GetValue().empty());
}
