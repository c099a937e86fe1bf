#include "shell/tool_tables.h"

namespace {

struct ToolMode {
  int command, mode;
};

// The main tool table's rows that carry a mouse mode, in table order.
constexpr ToolMode kMainTools[] = {
    {1070, 0}, {1071, 1}, {1072, 6}, {1073, 19}, {1074, 2}, {1075, 3},
    {1076, 4}, {1077, 5}, {1079, 9}, {1080, 10}, {1081, 8}, {1082, 7},
};

// The drawing tool table: Pencil, Rectangle, Lines, Circles, Pen.
constexpr ToolMode kDrawingTools[] = {{1228, 13}, {1229, 14}, {1230, 15}, {1231, 16}, {1232, 17}};

template <int N>
int modeIn(const ToolMode (&table)[N], int command) {
  for (const ToolMode& row : table)
    if (row.command == command) return row.mode;
  return -1;
}

}  // namespace

int toolModeForCommand(int command) { return modeIn(kMainTools, command); }
int drawingToolMode(int command) { return modeIn(kDrawingTools, command); }
