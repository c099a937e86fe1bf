#pragma once
// The shared tool-tip handler: every button of a tool bar whose command
// has a tip (shell/commands/command_rows.h) shows it.
class wxToolBar;

void giveToolTips(wxToolBar* bar);
