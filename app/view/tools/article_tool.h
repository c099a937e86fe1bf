#pragma once
// The Article mode's tool over the view's article frame
// (view/tools/page_boxes.h). A drag beside the beads draws a new bead: the
// first starts a new thread titled "Untitled", later ones extend it until
// the article is finished (Escape or a double click, which ask for its
// entries in Article Properties, or leaving the mode). A drag on a bead
// moves it, one from a corner handle resizes it, a press on its "+"
// extends its thread again (new beads go right after it); while a thread
// is extended the beads of other threads do not take the pointer. Delete
// asks whether the bead or the whole article goes. The page's beads show
// with their numbers ("thread-bead") while the mode is chosen.
#include <memory>

#include "view/tools/page_tool.h"

std::unique_ptr<PageTool> makeArticleTool(ToolContext& context);
