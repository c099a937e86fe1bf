/*
 * Keeps the status bar's text; changes go through setStatusText, which stores the text and then
 * calls the window layer's hook if one is set. A drag readout is held apart, so that it can return
 * in place of the idle text after other messages.
 */
#include "shell/progress_callbacks.h"

#include "shell/string_table.h"

namespace {

std::string gStatusText;
std::string gDragReadout;
void (*gShowStatus)(const std::string&) = nullptr;
int (*gCancelled)() = nullptr;

}  // namespace

std::string composeStatusText(const std::string& current, int line, const std::string& text) {
  if (line == 0) return text;
  // Without a " :-" find gives npos and the whole text is kept; "Export :- page 1" with the
  // message "page 2" becomes "Export :- page 2".
  std::string prefix = current.substr(0, current.find(" :-"));
  return prefix + " :- " + text;
}

void setStatusText(const std::string& text) {
  gStatusText = text;
  if (gShowStatus) gShowStatus(gStatusText);
}

const std::string& getStatusText() { return gStatusText; }

void restoreStatusIdleText() { setStatusText(gDragReadout.empty() ? std::string(loadStringA(kStrIdle)) : gDragReadout); }

void setDragReadout(const std::string& text) {
  gDragReadout = text;
  setStatusText(text);
}

void endDragReadout() {
  if (gDragReadout.empty()) return;
  // Cleared first, or restoreStatusIdleText would show the readout again.
  gDragReadout.clear();
  restoreStatusIdleText();
}

void setStatusTextHook(void (*show)(const std::string& text)) { gShowStatus = show; }

int progressStatusBarBegin() {
  restoreStatusIdleText();
  return 0;
}

void progressStatusBarMessage(void* /*userData*/, int line, const char* text) {
  setStatusText(composeStatusText(gStatusText, line, text ? text : ""));
}

int progressMainWindowCancel(void* /*userData*/) { return gCancelled ? gCancelled() : 0; }

void setStatusBarCancelHook(int (*cancelled)()) { gCancelled = cancelled; }
