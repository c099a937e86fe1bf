/*
 * Draws a label in a font, colour and alignment of the owner's choice, wrapping it to the
 * control's width. SetFormat just stores the format, and SetLabel triggers the repaint; OnPaint
 * then builds the font anew, splits the label into lines and draws them downwards.
 */
#include "wx/dialogs/format_static.h"

#include <vector>

#include <wx/dcclient.h>
#include <wx/settings.h>

namespace {

// The label's words set in lines no wider than `width` (a word wider than
// that stands alone on its line).
std::vector<wxString> wrappedLines(wxDC& dc, const wxString& text, int width) {
  std::vector<wxString> lines;
  // The 0 turns off wxSplit's escape character, so backslashes in the label survive.
  for (const wxString& paragraph : wxSplit(text, '\n', 0)) {
    wxString line;
    for (const wxString& word : wxSplit(paragraph, ' ', 0)) {
      const wxString longer = line.empty() ? word : line + " " + word;
      // With a width of 100, words 60, 50 and 30 wide and spaces of 5: 60+5+50 is 115, so the
      // second word starts a new line, where 50+5+30, or 85, fits.
      if (!line.empty() && dc.GetTextExtent(longer).x > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = longer;
      }
    }
    // Runs for an empty paragraph too, which keeps blank lines.
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

CFormatStatic::CFormatStatic(wxWindow* parent, int id, const wxString& text, const wxSize& size)
    : wxControl(parent, id, wxDefaultPosition, size, wxBORDER_NONE) {
  // wxWidgets then leaves the background alone, so OnPaint must fill the whole client area.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  wxControl::SetLabel(text);
  Bind(wxEVT_PAINT, &CFormatStatic::OnPaint, this);
}

void CFormatStatic::SetFormat(const std::string& face, int size, uint32_t colour, int flags) {
  format_.SetFormat(face, size, colour, flags);
}

void CFormatStatic::SetLabel(const wxString& text) {
  wxControl::SetLabel(text);
  Refresh();
}

wxFont CFormatStatic::SampleFont() const {
  // The size is in pixels; a width of 0 lets the font choose its own.
  wxFontInfo info(wxSize(0, format_.size));
  info.FaceName(wxString::FromUTF8(format_.face))
      .Bold(format_.bold)
      .Italic(format_.italic)
      .Underlined(format_.underline)
      .Strikethrough(format_.strikeOut)
      .AntiAliased(format_.antialiased);
  return wxFont(info);
}

wxSize CFormatStatic::DoGetBestSize() const {
  wxClientDC dc(const_cast<CFormatStatic*>(this));
  dc.SetFont(SampleFont());
  const wxSize text = dc.GetTextExtent(GetLabel().empty() ? wxString("Ag") : GetLabel());
  // Measured unwrapped: text 400 by 16 asks for 260 by 16.
  return {std::min(text.x, 260), text.y};
}

void CFormatStatic::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  const wxSize client = GetClientSize();
  dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.DrawRectangle(0, 0, client.x, client.y);
  const wxFont font = SampleFont();
  if (!font.IsOk()) return;
  dc.SetFont(font);
  const uint32_t c = format_.colour;
  // Red is the low byte: 0x0000FF gives pure red, 0xFF0000 pure blue.
  dc.SetTextForeground(wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  int y = 0;
  for (const wxString& line : wrappedLines(dc, GetLabel(), client.x)) {
    if (y >= client.y) break;
    const wxSize extent = dc.GetTextExtent(line);
    const int x = format_.align == SampleAlign::Centred ? (client.x - extent.x) / 2
                  : format_.align == SampleAlign::Right  ? client.x - extent.x
                                                         : 0;
    dc.DrawText(line, x, y);
    // A line measured as zero high still moves y down, by the format's size.
    y += extent.y ? extent.y : format_.size;
  }
}
