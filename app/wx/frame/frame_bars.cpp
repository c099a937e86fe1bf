/*
 * Builds the main and drawing tool bars from their tool tables, passing each row through addRow. A
 * button's window id comes from windowIdForCommand, so its later picture change must go through
 * the same mapping. Both bars get their tools first, then the tool tips and Realize.
 */
#include "wx/frame/frame_bars.h"

#include "shell/commands/command_ids.h"
#include "shell/commands/command_rows.h"
#include "shell/tool_tables.h"
#include "wx/base/tool_tip_text.h"
#include "wx/frame/tool_art.h"

namespace {

constexpr int kMainBarId = wxID_ANY;  // window ids stay below 32767
constexpr int kDrawingBarId = 1240;

// A button: its artwork (the colour button's shows the colours) and its
// prompt for the status bar (its tool tip comes with the others,
// giveToolTips).
void addRow(CToolBar* bar, const ToolRow& row) {
  if (row.style == kToolSeparator) {
    bar->AddSeparator();
    return;
  }
  // The six -1 values ask for a button with neither fill nor line colour, which stands until
  // MakeColourBitmap supplies real ones.
  const wxBitmapBundle art = row.command == cmd::kObjectAttributes ? colourButtonArt(-1, -1, -1, -1, -1, -1)
                                                                   : toolArt(row.command);
  // Only kToolPush makes a plain button; the other styles that get here become check buttons,
  // which can be toggled to show the tool in use.
  bar->AddTool(windowIdForCommand(row.command), wxString(), art, wxBitmapBundle(),
               row.style == kToolPush ? wxITEM_NORMAL : wxITEM_CHECK, wxString(),
               wxString::FromUTF8(commandPrompt(row.command)));
}

}  // namespace

CMainToolBar::CMainToolBar(wxWindow* parent)
    : CToolBar(parent, kMainBarId, wxDefaultPosition, wxDefaultSize, wxTB_FLAT | wxTB_HORIZONTAL) {
  SetToolBitmapSize(wxSize(kToolArtSize, kToolArtSize));
  for (const ToolRow& row : kMainToolTable) addRow(this, row);
  giveToolTips(this);
  Realize();
  SetName("Toolbar");
}

void CMainToolBar::MakeColourBitmap(int fillRed, int fillGreen, int fillBlue, int lineRed, int lineGreen,
                                    int lineBlue) {
  ReplaceButtonImage(colourButtonArt(fillRed, fillGreen, fillBlue, lineRed, lineGreen, lineBlue));
}

void CMainToolBar::ReplaceButtonImage(const wxBitmapBundle& bitmap) {
  SetToolNormalBitmap(windowIdForCommand(cmd::kObjectAttributes), bitmap);
  Refresh(false);
}

CToolBar* createDrawingToolBar(wxWindow* parent) {
  auto* bar = new CToolBar(parent, kDrawingBarId, wxDefaultPosition, wxDefaultSize, wxTB_FLAT | wxTB_HORIZONTAL);
  bar->SetToolBitmapSize(wxSize(kToolArtSize, kToolArtSize));
  // The walk stops at the row whose command is 0, so that row must stay last.
  for (const ToolRow* row = kDrawingToolTable; row->command != 0; ++row) addRow(bar, *row);
  giveToolTips(bar);
  bar->SetName("Drawing");
  bar->Realize();
  return bar;
}
