#pragma once
// "Insert Document" (the pages of a PDF file) or "Insert New Page" (a blank
// page): after or before the first page, the last page, or the page typed
// (digits only, with the page count beside it). OK refuses a page outside
// the document and stays open (shell/page_range_rules.h).
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "shell/prompt.h"

class CInsertPagesDialog : public wxDialog {
 public:
  CInsertPagesDialog(wxWindow* parent, const InsertPagesQuestion& question);
  ~CInsertPagesDialog() override;
  InsertPagesAnswer GetAnswer() const;

 private:
  wxSizer* MakePlaces();
  void OnOk(wxCommandEvent& event);

  InsertPagesQuestion question_;
  wxChoice* side_ = nullptr;
  wxRadioButton* places_[3] = {};  // First, Last, Page
  wxTextCtrl* page_ = nullptr;
};
