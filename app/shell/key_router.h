#pragma once
// The accelerator table in force: 1001 in normal use, 1002 while text is
// edited, 1003 and 999 for the page view's tools.

constexpr int kAccelTemplate = 999;
constexpr int kAccelNormal = 1001;
constexpr int kAccelTextEdit = 1002;
constexpr int kAccelTool = 1003;

// The table in force is the main frame's: this does nothing (0) without it.
// Makes table `tableId` the one in force, returns the one before.
int setAccelerators(int tableId);
