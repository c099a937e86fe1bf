#pragma once
// The Table box (3), Link (4) and Image box (5) modes' tool over the view's
// link/box frame (view/tools/page_boxes.h). A drag beside the boxes draws
// a new frame: a table or image box is made at once, a link once Link
// Properties says what it does; a drag on a box of the mode's kind moves
// it, one from a corner handle resizes it. A double click edits a link in
// Link Properties, or gives a box the page scope; Delete removes the box
// marked. While the tool is chosen the boxes of its kinds are shown.
// The Article mode's tool is view/tools/article_tool.h.
#include <memory>

#include "view/tools/page_tool.h"

// The sizing arrow of corner handle `handle` (1 and 3 north-west, 2 and 4
// north-east), the standard arrow for none.
ToolCursor handleCursor(int handle);

std::unique_ptr<PageTool> makeTableBoxTool(ToolContext& context);
std::unique_ptr<PageTool> makeLinkTool(ToolContext& context);
std::unique_ptr<PageTool> makeImageBoxTool(ToolContext& context);
