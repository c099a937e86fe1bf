#include "shell/key_router.h"

#include "shell/commands/command_rows.h"
#include "shell/frame_slot.h"

namespace {

constexpr int kTableIds[] = {kAccelTemplate, kAccelNormal, kAccelTextEdit, kAccelTool};

// The command whose `keys` field of the rows (CommandRow::keys and the
// others) holds `chord`; 0 for none.
int commandWithChord(const char* CommandRow::*keys, const std::string& chord) {
  for (const CommandRow& row : commandRows()) {
    bool found = false;
    forEachChord(row.*keys, [&](const std::string& each) { found = found || each == chord; });
    if (found) return row.id;
  }
  return 0;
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
      if (int command = commandWithChord(&CommandRow::pageKeys, chord)) return command;
      return commandWithChord(&CommandRow::keys, chord);
    case kAccelTextEdit:
      if (int command = commandWithChord(&CommandRow::textKeys, chord)) return command;
      return commandWithChord(&CommandRow::keys, chord);
    default:
      return 0;
  }
}

int viewKeyCommand(const std::string& chord) { return commandWithChord(&CommandRow::viewKeys, chord); }

std::string menuShortcut(int command) {
  const CommandRow* row = findCommandRow(command);
  std::string shown;
  forEachChord(row ? row->keys : nullptr, [&](const std::string& chord) {
    bool everywhere = true;
    for (int table : kTableIds) everywhere = everywhere && accelCommand(table, chord) == command;
    if (shown.empty() && everywhere) shown = chord;
  });
  return shown;
}

int setAccelerators(int tableId) {
  if (!mainFrame()) return 0;
  const int before = gTableInForce;
  gTableInForce = tableId;
  return before;
}

int routeKey(const std::string& chord) { return mainFrame() ? accelCommand(gTableInForce, chord) : 0; }
