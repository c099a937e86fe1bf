#pragma once
// "Go to Page": a page number of the document (digits only), shown with
// "of" and the page count. OK refuses a number outside the document with
// the framework's range message (shell/page_range_rules.h checkGoToPage)
// and stays open.
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

class CGoToPageDialog : public wxDialog {
 public:
  // `page` (from 1) is the page shown first.
  CGoToPageDialog(wxWindow* parent, int pageCount, int page);
  ~CGoToPageDialog() override;
  int GetPage() const { return page_; }

 private:
  // The page number into the field, or (with `save`) out of it: false,
  // with the message shown, when it is no page of the document.
  bool DoDataExchange(bool save);
  void OnInitDialog();
  void OnOk(wxCommandEvent& event);

  int pageCount_;
  int page_;
  wxTextCtrl* pageEdit_;
  wxStaticText* countText_;
};
