/*
 * Carries what the sticky note widgets ask for to the page view, the open document and the shell.
 * The view's model, document and page are looked up through view_ at every call, so nothing here
 * goes stale when another page is shown.
 */
#include "wx/view/view_note_host.h"

#include <wx/menu.h>

#include "core/base/error_status.h"
#include "doc/annotitems/annot_item_io.h"
#include "shell/app_context.h"
#include "shell/app_state.h"
#include "shell/window_position.h"
#include "wx/view/note_window.h"
#include "wx/view/sollex_view.h"

const PageViewModel& ViewNoteHost::Model() const { return view_->model_; }

FPDoc* ViewNoteHost::Document() const { return view_->doc_; }

// A note dragged toward an edge scrolls the window as a tool's drag does.
void ViewNoteHost::BeginDragCapture() { view_->toolHost_.BeginDragCapture(); }

void ViewNoteHost::EndDragCapture() { view_->toolHost_.EndDragCapture(); }

void ViewNoteHost::SetModified() {
  if (CSollexVantaDoc* doc = getDocInstance()) doc->SetModifiedFlag(true);
}

void ViewNoteHost::InvalidateClient(const ViewRect& rect) {
  // A ViewRect holds edges while wxRect takes a size: left 10 and right 50 give a width of 40.
  // False leaves the background unerased.
  view_->RefreshRect(wxRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top), false);
}

std::unique_ptr<NotePopup> ViewNoteHost::MakeNotePopup(NoteWidget* note) {
  return std::make_unique<CNoteWnd>(view_, note, &view_->model_);
}

int ViewNoteHost::DeleteNoteAnnot(AnnotItem* item) {
  FPPage* page = view_->page_.Get();
  if (!page || !item) return trvSetError(kErrInvalidArgument, "No page holds the note");
  // A nonzero status is returned at once, and the popup call is then not made.
  if (int rc = deleteAnnotFromPage(page, item)) return rc;
  return trvAnnotDeletePopup(page, item);
}

int ViewNoteHost::ChooseNoteCommand(bool shown, ViewPoint client) {
  wxMenu menu;
  if (shown) {
    menu.Append(kNoteMenuClose, "Close Note");
  } else {
    menu.Append(kNoteMenuOpen, "Open Note");
  }
  menu.Append(kNoteMenuDelete, "Delete");
  menu.AppendSeparator();
  menu.Append(kNoteMenuProperties, "Properties...");
  const int chosen = view_->GetPopupMenuSelectionFromUser(menu, static_cast<int>(client.x), static_cast<int>(client.y));
  // A menu closed without a choice gives wxID_NONE, which becomes kNoteMenuNone.
  return chosen == wxID_NONE ? kNoteMenuNone : chosen;
}

std::string ViewNoteHost::UserName() const { return getUserName(); }

void ViewNoteHost::AskUserName() { askUserName(); }

std::string ViewNoteHost::IconsFolder() const {
  const AppContext* context = getAppContext();
  return context ? joinPath(context->folders.program, "icons") : std::string();
}

// The view's page number is one higher than the page passed here: 0 goes on as 1.
void ViewNoteHost::ShowNotePage(int page) { view_->GoToPage(page + 1); }
