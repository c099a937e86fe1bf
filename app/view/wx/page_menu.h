#pragma once
// The Document menu's page commands (view/page_commands.h) in the main
// window's command table, run on the page view; disabled while no document
// is open.
#include "shell/frame_command_table.h"

class CSollexVantaView;

void bindPageCommands(FrameCommandTable& table, CSollexVantaView* view);
