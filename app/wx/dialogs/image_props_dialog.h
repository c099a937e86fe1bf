#pragma once
// Image Properties: a two-column list (property, value) of a selected
// image's attributes, with grid lines; no row stays selected.
#include <vector>

#include <wx/dialog.h>
#include <wx/listctrl.h>

#include "shell/image_properties.h"

class CImagePropsDialog : public wxDialog {
 public:
  CImagePropsDialog(wxWindow* parent, const std::vector<ImagePropertyRow>& rows);
  ~CImagePropsDialog() override;

 private:
  void OnInitDialog(const std::vector<ImagePropertyRow>& rows);
  void OnItemChanged(wxListEvent& event);
  wxListCtrl* list_;
};
