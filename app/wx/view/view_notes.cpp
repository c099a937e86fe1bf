// The page view's sticky notes: the note widgets of the page shown, made
// and saved with the page, their menu on the right button and their drag
// frames. The Hand and Sticky note modes' tools hand them the presses,
// moves, releases, double clicks and Delete first
// (view/tools/hand_zoom_note_tools.h).
#include "doc/page/page_record.h"
#include "shell/commands/command_ids.h"
#include "shell/frame_slot.h"
#include "shell/message_boxes.h"
#include "wx/view/sollex_view.h"
#include "wx/view/view_events.h"

void CSollexVantaView::BindNoteTools() {
  Bind(wxEVT_RIGHT_DOWN, &CSollexVantaView::OnRButtonDown, this);
}

void CSollexVantaView::CreateNoteWidgets() {
  if (SaveNoteWidgets()) showAppMessage("The note could not be kept", nullptr, false, true);
  FPPage* page = page_.Get();
  AnnotListPtr notes = readPageNotes(page, noteHost_.IconsFolder());
  noteWidgets_.CreateNoteWidgets(notes.release(), page ? page->index : -1, doc_ ? doc_->pageCount : 0);
}

int CSollexVantaView::SaveNoteWidgets() { return noteWidgets_.SaveAll(); }

void CSollexVantaView::ClearNoteWidgets() { noteWidgets_.Clear(); }

void CSollexVantaView::DrawToolFrames(const PaintTarget& target) {
  PictureGuideCanvas canvas(target.picture, target.x - model_.ScrollX(), target.y - model_.ScrollY());
  WidgetCanvas frames = {nullptr, &canvas};
  noteWidgets_.DrawAll(frames);
}
