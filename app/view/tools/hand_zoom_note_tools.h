#pragma once
// The Hand, Zoom and Sticky note modes' tools. The sticky notes of the page
// take the pointer first (presses in the Hand and Sticky note modes, where
// a press beside the notes makes a new one); beside them the Hand drags the
// page and the Zoom tool zooms about a click or to a frame dragged out
// (view/tools/zoom_tools.h), Control zooming out.
#include <memory>

#include "view/tools/page_tool.h"

std::unique_ptr<PageTool> makeHandTool(ToolContext& context);
std::unique_ptr<PageTool> makeZoomTool(ToolContext& context);
std::unique_ptr<PageTool> makeNoteTool(ToolContext& context);
// The Sticky note mode needs the view's notes.
bool viewHasNotes(const ToolViewHost& host);
