#pragma once
// "Document Properties": what is known of the open document, with its
// Title, Subject, Author and Keywords to edit (not while it is encrypted).
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "core/objects/document_record.h"

class CDocPropsDialog : public wxDialog {
 public:
  CDocPropsDialog(wxWindow* parent, FPDoc* doc, bool untitled);
  ~CDocPropsDialog() override;
  // Writes the four entries when one was edited; false keeps the dialog open.
  bool TransferDataFromWindow() override;
  // Whether OK wrote the entries (the document is then modified).
  bool Changed() const { return changed_; }

 private:
  wxTextCtrl* AddEdit(wxWindow* parent, const std::string& text, bool editable);

  FPDoc* doc_;
  wxTextCtrl* title_;
  wxTextCtrl* subject_;
  wxTextCtrl* author_;
  wxTextCtrl* keywords_;
  bool edited_ = false;
  bool changed_ = false;
};
