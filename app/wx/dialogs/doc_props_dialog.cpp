/*
 * Lists a document's properties in a two-column grid, with four text edits among the fixed texts.
 * The dialog keeps its own copies of the properties and the change log, and the two Details
 * buttons open further dialogs from them. Security may alter the copied properties, after which
 * the label and the edits are brought into line. GetEntries reads the edits directly, together
 * with a flag telling whether any was changed, so it needs the dialog to exist still.
 */
#include "wx/dialogs/doc_props_dialog.h"

#include <utility>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "wx/base/window_place.h"
#include "wx/dialogs/change_log_dialog.h"

namespace {

// Adds two cells, so each call fills one grid line. The value expands into the second column, the
// one that grows.
void addLabel(wxWindow* parent, wxFlexGridSizer* grid, const char* name, wxWindow* value) {
  grid->Add(new wxStaticText(parent, wxID_ANY, name), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(value, 1, wxEXPAND);
}

wxWindow* shownText(wxWindow* parent, const std::string& text) {
  return new wxStaticText(parent, wxID_ANY, wxString::FromUTF8(text));
}

// An edit's text as the Info entries take it (UTF-8); empty for an empty edit.
std::string GetDialogString(const wxTextCtrl* edit) { return edit->GetValue().utf8_string(); }

}  // namespace

// Any later text change sets the flag, and nothing here clears it: typing a word and deleting it
// again still counts as edited.
wxTextCtrl* CDocPropsDialog::AddEdit(wxWindow* parent, const std::string& text, bool editable) {
  auto* edit = new wxTextCtrl(parent, wxID_ANY, wxString::FromUTF8(text), wxDefaultPosition, wxSize(320, -1));
  edit->Enable(editable);
  edit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { edited_ = true; });
  return edit;
}

CDocPropsDialog::CDocPropsDialog(wxWindow* parent, const DocumentProperties& p, const std::vector<ChangeLogRow>& log,
                                 SecurityDetails security, const DocumentInfoEntries& entries)
    : wxDialog(parent, wxID_ANY, "Document Properties"), log_(log), security_(std::move(security)), shown_(p) {
  auto* grid = new wxFlexGridSizer(2, 4, 8);
  grid->AddGrowableCol(1);
  addLabel(this, grid, "File:", shownText(this, p.fileName));
  addLabel(this, grid, "File size:", shownText(this, p.fileSize));
  // The assignment inside the call keeps the edit for ShowSecurity and GetEntries.
  addLabel(this, grid, "Title:", title_ = AddEdit(this, entries.title, p.Editable()));
  addLabel(this, grid, "Subject:", subject_ = AddEdit(this, entries.subject, p.Editable()));
  addLabel(this, grid, "Author:", author_ = AddEdit(this, entries.author, p.Editable()));
  addLabel(this, grid, "Keywords:", keywords_ = AddEdit(this, entries.keywords, p.Editable()));
  addLabel(this, grid, "Creator:", shownText(this, p.creator));
  addLabel(this, grid, "Producer:", shownText(this, p.producer));
  addLabel(this, grid, "Created:", shownText(this, p.created));
  grid->Add(new wxStaticText(this, wxID_ANY, "Modified:"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(WithDetails(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(p.modified)),
                        &CDocPropsDialog::ShowChangeLog),
            1, wxEXPAND);
  // Kept as a member, unlike the other fixed texts, because ShowSecurity changes it.
  securityText_ = new wxStaticText(this, wxID_ANY, wxString::FromUTF8(p.security));
  grid->Add(new wxStaticText(this, wxID_ANY, "Security:"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(WithDetails(securityText_, &CDocPropsDialog::ShowSecurity), 1, wxEXPAND);
  addLabel(this, grid, "PDF Version:", shownText(this, p.version));
  addLabel(this, grid, "Linearised:", shownText(this, p.linearised));
  addLabel(this, grid, "Page Count:", shownText(this, p.pageCount));
  addLabel(this, grid, "Tagged:", shownText(this, p.tagged));
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(grid, 1, wxEXPAND | wxALL, 12);
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(column);
  // Set after the edits are built, so the incoming flag decides the start, not any text event
  // during building. Entries that arrive as edited stay so even if nothing is typed.
  edited_ = entries.edited;
  // The first field to type in, as the dialog's first control.
  if (p.Editable()) title_->SetFocus();
  restoreWindowPosition("DocPropsDialog", this);
}

// The member pointer lets one helper serve both buttons. The label takes the spare width, which
// keeps the buttons at the right edge.
wxSizer* CDocPropsDialog::WithDetails(wxStaticText* label, void (CDocPropsDialog::*details)()) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(label, 1, wxALIGN_CENTER_VERTICAL);
  auto* button = new wxButton(this, wxID_ANY, "Details...");
  button->Bind(wxEVT_BUTTON, [this, details](wxCommandEvent&) { (this->*details)(); });
  row->Add(button);
  return row;
}

// ShowModal returns only when the log is closed, so the temporary dialog lives long enough.
void CDocPropsDialog::ShowChangeLog() { CChangeLogDialog(this, log_).ShowModal(); }

// On OK the security shown and whether the entries may be edited follow.
void CDocPropsDialog::ShowSecurity() {
  // An empty callback is never called, and a false result leaves the window as it is. The callback
  // gets the dialog's own copy to change, so opening Security again starts from the last state.
  if (!security_ || !security_(&shown_)) return;
  securityText_->SetLabel(wxString::FromUTF8(shown_.security));
  // Disabling an edit does not clear it; text typed before is still returned by GetEntries.
  for (wxTextCtrl* edit : {title_, subject_, author_, keywords_}) edit->Enable(shown_.Editable());
  // The new security text may need a different width from the old one.
  Layout();
}

CDocPropsDialog::~CDocPropsDialog() { saveWindowPosition("DocPropsDialog", this); }

// The order of the values must match the order of the members in DocumentInfoEntries, since they
// are filled by position.
DocumentInfoEntries CDocPropsDialog::GetEntries() const {
  return {GetDialogString(title_), GetDialogString(subject_), GetDialogString(author_), GetDialogString(keywords_),
          edited_};
}
