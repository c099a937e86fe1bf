#pragma once
// The one place where the main window's commands get their handlers: the
// frame calls registerFrameCommands once its window, bars and page view
// exist, after registering its own (file, view, navigation, bookmark pane
// and bar commands). A command registered here replaces the frame's own.
#include "shell/frame_command_table.h"

class CMainFrame;

void registerFrameCommands(CMainFrame& frame, FrameCommandTable& table);
