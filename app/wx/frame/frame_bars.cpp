#include "wx/frame/frame_bars.h"

#include <wx/artprov.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "shell/tool_tables.h"

namespace {

constexpr int kImageWidth = 16;
constexpr int kImageHeight = 15;
constexpr int kMainBarId = wxID_ANY;  // window ids stay below 32767
constexpr int kDrawingBarId = 1240;
constexpr int kFormatBarId = 102;
constexpr int kRulerId = 1215;

// A button image: the stock one for the file commands, else the last
// character of the key named in the tool tip's brackets, or the tip's first.
wxBitmap toolImage(const ToolRow& row) {
  switch (row.command) {
    case 57601: return wxArtProvider::GetBitmap(wxART_FILE_OPEN, wxART_TOOLBAR, wxSize(kImageWidth, kImageHeight));
    case 57603: return wxArtProvider::GetBitmap(wxART_FILE_SAVE, wxART_TOOLBAR, wxSize(kImageWidth, kImageHeight));
    case 57607: return wxArtProvider::GetBitmap(wxART_PRINT, wxART_TOOLBAR, wxSize(kImageWidth, kImageHeight));
    default: break;
  }
  const wxString tip = wxString::FromUTF8(row.tip);
  const int close = tip.Find(')');
  const wxString letter = close > 0 ? tip.Mid(close - 1, 1) : tip.Left(1);
  wxBitmap image(kImageWidth, kImageHeight);
  wxMemoryDC dc(image);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  dc.SetFont(wxFont(wxFontInfo(8).Bold()));
  const wxSize extent = dc.GetTextExtent(letter);
  dc.DrawText(letter, (kImageWidth - extent.x) / 2, (kImageHeight - extent.y) / 2);
  dc.SelectObject(wxNullBitmap);
  return image;
}

void addRow(CToolBar* bar, const ToolRow& row) {
  if (row.style == kToolSeparator) {
    bar->AddSeparator();
    return;
  }
  const wxString tip = wxString::FromUTF8(row.tip);
  bar->AddTool(windowIdForCommand(row.command), tip, toolImage(row), tip, row.style == kToolCheckGroup ? wxITEM_CHECK : wxITEM_NORMAL);
}

void paintHalf(wxMemoryDC& dc, int top, int height, int red, int green, int blue) {
  const bool none = red < 0 || green < 0 || blue < 0;
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(none ? *wxWHITE_BRUSH : wxBrush(wxColour(red, green, blue)));
  dc.DrawRectangle(1, top, kImageWidth - 2, height);
  if (!none) return;
  dc.SetPen(*wxRED_PEN);
  dc.DrawLine(1, top + height - 1, kImageWidth - 1, top);
}

}  // namespace

CMainToolBar::CMainToolBar(wxWindow* parent)
    : CToolBar(parent, kMainBarId, wxDefaultPosition, wxDefaultSize, wxTB_FLAT | wxTB_HORIZONTAL) {
  SetToolBitmapSize(wxSize(kImageWidth, kImageHeight));
  // The separator before the colour button and the Article and Image Box
  // buttons are left out; their keys still choose those tools.
  for (int i = 0; i + 1 < kMainToolCount; ++i) {
    const ToolRow& row = kMainToolTable[i];
    if (row.command == kCmdArticleTool || row.command == kCmdImageBoxTool) continue;
    addRow(this, row);
  }
  AddTool(kCmdColourButton, "Fill/Line Colour", wxBitmap(kImageWidth, kImageHeight), "Fill/Line Colour");
  Realize();
  MakeColourBitmap(-1, -1, -1, -1, -1, -1);
  SetName("Toolbar");
}

void CMainToolBar::MakeColourBitmap(int fillRed, int fillGreen, int fillBlue, int lineRed, int lineGreen,
                                    int lineBlue) {
  wxBitmap image(kImageWidth, kImageHeight);
  wxMemoryDC dc(image);
  dc.SetBackground(*wxLIGHT_GREY_BRUSH);
  dc.Clear();
  paintHalf(dc, 0, kImageHeight / 2, fillRed, fillGreen, fillBlue);
  paintHalf(dc, kImageHeight / 2, kImageHeight - kImageHeight / 2, lineRed, lineGreen, lineBlue);
  dc.SelectObject(wxNullBitmap);
  SetToolNormalBitmap(kCmdColourButton, image);
}

CToolBar* createDrawingToolBar(wxWindow* parent) {
  auto* bar = new CToolBar(parent, kDrawingBarId, wxDefaultPosition, wxDefaultSize, wxTB_FLAT | wxTB_HORIZONTAL);
  bar->SetToolBitmapSize(wxSize(kImageWidth, kImageHeight));
  for (const ToolRow* row = kDrawingToolTable; row->command != 0; ++row) addRow(bar, *row);
  bar->SetName("Drawing");
  bar->Realize();
  return bar;
}

CFormatBar::CFormatBar(wxWindow* parent) : wxPanel(parent, kFormatBarId) {
  SetName("Formatting");
  Hide();
}

CRulerBar::CRulerBar(wxWindow* parent) : wxPanel(parent, kRulerId, wxDefaultPosition, wxSize(-1, 20)) { Hide(); }
