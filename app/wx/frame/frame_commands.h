#pragma once
// The one place where the main window's commands get their handlers: one
// for each command row (shell/commands/command_rows.h), and the snapshot of
// the state their rules read. The frame calls registerFrameCommands once its
// window, bars and page view exist.
#include "shell/frame_command_table.h"

class CMainFrame;

void registerFrameCommands(CMainFrame& frame, FrameCommandTable& table);
