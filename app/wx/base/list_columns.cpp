#include "wx/base/list_columns.h"

#include <algorithm>

#include <wx/settings.h>

namespace {

// Room beside a cell's text: the list's own margins on either side, and
// as much again to spare.
constexpr int kCellMargin = 16;
// What the list itself keeps clear beside a cell's text.
constexpr int kDrawnMargin = 8;

int textWidth(const wxListCtrl* list, const wxString& text) { return list->GetTextExtent(text).x + kCellMargin; }

}  // namespace

void fitListColumns(wxListCtrl* list) {
  int total = 0;
  for (int column = 0; column < list->GetColumnCount(); ++column) {
    wxListItem heading;
    heading.SetMask(wxLIST_MASK_TEXT);
    list->GetColumn(column, heading);
    int width = std::max(list->GetColumnWidth(column), textWidth(list, heading.GetText()));
    for (long row = 0; row < list->GetItemCount(); ++row)
      width = std::max(width, textWidth(list, list->GetItemText(row, column)));
    list->SetColumnWidth(column, width);
    total += width;
  }
  // The list's frame and a vertical scroll bar beside the columns.
  const int frame = list->GetSize().x - list->GetClientSize().x + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X);
  list->SetMinSize(wxSize(std::max(list->GetMinSize().x, total + frame), list->GetMinSize().y));
}

bool listCellShownWhole(const wxListCtrl* list, long row, int column) {
  return list->GetTextExtent(list->GetItemText(row, column)).x + kDrawnMargin <= list->GetColumnWidth(column);
}
