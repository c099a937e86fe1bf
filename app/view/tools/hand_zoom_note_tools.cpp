/*
 * Routes pointer events to the page's sticky notes first and hands what they leave to the gesture
 * of the mode. NoteFirstTool does the routing and calls PressBeside, MoveBeside and ReleaseBeside,
 * which HandPageTool and ZoomPageTool override and the Sticky note mode leaves empty. The notes
 * are fetched from the host at each event and may be null, in which case everything goes to the
 * gesture.
 */
#include "view/tools/hand_zoom_note_tools.h"

#include "shell/commands/command_ids.h"
#include "shell/frame_slot.h"
#include "view/tools/note_widgets.h"
#include "view/tools/zoom_tools.h"

namespace {

// The notes see every move and release of these modes; what they do not
// take goes to the mode's own gesture.
class NoteFirstTool : public PageTool {
 public:
  // takesPresses says whether presses, double clicks and Delete are offered to the notes; moves
  // are offered in any case.
  NoteFirstTool(ToolContext* context, int mode, bool takesPresses)
      : context_(context), mode_(mode), takesPresses_(takesPresses) {}
  bool Press(int flags, ViewPoint point) override {
    NoteWidgetList* notes = Notes();
    // The gesture gets the press when the mode keeps presses from the notes, when there are no
    // notes, or when the notes refuse it.
    if (!takesPresses_ || !notes || !notes->OnButtonDown(mode_, point)) PressBeside(flags, point);
    return true;
  }
  bool Drag(int flags, ViewPoint point, bool) override { return Move(flags, point, true); }
  bool Hover(int flags, ViewPoint point) override { return Move(flags, point, false); }
  // A note's drag is ended by the view's tools before the release comes here.
  bool Release(int flags, ViewPoint point, bool wasDown) override {
    // A release without a press of this tool ends no gesture, but is still reported as taken.
    if (wasDown) ReleaseBeside(flags, point);
    return true;
  }
  bool DoubleClick(int, ViewPoint point) override {
    NoteWidgetList* notes = Notes();
    if (takesPresses_ && notes) notes->OnDoubleClick(mode_, point);
    return takesPresses_;
  }
  // Delete is taken only when a note went; otherwise it goes on to the menus.
  bool KeyDown(ToolKey key) override {
    NoteWidgetList* notes = Notes();
    // The key is tested before DeleteSelected, which has an effect, so no other key can delete a
    // note. The Sticky note mode is passed even from the Hand mode.
    return takesPresses_ && notes && key == ToolKey::Delete && notes->DeleteSelected(cmd::kModeNote);
  }

 protected:
  virtual void PressBeside(int, ViewPoint) {}
  virtual void MoveBeside(int, ViewPoint, bool) {}
  virtual void ReleaseBeside(int, ViewPoint) {}
  ToolViewHost& Host() const { return context_->Host(); }

 private:
  NoteWidgetList* Notes() const { return context_->Host().NoteWidgets(); }
  bool Move(int flags, ViewPoint point, bool buttonDown) {
    NoteWidgetList* notes = Notes();
    if (notes && notes->OnMouseMove(mode_, point)) {
      // When the notes took the move, only their arrow is set here; for any other note cursor the
      // pointer is left as it is.
      if (notes->HoverCursor() == kNoteCursorArrow) Host().SetPointerCursor(kCursorArrow);
    } else {
      MoveBeside(flags, point, buttonDown);
    }
    return true;
  }

  ToolContext* context_;
  int mode_;
  bool takesPresses_;
};

// The page follows the pointer (client coordinates), an open hand that
// closes while it holds the page.
class HandPageTool final : public NoteFirstTool {
 public:
  explicit HandPageTool(ToolContext* context) : NoteFirstTool(context, cmd::kModeHand, true) {}

 private:
  void PressBeside(int, ViewPoint point) override {
    // Client coordinates are used because scroll coordinates shift under a still pointer as the
    // page moves, which would feed the drag back into itself.
    hand_.Start(Host().Model().ScrollToClient(point));
    Host().SetPointerCursor(hand_.Cursor());
  }
  void MoveBeside(int, ViewPoint point, bool) override {
    Follow(point);
    Host().SetPointerCursor(hand_.Cursor());
  }
  void ReleaseBeside(int, ViewPoint point) override {
    // Covers the last stretch up to the release point, and must come before Finish lets the page
    // go.
    Follow(point);
    hand_.Finish();
    Host().SetPointerCursor(hand_.Cursor());
  }
  void Follow(ViewPoint point) {
    // The view is refreshed only when the hand is down and Track reports a change, so plain
    // hovering costs no redraw.
    if (hand_.IsDown() && hand_.Track(Host().ViewModel(), Host().Model().ScrollToClient(point))) Host().ViewChanged();
  }

  HandTool hand_;
};

class ZoomPageTool final : public NoteFirstTool {
 public:
  // False keeps presses from the notes, so a click on a note zooms like one beside it.
  explicit ZoomPageTool(ToolContext* context) : NoteFirstTool(context, cmd::kModeZoom, false) {}
  void Draw(GuideCanvas& canvas) const override { zoom_.Redraw(Host().Model(), canvas); }

 private:
  static bool control(int flags) { return (flags & kToolControlFlag) != 0; }
  // Control is read afresh at the press, at each move and at the release; the release's state is
  // the one Finish gets.
  void PressBeside(int flags, ViewPoint point) override { zoom_.Start(point, control(flags)); }
  // The cursor tells whether a click would zoom.
  void MoveBeside(int flags, ViewPoint point, bool buttonDown) override {
    Host().SetPointerCursor(zoomCursor(Host().Model().GetZoom(), control(flags)));
    if (buttonDown) zoom_.Track(Host().Model(), point);
  }
  void ReleaseBeside(int flags, ViewPoint point) override {
    if (!Host().CurrentPage()) return;
    // The order matters: the frame is brought to the release point, Finish then changes the view
    // model, and only after that are the view and the zoom controls refreshed from it.
    zoom_.Track(Host().Model(), point);
    zoom_.Finish(Host().ViewModel(), point, control(flags));
    Host().ViewChanged();
    updateZoomDisplay();
    checkZoomButton(kFitExplicit);
  }

  ZoomTool zoom_;
};

}  // namespace

std::unique_ptr<PageTool> makeHandTool(ToolContext& context) { return std::make_unique<HandPageTool>(&context); }

std::unique_ptr<PageTool> makeZoomTool(ToolContext& context) { return std::make_unique<ZoomPageTool>(&context); }

std::unique_ptr<PageTool> makeNoteTool(ToolContext& context) {
  return std::make_unique<NoteFirstTool>(&context, cmd::kModeNote, true);
}

bool viewHasNotes(const ToolViewHost& host) { return host.NoteWidgets() != nullptr; }
