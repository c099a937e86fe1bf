/*
 * Walks the bar by position, turning each tool's window id back into its command id, because the
 * tips are looked up by command.
 */
#include "wx/base/tool_tip_text.h"

#include <wx/toolbar.h>

#include "shell/commands/command_rows.h"
#include "wx/base/framework_names.h"

void giveToolTips(wxToolBar* bar) {
  for (std::size_t i = 0; i < bar->GetToolsCount(); ++i) {
    const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
    if (const char* tip = tool ? toolTipText(commandForWindowId(tool->GetId())) : nullptr)
      bar->SetToolShortHelp(tool->GetId(), wxString::FromUTF8(tip));
  }
}
