/*
 * Keeps one constant table that ties a mode number to its tool's maker, its cursor and an optional
 * condition. PageViewTools looks a row up to make a tool or choose a cursor, and asks
 * isModeOffered before it switches modes. A row may exist without a maker, so finding a row does
 * not mean that the mode can be entered.
 */
#include "view/tools/tool_registry.h"

#include <algorithm>
#include <iterator>

#include "shell/commands/command_ids.h"
#include "view/tools/article_tool.h"
#include "view/tools/block_tool.h"
#include "view/tools/box_tools.h"
#include "view/tools/crop_tool.h"
#include "view/tools/drawing_modes.h"
#include "view/tools/hand_zoom_note_tools.h"
#include "view/tools/select_tool.h"
#include "view/tools/text_tool.h"

namespace {

// The modes without a tool keep their cursors for the tools to come. The
// fill/line colour mode has no page action, and nothing makes a place-page
// tool, VantaPlacePageObj (Place PDF works without a mouse tool,
// view/page_operations.h).
constexpr ToolModeRow kToolModes[] = {
    {cmd::kModeHand, makeHandTool, kCursorHandOpen, nullptr},
    {cmd::kModeZoom, makeZoomTool, kCursorArrow, nullptr},
    {cmd::kModeArticle, makeArticleTool, kCursorCross, nullptr},
    {cmd::kModeTableBox, makeTableBoxTool, kCursorCross, nullptr},
    {cmd::kModeLink, makeLinkTool, kCursorCross, nullptr},
    {cmd::kModeImageBox, makeImageBoxTool, kCursorCross, nullptr},
    {cmd::kModeCrop, makeCropTool, kCursorCrop, nullptr},
    {cmd::kModeConnect, makeBlockTool, kCursorConnect, nullptr},
    {cmd::kModeText, makeTextTool, kCursorText, nullptr},
    {cmd::kModeSelection, makeSelectTool, kCursorSelect, nullptr},
    {cmd::kModeRotate, makeRotateTool, kCursorRotate, nullptr},
    {cmd::kModeColour, nullptr, kCursorArrow, nullptr},
    {cmd::kModePencil, makeDrawingTool<cmd::kModePencil>, kCursorPencil, nullptr},
    {cmd::kModeRectangle, makeDrawingTool<cmd::kModeRectangle>, kCursorCross, nullptr},
    {cmd::kModeLines, makeDrawingTool<cmd::kModeLines>, kCursorCross, nullptr},
    {cmd::kModeCircles, makeDrawingTool<cmd::kModeCircles>, kCursorCross, nullptr},
    {cmd::kModePen, makePenTool, kCursorPen, nullptr},
    {cmd::kModePlacePage, nullptr, kCursorPlacePage, nullptr},
    {cmd::kModeNote, makeNoteTool, kCursorArrow, viewHasNotes},
};

}  // namespace

// The pointer leads into the static table, so it stays valid and the caller must not free it.
const ToolModeRow* findToolMode(int mode) {
  const auto row = std::ranges::find(kToolModes, mode, &ToolModeRow::mode);
  return row == std::end(kToolModes) ? nullptr : row;
}

// The checks run from left to right, so the host is asked only for a mode with a maker.
// kModeColour has a row but gives false, kModeHand gives true without a condition, and kModeNote
// depends on viewHasNotes.
bool isModeOffered(const ToolViewHost& host, int mode) {
  const ToolModeRow* row = findToolMode(mode);
  return row && row->make && (!row->offered || row->offered(host));
}

// PageViewTools::AvailableModes walks these rows to build its bit mask.
std::span<const ToolModeRow> toolModeRows() { return kToolModes; }
