/*
 * Computes window positions for start-up without touching a window. The launching side passes its
 * own corner unshifted, and the 50 pixels are added here on showing: /wleft=200 and /wtop=100 lead
 * to 250, 150.
 */
#include "shell/app_start.h"

std::optional<WindowOrigin> shownWindowOrigin(AppAction action, const AppCommandLineInfo& info,
                                              WindowOrigin current) {
  if (action == AppAction::ShowMoved) return WindowOrigin{current.x + 50, current.y + 50};
  if (action == AppAction::Show && info.windowPositionGiven) {
    return WindowOrigin{info.windowLeft + 50, info.windowTop + 50};
  }
  return std::nullopt;
}

std::vector<std::string> newInstanceArguments(const std::string& program, const std::string& path,
                                              WindowOrigin origin) {
  return {program, path, "/wtop=" + std::to_string(origin.y), "/wleft=" + std::to_string(origin.x)};
}
