/*
 * Turns each bar's visibility into a "1" or "0" entry of one profile section and back, so loading
 * and saving must use the same entry names.
 */
#include "shell/bar_state.h"

#include <string>

#include "shell/app_profile.h"

namespace {

constexpr const char* kSection = "Control Bar State2";

bool readShown(const AppProfile& profile, const char* bar, bool fallback) {
  const std::string value = profile.read(kSection, bar);
  // An entry that reads back empty takes the fallback; other text than "0" counts as shown.
  return value.empty() ? fallback : value != "0";
}

}  // namespace

BarState loadBarState(const AppProfile& profile) {
  BarState state;
  state.toolbar = readShown(profile, "Toolbar", true);
  state.drawing = readShown(profile, "Drawing", true);
  state.navigation = readShown(profile, "Status", true);
  // Set without reading the "Formatting" entry that saveBarState writes.
  state.format = false;
  return state;
}

void saveBarState(AppProfile& profile, const BarState& state) {
  profile.write(kSection, "Toolbar", state.toolbar ? "1" : "0");
  profile.write(kSection, "Drawing", state.drawing ? "1" : "0");
  profile.write(kSection, "Status", state.navigation ? "1" : "0");
  profile.write(kSection, "Formatting", state.format ? "1" : "0");
}
