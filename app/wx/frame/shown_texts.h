#pragma once
// What a dialog says, written out for the window tests: a screenshot shows
// a text but cannot read it. With FOLVO_TEST set in the environment, each
// dialog, as it is shown, writes to standard error one line per text it
// shows: "[TITLE] text: LABEL" for each shown static text, and
// "[TITLE] row: CELL | CELL ..." for each row of a report list, a cell
// that its column is too narrow to show whole followed by " (cut)".
// Without FOLVO_TEST nothing is installed.
#include <memory>
#include <string>

class wxEventFilter;

// With FOLVO_TEST set, writes "[TITLE] KIND: TEXT" the same way: what the
// main window does that a screenshot cannot tell (the command a key ran,
// the status line's text).
void writeShownText(const char* title, const std::string& kind, const std::string& text);

class ShownTexts {
 public:
  ShownTexts();
  ~ShownTexts();
  ShownTexts(const ShownTexts&) = delete;
  ShownTexts& operator=(const ShownTexts&) = delete;

 private:
  std::unique_ptr<wxEventFilter> filter_;
};
