#pragma once
// The shared tool-tip handler: every button of a tool bar whose command
// has a tip in the tool-tip table (shell/tool_tips.h) shows it.
class wxToolBar;

void giveToolTips(wxToolBar* bar);
