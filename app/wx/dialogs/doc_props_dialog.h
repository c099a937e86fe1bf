#pragma once
// "Document Properties": what is known of the open document, with its
// Title, Subject, Author and Keywords to edit (not while it is encrypted)
// and its change log behind Details.
#include <vector>

#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "shell/commands/doc_properties.h"

class CDocPropsDialog : public wxDialog {
 public:
  // The entries start as `entries` (edited already when it says so).
  CDocPropsDialog(wxWindow* parent, const DocumentProperties& shown, const std::vector<ChangeLogRow>& log,
                  const DocumentInfoEntries& entries);
  ~CDocPropsDialog() override;
  // The four entries as typed.
  DocumentInfoEntries GetEntries() const;

 private:
  wxTextCtrl* AddEdit(wxWindow* parent, const std::string& text, bool editable);

  std::vector<ChangeLogRow> log_;
  wxTextCtrl* title_;
  wxTextCtrl* subject_;
  wxTextCtrl* author_;
  wxTextCtrl* keywords_;
  bool edited_ = false;
};
