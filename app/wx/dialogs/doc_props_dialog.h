#pragma once
// "Document Properties": what is known of the open document, with its
// Title, Subject, Author and Keywords to edit (not while it is encrypted),
// its change log behind the Details beside Modified and the Document
// Security dialog behind those beside Security.
#include <vector>

#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/commands/doc_properties.h"
#include "shell/prompt.h"

class CDocPropsDialog : public wxDialog {
 public:
  // The entries start as `entries` (edited already when it says so).
  CDocPropsDialog(wxWindow* parent, const DocumentProperties& shown, const std::vector<ChangeLogRow>& log,
                  SecurityDetails security, const DocumentInfoEntries& entries);
  ~CDocPropsDialog() override;
  // The four entries as typed.
  DocumentInfoEntries GetEntries() const;

 private:
  wxTextCtrl* AddEdit(wxWindow* parent, const std::string& text, bool editable);
  // A label and its "Details..." button, which runs `details`.
  wxSizer* WithDetails(wxStaticText* label, void (CDocPropsDialog::*details)());
  void ShowChangeLog();
  void ShowSecurity();

  std::vector<ChangeLogRow> log_;
  SecurityDetails security_;
  DocumentProperties shown_;
  wxStaticText* securityText_ = nullptr;
  wxTextCtrl* title_;
  wxTextCtrl* subject_;
  wxTextCtrl* author_;
  wxTextCtrl* keywords_;
  bool edited_ = false;
};
