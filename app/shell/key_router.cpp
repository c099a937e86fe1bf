#include "shell/key_router.h"

#include <initializer_list>

#include "shell/frame_slot.h"

namespace {

struct KeyBinding {
  const char* chord;
  int command;
};

// Keys that mean the same in every table.
constexpr KeyBinding kCommonKeys[] = {
    {"Ctrl+O", 57601}, {"Ctrl+S", 57603},      {"Ctrl+Shift+S", 57604}, {"Ctrl+P", 57607}, {"Ctrl+E", 1174},
    {"Ctrl+F4", 537},  {"Ctrl+D", 558},        {"Ctrl+Z", 57643},       {"Ctrl+Y", 57644},       {"Ctrl+Shift+Z", 57644}, {"Ctrl+X", 57635}, {"Ctrl+C", 57634},
    {"Ctrl+V", 57637}, {"Ctrl+F", 57636},      {"F3", 57640},           {"Ctrl+H", 478},   {"F7", 480},
    {"F9", 1194},      {"F10", 473},           {"F11", 474},            {"Ctrl+N", 1188},  {"Ctrl++", 1189},
    {"Ctrl+=", 1189},  {"Ctrl+-", 1190},       {"Ctrl+1", 1170},        {"Ctrl+0", 1171},  {"Ctrl+2", 1172},
    {"Alt+Left", 1179}, {"Alt+Right", 1180},
};

// The page's tools and object commands, in normal use.
constexpr KeyBinding kNormalKeys[] = {
    {"H", 1070},           {"Z", 1071},         {"C", 1072},         {"S", 1073},        {"A", 1074},
    {"B", 1075},           {"L", 1076},         {"I", 1077},         {"V", 1079},        {"R", 1080},
    {"T", 1081},           {"Shift+T", 1082},   {"Ctrl+L", 202},     {"Ctrl+Shift+L", 204}, {"Ctrl+M", 458},
    {"Ctrl+Shift+M", 459}, {"Ctrl+G", 452},     {"Ctrl+Shift+G", 453}, {"F12", 450},     {"Shift+F12", 451},
    {"Ctrl+R", 556},       {"Ctrl+Shift+R", 557}, {"Ctrl+I", 1199},  {"Ctrl+3", 520},    {"Ctrl+4", 521},
    {"Ctrl+5", 1200},      {"Ctrl+6", 1218},    {"Ctrl+7", 460},     {"Ctrl+8", 461},    {"Ctrl+Left", 1179},
    {"Ctrl+Right", 1180},
};

// Text editing: letters are typed, and the control keys format and move.
constexpr KeyBinding kTextEditKeys[] = {
    {"Ctrl+L", 991},          {"Ctrl+M", 992},           {"Ctrl+R", 994},          {"Ctrl+J", 995},
    {"F5", 1000},             {"F6", 1001},              {"Ctrl+U", 1004},         {"Ctrl+Alt+U", 548},
    {"Ctrl+Alt+S", 549},      {"Ctrl+Y", 527},           {"Ctrl+W", 528},          {"F8", 531},
    {"Ctrl+Left", 539},       {"Ctrl+Right", 540},       {"Ctrl+Home", 541},       {"Ctrl+End", 542},
    {"Ctrl+Shift+Left", 543}, {"Ctrl+Shift+Right", 545}, {"Ctrl+Shift+Home", 546}, {"Ctrl+Shift+End", 547},
};

constexpr int kTableIds[] = {kAccelTemplate, kAccelNormal, kAccelTextEdit, kAccelTool};

int lookUp(const KeyBinding* begin, const KeyBinding* end, const std::string& chord) {
  for (const KeyBinding* key = begin; key != end; ++key) {
    if (chord == key->chord) return key->command;
  }
  return 0;
}

template <std::size_t N>
int lookUp(const KeyBinding (&keys)[N], const std::string& chord) {
  return lookUp(keys, keys + N, chord);
}

int gTableInForce = kAccelNormal;

}  // namespace

int accelCommand(int tableId, const std::string& chord) {
  switch (tableId) {
    // While objects are selected the plain arrow keys reach the view's
    // tool: none of these tables has them, the view scrolls with them.
    case kAccelTemplate:
    case kAccelNormal:
    case kAccelTool:
      if (int command = lookUp(kNormalKeys, chord)) return command;
      return lookUp(kCommonKeys, chord);
    case kAccelTextEdit:
      if (int command = lookUp(kTextEditKeys, chord)) return command;
      return lookUp(kCommonKeys, chord);
    default:
      return 0;
  }
}

std::string menuShortcut(int command) {
  for (const KeyBinding& key : kCommonKeys) {
    if (key.command != command) continue;
    bool everywhere = true;
    for (int table : kTableIds) everywhere = everywhere && accelCommand(table, key.chord) == command;
    if (everywhere) return key.chord;
  }
  return {};
}

int setAccelerators(int tableId) {
  if (!mainFrame()) return 0;
  const int before = gTableInForce;
  gTableInForce = tableId;
  return before;
}

int routeKey(const std::string& chord) { return mainFrame() ? accelCommand(gTableInForce, chord) : 0; }
