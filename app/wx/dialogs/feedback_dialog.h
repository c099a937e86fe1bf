#pragma once
// "Feedback": a note on where the maker's suggestions page is, a box for
// the suggestion, "&Copy" (the text to send, on the clipboard) and Close.
// Nothing is sent over the network.
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

class CSuggestionsDHtmlDialog : public wxDialog {
 public:
  CSuggestionsDHtmlDialog(wxWindow* parent, float version);

 private:
  void OnCopy(wxCommandEvent& event);
  float version_;
  wxTextCtrl* suggestion_ = nullptr;
  wxStaticText* done_ = nullptr;
};
