/*
 * Fills the frame's command table with its view's page commands.
 */
#include "shell/wx/frame_commands.h"

#include "shell/wx/main_frame.h"
#include "view/wx/page_menu.h"

void registerFrameCommands(CMainFrame& frame, FrameCommandTable& table) {
  bindPageCommands(table, frame.GetView());
}
