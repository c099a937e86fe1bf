#pragma once
// The page view's mouse modes, one row each: the tool the view makes when
// the mode is chosen, the mode's cursor, and whether the view can offer it.
// A new tool is its own file (a PageTool and its maker) and its mode's row.
#include <memory>
#include <span>

#include "view/tools/page_tool.h"

struct ToolModeRow {
  int mode;
  // Null while the mode has no tool in this program: it is not offered.
  std::unique_ptr<PageTool> (*make)(ToolContext& context);
  ToolCursor cursor;
  // Null: offered whenever it has a tool.
  bool (*offered)(const ToolViewHost& host);
};

// The row of `mode`, or null for a number that is no mode.
const ToolModeRow* findToolMode(int mode);
// Whether the view of `host` offers `mode`: its tool exists here.
bool isModeOffered(const ToolViewHost& host, int mode);
// The rows, in the order of the modes' numbers.
std::span<const ToolModeRow> toolModeRows();
