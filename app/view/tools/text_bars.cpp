// The text tool's format bar and ruler, and the switches of its overlays:
// the bars follow the caret through the view's frame, and the caret, the
// frames and the selection highlight are drawn on each paint while their
// switches say so.
#include "view/tools/text_tool.h"

void VantaTextObj::ShowFormatBar() {
  if (!caret_.line) return;
  Host().ShowFormatBars(true);
  EnableFormatBar();
}

void VantaTextObj::HideFormatBar() { Host().ShowFormatBars(false); }

void VantaTextObj::EnableFormatBar() {
  if (!ModifyAllowed()) return DisableFormatBar();
  Host().EnableFormatBars(true);
}

void VantaTextObj::DisableFormatBar() { Host().EnableFormatBars(false); }

void VantaTextObj::SyncFormatControls() {
  if (caret_.line) Host().SyncFormatControls();
}

bool VantaTextObj::SetDrawEnabled(bool on) {
  const bool before = drawEnabled_;
  drawEnabled_ = on;
  if (before != on) InvalidateStory();
  return before;
}

void VantaTextObj::ShowCaret() {
  if (caretShown_) return;
  caretShown_ = true;
  InvalidateCaret();
}

void VantaTextObj::HideCaret() {
  if (!caretShown_) return;
  InvalidateCaret();
  caretShown_ = false;
}

void VantaTextObj::DrawGalleyFrames() {
  if (framesHidden_ == FramesHidden::kNone) return;
  framesHidden_ = FramesHidden::kNone;
  InvalidateStory();
}

void VantaTextObj::HideGalleyFrames(bool all) {
  const FramesHidden hidden = all ? FramesHidden::kAll : FramesHidden::kIdle;
  if (framesHidden_ == hidden) return;
  framesHidden_ = hidden;
  InvalidateStory();
}
