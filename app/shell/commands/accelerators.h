#pragma once
// The accelerator table in force: the frame in normal use (1001), while
// text is edited (1002), and the tables some view tools switch to (999,
// 1003). The window layer registers how a table is put in force.

enum AcceleratorTable : int {
  kAccelTemplate = 999,
  kAccelNormal = 1001,
  kAccelTextEditing = 1002,
  kAccelViewTool = 1003,
};

// Makes table `id` the one in force and returns the previous one; does
// nothing and returns 0 while there is no main window.
int setAccelerators(int id);
// The table in force (kAccelNormal at first).
int getAccelerators();
// How the window layer puts a table in force (null: not at all).
void setAcceleratorHook(void (*apply)(int id));
