#pragma once
// The page-span base of the export dialogs: "Page Range" with "&All",
// "&Current Page" and "&Pages" From "&To:" (both from 1 to the page count).
// Typing a page number chooses "&Pages"; OK refuses a span outside the
// document with the number check's message and keeps the dialog open.
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>

class CPageSpanDialog : public wxDialog {
 public:
  CPageSpanDialog(wxWindow* parent, const wxString& title, int pageCount);

  // 0 all pages, 1 the current page, 2 From to To.
  int RangeChoice() const;
  int From() const { return from_->GetValue(); }
  int To() const { return to_->GetValue(); }

 protected:
  // The "Page Range" group, for the subclass to place.
  wxSizer* PageRange() const { return range_; }
  // True when the span chosen is one of the document's; else the user is told.
  bool CheckSpan();

 private:
  void OnEditChange();
  wxStaticBoxSizer* range_;
  wxRadioButton* choices_[3];
  wxSpinCtrl* from_;
  wxSpinCtrl* to_;
  int pageCount_;
};
