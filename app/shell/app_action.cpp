/*
 * Turns the /action= text into an AppAction by searching one table, and tells which actions open
 * the window. A text without a row, such as "Export" with a capital, ends as NoJob.
 */
#include "shell/app_action.h"

namespace {

struct ActionName {
  const char* text;
  AppAction action;
};

constexpr ActionName kActions[] = {
    {"", AppAction::Show},          {"manual", AppAction::ShowMoved}, {"export", AppAction::Export},
    {"threads", AppAction::Threads}, {"image", AppAction::Image},      {"table", AppAction::Table},
    {"about", AppAction::About},
};

}  // namespace

AppAction classifyAction(const std::string& action) {
  for (const ActionName& entry : kActions) {
    if (action == entry.text) return entry.action;
  }
  return AppAction::NoJob;
}

bool actionShowsWindow(AppAction action) { return action == AppAction::Show || action == AppAction::ShowMoved; }
