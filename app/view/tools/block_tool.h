#pragma once
// The Connect Text Blocks mode's tool: the first click on a text block
// (galley) picks its story; each further click links the clicked block
// after the story's last block, so that text flows from one into the next,
// or takes a block of the story out of it again. The picked story's
// blocks on the page shown are drawn inverted with their places in the
// story. Split Text Blocks, Join Text Blocks and Select None work on the
// picked story. Each change is one undo step.
#include <memory>

#include "view/tools/page_tool.h"

struct TLine;
struct VisObj;

// Undo value of the tool's groups.
constexpr int32_t kBlockUndoValue = 7;

class VantaBlockObj final : public PageTool {
 public:
  explicit VantaBlockObj(ToolContext* context) : context_(context) {}

  bool IsPicked() const { return picked_ != nullptr; }
  // A line of the picked story, null when nothing is picked.
  TLine* Picked() const { return picked_; }

  bool Press(int flags, ViewPoint point) override;
  bool Drag(int, ViewPoint, bool) override { return false; }
  bool Release(int, ViewPoint, bool) override { return false; }
  // Delete drops the pick.
  bool KeyDown(ToolKey key) override;
  void DrawFrames(PaintTarget target, std::vector<FrameLabel>* labels) const override { DrawBlocks(target, labels); }
  // The mode is left: the pick goes.
  void Cancel() override { Reset(); }
  // An undo may have replaced the story's lines.
  void ForgetCaret() override { picked_ = nullptr; }
  // Around an undo or redo step the pick is held as the first character of
  // the picked story on the page shown; after the step the story holding
  // that character is picked: the story the step was made on.
  void HoldCaret() override;
  void FindHeldCaret() override;
  // Split Text Blocks, Join Text Blocks and Select None while a block is picked.
  bool RunCommand(int id) override;
  TLine* PickedBlock() const override { return picked_; }

  // The picked story's blocks on the page shown, inverted, each with its
  // place in the story (counted over all its pages) in white on red.
  void DrawBlocks(PaintTarget target, std::vector<FrameLabel>* labels) const;
  // The blocks are drawn on every paint: erasing them repaints the view.
  void EraseBlocks() { Host().InvalidateAll(); }
  void Reset();
  // Splits the story's blocks at their paragraphs; then each block becomes
  // a story of its own and the Text mode is chosen.
  void SplitTextBlocks();
  // Joins the story's consecutive blocks that stand one below the other.
  void JoinTextBlocks();
  // Takes every block out of the picked story and drops the pick.
  void SelectNone();

 private:
  ToolViewHost& Host() const { return context_->Host(); }
  const VisObj* StoryChar() const;
  // Runs `edit` on the picked story inside the undo group `label`; a
  // failure shows `failure` with the engine's error.
  template <typename Edit>
  void Change(const char* label, const char* failure, Edit edit);

  ToolContext* context_;
  TLine* picked_ = nullptr;
  // The held pick's character, compared by address only.
  const VisObj* held_ = nullptr;
  FPPoint lastClick_{};
};

std::unique_ptr<PageTool> makeBlockTool(ToolContext& context);
