#pragma once
// The navigation bar along the bottom of the main window: first, previous,
// next and last page, the page counter, the zoom box, Back and Forward, the
// page size and the status window that shows every status text.
#include <functional>
#include <string>

#include <wx/artprov.h>
#include <wx/combobox.h>
#include <wx/stattext.h>

#include "wx/base/framework_names.h"

class CNavigationBar : public CDialogBar {
 public:
  // `run` runs a command of the bar's buttons and zoom box.
  CNavigationBar(wxWindow* parent, std::function<void(int command)> run);

  // The page counter and page size (navigation_texts.h).
  void ShowPage(const std::string& counter, const std::string& size);
  // Shows the zoom: its preset selected when it is one, else in percent.
  void SetZoom(float zoom);
  // The zoom chosen from the list or typed (Enter); false when the box
  // holds no zoom.
  bool GetZoom(float* zoom) const;
  bool SetStatusText(const std::string& text);
  std::string GetStatusText() const;

 private:
  void AddButton(int id, const wxArtID& art, const char* tip);
  wxStaticText* AddText(int id, const char* tip, int width, long style);

  std::function<void(int)> run_;
  wxStaticText* counter_ = nullptr;
  wxComboBox* zoom_ = nullptr;
  wxStaticText* size_ = nullptr;
  wxStaticText* status_ = nullptr;
};
