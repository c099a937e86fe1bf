/*
 * Shows a note and a box for the suggestion; Copy builds a message from the box's text and the
 * version and puts it on the clipboard. A line under the box reports how that went.
 */
#include "wx/dialogs/feedback_dialog.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/sizer.h>

#include "shell/feedback.h"

CSuggestionsDHtmlDialog::CSuggestionsDHtmlDialog(wxWindow* parent, float version)
    : wxDialog(parent, wxID_ANY, "Feedback"), version_(version) {
  SetBackgroundColour(wxColour(0xd4, 0xd0, 0xc8));
  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* note = new wxStaticText(this, wxID_ANY, wxString::FromUTF8(feedbackNote()));
  note->Wrap(480);
  column->Add(note, 0, wxALL, 10);
  // Eight rows of seventy columns.
  const wxSize box = GetTextExtent(wxString('M', 70));
  // The height is that of one text line times eight, plus 8: a 16-pixel line gives 136 pixels.
  suggestion_ = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                               wxSize(box.GetWidth(), box.GetHeight() * 8 + 8), wxTE_MULTILINE);
  column->Add(suggestion_, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
  done_ = new wxStaticText(this, wxID_ANY, wxEmptyString);
  column->Add(done_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* copy = new wxButton(this, wxID_ANY, "&Copy");
  buttons->Add(copy, 0, wxRIGHT, 6);
  buttons->Add(new wxButton(this, wxID_CANCEL, "Close"));
  column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 10);
  SetSizerAndFit(column);
  copy->Bind(wxEVT_BUTTON, &CSuggestionsDHtmlDialog::OnCopy, this);
  suggestion_->SetFocus();
}

void CSuggestionsDHtmlDialog::OnCopy(wxCommandEvent&) {
  const std::string text = feedbackMessage(suggestion_->GetValue().utf8_string(), version_);
  // The locker keeps the clipboard open until OnCopy() returns. If opening failed, && stops before
  // the data object is made; otherwise the clipboard takes ownership of it, so it is not deleted
  // here.
  wxClipboardLocker locker;
  const bool copied = !!locker && wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
  done_->SetLabel(copied ? "Copied: paste it into the suggestions page's form." : "The clipboard could not be opened.");
}
