#pragma once
// The Place PDF dialog: which page of another PDF file goes onto the
// current page. OK keeps the dialog open until the page typed is one of
// the file's. It keeps its place under "PlacePageDialog".
#include <string>

#include <wx/dialog.h>
#include <wx/textctrl.h>

class CPlacePageDialog : public wxDialog {
 public:
  CPlacePageDialog(wxWindow* parent, const std::string& path, int pageCount);
  ~CPlacePageDialog() override;
  // The page chosen, from 0.
  int GetPage() const { return page_; }

 private:
  void OnOk(wxCommandEvent& event);

  wxTextCtrl* page_edit_;
  int pageCount_;
  int page_ = 0;
};
