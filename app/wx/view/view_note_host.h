#pragma once
// The page view as its sticky notes see it.
#include "view/tools/note_widgets.h"
#include "view/tools/view_tools.h"

class CSollexVantaView;

class ViewNoteHost : public NoteWidgetHost {
 public:
  explicit ViewNoteHost(CSollexVantaView* view) : view_(view) {}
  const PageViewModel& Model() const override;
  FPDoc* Document() const override;
  void BeginDragCapture() override;
  void EndDragCapture() override;
  void SetModified() override;
  void InvalidateClient(const ViewRect& rect) override;
  std::unique_ptr<NotePopup> MakeNotePopup(NoteWidget* note) override;
  int DeleteNoteAnnot(AnnotItem* item) override;
  int ChooseNoteCommand(bool shown, ViewPoint client) override;
  std::string UserName() const override;
  void AskUserName() override;
  std::string IconsFolder() const override;

 private:
  CSollexVantaView* view_;
};

// The Hand, Zoom and Sticky note modes of the view's tool dispatch: the
// note widgets take their messages first; a drag elsewhere moves the page
// (Hand) or zooms (Zoom).
class ViewNoteZoom : public NoteZoomTools {
 public:
  explicit ViewNoteZoom(CSollexVantaView* view) : view_(view) {}
  bool Serves(int mode) const override;
  void ButtonDown(int mode, int flags, ViewPoint scroll) override;
  void MouseMove(int mode, int flags, ViewPoint scroll, bool buttonDown) override;
  void ButtonUp(int mode, int flags, ViewPoint scroll) override;
  void DoubleClick(int mode, ViewPoint scroll) override;
  bool KeyDown(int mode, ToolKey key) override;

 private:
  CSollexVantaView* view_;
};
