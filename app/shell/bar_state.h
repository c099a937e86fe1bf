#pragma once
// Which of the main window's bars show, kept across runs in the profile
// section "Control Bar State2". The format bar and the ruler always start
// hidden whatever was stored: the page view shows them while text is edited.
class AppProfile;

struct BarState {
  bool toolbar = true;     // "Toolbar"
  bool drawing = true;     // "Drawing"
  bool navigation = true;  // "Status"
  bool format = false;     // "Formatting"
};

BarState loadBarState(const AppProfile& profile);
void saveBarState(AppProfile& profile, const BarState& state);
