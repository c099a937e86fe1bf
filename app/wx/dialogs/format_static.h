#pragma once
// CFormatStatic: a static text that paints its label in the face, height,
// colour, style and alignment its owner sets (shell/format_sample.h),
// wrapped at word boundaries on the button face's colour; "&" shows as it
// is. The Find & Replace window's format and range summaries use it.
#include <string>

#include <wx/control.h>

#include "shell/format_sample.h"

class CFormatStatic : public wxControl {
 public:
  CFormatStatic(wxWindow* parent, int id, const wxString& text, const wxSize& size = wxDefaultSize);
  // Stores the format; the owner's next SetLabel repaints with it.
  void SetFormat(const std::string& face, int size, uint32_t colour, int flags);
  void SetLabel(const wxString& text) override;
  const FormatSample& Format() const { return format_; }

 protected:
  wxSize DoGetBestSize() const override;

 private:
  void OnPaint(wxPaintEvent& event);
  wxFont SampleFont() const;
  FormatSample format_;
};
