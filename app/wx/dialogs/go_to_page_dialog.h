#pragma once
// "Go to Page": a page number of the document, shown with "of" and the
// page count.
#include <wx/dialog.h>
#include <wx/spinctrl.h>

class CGoToPageDialog : public wxDialog {
 public:
  // `page` (from 1) is the page shown first.
  CGoToPageDialog(wxWindow* parent, int pageCount, int page);
  ~CGoToPageDialog() override;
  int GetPage() const { return page_->GetValue(); }

 private:
  wxSpinCtrl* page_;
};
