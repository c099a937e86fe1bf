/*
 * Writes the texts of each dialog to stderr as it is shown, provided FOLVO_TEST is set and not
 * empty. An application-wide event filter catches the show event, then a recursive walk prints the
 * static texts and report-list rows that are visible. Other code can add lines of its own through
 * writeShownText under the same condition.
 */
#include "wx/frame/shown_texts.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

#include "wx/base/list_columns.h"

namespace {

// Shown as far as the dialog goes: the dialog itself is being shown.
bool shownWithin(const wxWindow* window, const wxWindow* dialog) {
  for (; window && window != dialog; window = window->GetParent()) {
    if (!window->IsShown()) return false;
  }
  return true;
}

void writeLine(const wxString& title, const char* kind, const wxString& text) {
  wxString flat = text;
  // Keeps each text on one output line.
  flat.Replace("\n", " ");
  std::fprintf(stderr, "[%s] %s: %s\n", title.utf8_str().data(), kind, flat.utf8_str().data());
}

void writeRows(const wxString& title, const wxListCtrl* list) {
  for (long row = 0; row < list->GetItemCount(); ++row) {
    wxString cells;
    for (int column = 0; column < list->GetColumnCount(); ++column) {
      if (column > 0) cells += " | ";
      cells += list->GetItemText(row, column);
      // A row with cells A and B, the second too wide for its column, reads "A | B (cut)".
      if (!listCellShownWhole(list, row, column)) cells += " (cut)";
    }
    writeLine(title, "row", cells);
  }
}

void writeTexts(const wxString& title, const wxWindow* dialog, const wxWindow* window) {
  for (const wxWindow* child : window->GetChildren()) {
    if (!shownWithin(child, dialog)) continue;
    if (const auto* text = dynamic_cast<const wxStaticText*>(child)) {
      writeLine(title, "text", wxControl::RemoveMnemonics(text->GetLabel()));
    } else if (const auto* list = dynamic_cast<const wxListCtrl*>(child); list && list->InReportView()) {
      writeRows(title, list);
    }
    // A dialog nested in this one is not entered; it is written at its own show event.
    if (!dynamic_cast<const wxDialog*>(child)) writeTexts(title, dialog, child);
  }
}

bool testing() {
  const char* wanted = std::getenv("FOLVO_TEST");
  return wanted && *wanted;
}

class ShowFilter : public wxEventFilter {
 public:
  int FilterEvent(wxEvent& event) override {
    // The same event type is sent on hiding, so the flag is tested too. Event_Skip lets normal
    // handling go on in every case.
    if (event.GetEventType() != wxEVT_SHOW || !static_cast<wxShowEvent&>(event).IsShown()) return Event_Skip;
    if (auto* dialog = dynamic_cast<wxDialog*>(event.GetEventObject())) {
      writeTexts(dialog->GetTitle(), dialog, dialog);
      std::fflush(stderr);
    }
    return Event_Skip;
  }
};

}  // namespace

void writeShownText(const char* title, const std::string& kind, const std::string& text) {
  if (!testing()) return;
  writeLine(title, kind.c_str(), wxString::FromUTF8(text));
  std::fflush(stderr);
}

ShownTexts::ShownTexts() {
  if (!testing()) return;
  filter_ = std::make_unique<ShowFilter>();
  wxEvtHandler::AddFilter(filter_.get());
}

ShownTexts::~ShownTexts() {
  // wxWidgets keeps only a plain pointer to the filter, so it must be removed before filter_ frees
  // it.
  if (filter_) wxEvtHandler::RemoveFilter(filter_.get());
}
