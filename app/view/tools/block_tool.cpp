/*
 * Links text blocks into a story and lets the picked story be shown, split, joined or taken apart.
 * The pick is a single line pointer, picked_, from which forEachBlock reaches the whole story.
 * Press sets it, DrawBlocks reads it at each paint, and the commands go through Change, which
 * wraps their edit in an undo group. Since an undo step may replace the lines, HoldCaret trades
 * the pointer for a character's address and FindHeldCaret finds the story again from it.
 */
#include "view/tools/block_tool.h"

#include <algorithm>
#include <string>
#include <utility>

#include "analysis/layout/layout_page.h"
#include "core/base/error_status.h"
#include "core/geometry/quad_space.h"
#include "doc/page/page.h"
#include "edit/layout/galleys.h"
#include "edit/layout/lines.h"
#include "edit/undo/selection_undo.h"
#include "edit/undo/undo.h"
#include "export/begin/begin_edit.h"
#include "shell/commands/command_ids.h"
#include "shell/message_boxes.h"
#include "view/tools/text_frame_tracker.h"

namespace {

constexpr PageRGB kLabelRed = {255, 0, 0};
constexpr PageRGB kInvertPen = {0, 0, 0};

// The galley of each run of the story's lines in story order.
template <typename Visit>
void forEachBlock(TLine* line, Visit visit) {
  const TextGalley* last = nullptr;
  int number = 0;
  // A line without a galley does not end a run: galleys A, A, none, A, B are visited as A with 1
  // and B with 2.
  for (TLine* l = line ? fpTLFirstLine(line) : nullptr; l; l = l->next) {
    if (!l->galley || l->galley == last) continue;
    last = l->galley;
    visit(l->galley, ++number);
  }
}

// The first character of the story from `line` on: the block's own
// unless the block is empty.
const VisObj* firstCharFrom(const TLine* line) {
  for (; line; line = line->next)
    if (line->count > 0) return line->nodes[0];
  return nullptr;
}

void showEngineFailure(const char* text) {
  // The message has to come first, as it shows the engine's error that is cleared next.
  showAppMessage(text, nullptr, false, true);
  trvClearError();
}

}  // namespace

bool VantaBlockObj::Press(int, ViewPoint point) {
  FPPage* page = Host().CurrentPage();
  TRVPage* layout = Host().CurrentLayoutPage();
  FPSelect* select = Host().GetDocumentSelect();
  if (!page || !layout || !select) return false;
  FPPoint p = toolPagePoint(Host(), point);
  lastClick_ = p;
  if (layout->quadSpace) quadSpacePointToPage(layout->quadSpace, &p);
  if (trvPageBeginTextEdit(layout) != 0) {
    showEngineFailure("Error starting edit");
    return true;
  }
  TLine* hit = fpPageFindTextLineAtPoint(page, p.x, p.y);
  if (!hit) return false;
  // A block of the picked story leaves it and becomes the pick.
  const bool ofStory = picked_ && fpTLStoryHasGalley(picked_, hit->galley);
  fpSelectUndoBeginLevel(select, "Link Text", kBlockUndoValue);
  // The story is recorded before the link call changes it; on a first click there is none to
  // record.
  if (picked_) fpTLRecordSelectionRange(picked_, 0, picked_, 0);
  TLine* linked = fpTLStoryLinkGalleyAt(picked_, page, p.x, p.y);
  fpSelectUndoEnd(select);
  // Null counts as a failure only for a block from outside the story. ofStory must be read before
  // the link call, which changes what belongs to the story.
  if (!linked && !ofStory) {
    showEngineFailure("Error linking text blocks");
    return true;
  }
  // This is still the pick from before the click: a first click picks a story without marking the
  // document.
  if (picked_) Host().SetModified();
  picked_ = ofStory ? fpTLGalleyFirstLine(hit->galley) : linked;
  EraseBlocks();
  return true;
}

bool VantaBlockObj::KeyDown(ToolKey key) {
  if (key != ToolKey::Delete || !picked_) return false;
  Reset();
  return true;
}

void VantaBlockObj::Reset() {
  if (picked_) EraseBlocks();
  picked_ = nullptr;
}

// The first character of the picked story's first block on the page shown.
const VisObj* VantaBlockObj::StoryChar() const {
  FPPage* page = Host().CurrentPage();
  const VisObj* found = nullptr;
  forEachBlock(picked_, [&](TextGalley* galley, int) {
    TLine* first = fpTLGalleyFirstLine(galley);
    // The walk has no early stop, so the test of found keeps the first hit.
    if (!found && first && first->page == page) found = firstCharFrom(first);
  });
  return found;
}

void VantaBlockObj::HoldCaret() {
  held_ = StoryChar();
  picked_ = nullptr;
}

void VantaBlockObj::FindHeldCaret() {
  // Taken and cleared together, so a held address serves one lookup; if no galley is found,
  // nothing is picked.
  const VisObj* held = std::exchange(held_, nullptr);
  TextGalley* galley = fpPageFindGalleyOfNode(Host().CurrentPage(), held);
  if (!galley) return;
  picked_ = fpTLGalleyFirstLine(galley);
  EraseBlocks();
}

void VantaBlockObj::DrawBlocks(PaintTarget target, std::vector<FrameLabel>* labels) const {
  FPPage* page = Host().CurrentPage();
  if (!picked_ || !page || !target.picture) return;
  const PageViewModel& model = Host().Model();
  forEachBlock(picked_, [&](TextGalley* galley, int number) {
    TLine* first = fpTLGalleyFirstLine(galley);
    if (!first || first->page != page) return;
    const FPRect box = fpTLGetCharPageBox(galley);
    const ViewRect v = model.ScrollRectToView(model.PageRectToScroll(box, false));
    // Edges are put in order first, so that the 2 pixels widen the frame on each side even if the
    // conversion swapped them.
    const ViewRect r = {std::min(v.left, v.right) - 2, std::min(v.top, v.bottom) - 2, std::max(v.left, v.right) + 2,
                        std::max(v.top, v.bottom) + 2};
    drawXorRectOnView(target, r, kInvertPen);
    if (!labels) return;
    const std::string text = std::to_string(number);
    int width = 0, height = 0;
    Host().MeasureLabel(text, &width, &height);
    // The label sits a fifth of the way down: top 100, bottom 200 and a label 16 high give 100 +
    // 20 + 8 = 128.
    labels->push_back({text, (r.left + r.right) / 2, r.top + (r.bottom - r.top) / 5 + height / 2, LabelPlace::Centre,
                       kLabelRed});
  });
  // Keeps an error left by the lookups above from turning up in a later failure message.
  trvClearError();
}

template <typename Edit>
void VantaBlockObj::Change(const char* label, const char* failure, Edit edit) {
  FPSelect* select = Host().GetDocumentSelect();
  if (!picked_ || !select) return;
  fpSelectUndoBeginLevel(select, label, kBlockUndoValue);
  const int rc = edit(picked_);
  fpSelectUndoEnd(select);
  if (rc) showEngineFailure(failure);
  Host().SetModified();
  EraseBlocks();
}

void VantaBlockObj::SplitTextBlocks() {
  Change("Split Text Blocks", "Cannot split text blocks", fpTLStorySplitGalleys);
}

void VantaBlockObj::JoinTextBlocks() {
  Change("Join Text Blocks", "Cannot join text blocks", fpTLStoryJoinGalleys);
}

void VantaBlockObj::SelectNone() {
  // Change expects a result code, so the lambda returns 0 and the failure text is not shown. The
  // pick is dropped only afterwards because Change works on it.
  Change("Select None", "", [](TLine* line) {
    fpTLStoryUnlinkGalleys(line);
    return 0;
  });
  picked_ = nullptr;
}

bool VantaBlockObj::RunCommand(int id) {
  if (!picked_) return false;
  switch (id) {
    case cmd::kSplitBlocks:
      // The order matters: the split needs the linked story, SelectNone then unlinks its blocks,
      // and the mode changes last because leaving it drops the pick. The split and the unlinking
      // each open their own undo group.
      SplitTextBlocks();
      SelectNone();
      Host().SetModeAndTool(cmd::kModeText);
      return true;
    case cmd::kJoinBlocks: JoinTextBlocks(); return true;
    case cmd::kSelectNone: SelectNone(); return true;
    default: return false;
  }
}

std::unique_ptr<PageTool> makeBlockTool(ToolContext& context) { return std::make_unique<VantaBlockObj>(&context); }
