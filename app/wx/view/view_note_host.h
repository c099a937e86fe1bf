/*
 * Implements the note widgets' host interface by forwarding to one view. The view is held by a
 * plain pointer that is neither owned nor tested for null, so it must outlive this object.
 */
#pragma once
// The page view as its sticky notes see it.
#include "view/tools/note_widgets.h"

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
  void ShowNotePage(int page) override;

 private:
  CSollexVantaView* view_;
};
