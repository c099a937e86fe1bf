#pragma once
// The Document menu of the page commands (view/page_commands.h), bound to
// the page view; its items are disabled while no document is open.
#include <wx/frame.h>
#include <wx/menu.h>

class CSollexVantaView;

void appendPageMenu(wxFrame* frame, wxMenuBar* bar, CSollexVantaView* view);
