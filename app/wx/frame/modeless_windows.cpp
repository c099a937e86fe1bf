/*
 * Joins the main frame to its two modeless dialogs. Find & Replace works through a host object
 * that answers its questions from the view and the document and moves the dialog off a match. Link
 * Properties works in two steps: opening it stores the link, its page and its rectangle, and
 * closing it uses them to replace or make the link. Both dialogs are made on first request with
 * the frame as parent, and deleted here.
 */
#include "wx/frame/modeless_windows.h"

#include <utility>

#include "core/base/error_status.h"
#include "core/security/security_settings.h"
#include "shell/commands/command_ids.h"
#include "shell/commands/command_snapshot.h"
#include "shell/commands/command_state.h"
#include "shell/found_text_host.h"
#include "shell/frame_slot.h"
#include "shell/link_edit.h"
#include "shell/message_boxes.h"
#include "shell/sollex_doc.h"
#include "view/tools/text_tool.h"
#include "wx/base/window_place.h"
#include "wx/dialogs/find_rep_dialog.h"
#include "wx/dialogs/link_dialog.h"
#include "wx/frame/main_frame.h"
#include "wx/view/sollex_view.h"

// The find window's view of the frame: the document's layout, the page
// view's page and its find mark, and the find window's status line.
class ModelessWindows::FindHostOfFrame : public FoundTextHost {
 public:
  // Both pointers are read once, so the frame must have its view and document before it makes
  // ModelessWindows.
  explicit FindHostOfFrame(CMainFrame& frame) : view_(frame.GetView()), doc_(frame.GetDocument()) {}
  TRVDoc* GetLayoutDoc() override { return doc_->GetFPDoc() ? doc_->GetTRVDoc() : nullptr; }
  int GetPageNumber() const override { return view_->GetPageNumber(); }
  // The find window steps aside from the text found.
  // The mark shows only text the Text tool did not take as its selection.
  void ShowMatch(int page, const FPRect& box) override {
    // The exchange spends the flag: a selection taken by SelectFoundText suppresses one mark. With
    // it set, page 3 passes -1; the next call for page 3, without a new selection, passes 3.
    view_->SetFindMark(std::exchange(selected_, false) ? -1 : page, box);
    // This tests the page given, not the -1 above, so the window also steps aside from text taken
    // as a selection.
    if (!window || !window->IsShown() || page < 0) return;
    const wxRect shown = window->GetScreenRect();
    const WindowPlace place = placeBeside({shown.x, shown.y, shown.width, shown.height},
                                          toScreenRect(view_->PageRectOnScreen(box)), toScreenRect(workArea(window)));
    if (place.x != shown.x || place.y != shown.y) window->Move(place.x, place.y);
  }
  bool SelectFoundText(TLSelect* found) override { return selected_ = view_->BeginEditInGalley(found); }
  bool TextMovedSinceFind() const override { return view_->GetTools().MovedSinceFind(); }
  bool TextSearchStart(TLine** line, int32_t* index) const override { return view_->GetTools().TextSearchStart(line, index); }
  void EditPickedBlock() override {
    // In any other mode the user's tool stays as it is.
    if (!view_->GetTools().IsConnectingTextBlocks()) return;
    view_->SetMouseMode(cmd::kModeText);
    selectToolForMode(cmd::kModeText);
  }
  TLSelect* TextSelection() const override {
    // The cast gives null for any tool but the text tool, which counts as no selection.
    const auto* tool = dynamic_cast<const VantaTextObj*>(view_->GetTools().GetModeTool());
    return tool && tool->HasTextSelection() ? tool->SelectionOrCaretWord() : nullptr;
  }
  void SetModified() override {
    doc_->SetModifiedFlag(true);
    view_->Refresh(false);
  }
  void SetStatus(const std::string& text) override {
    if (window) window->SetStatus(text);
  }
  bool MayEdit() const override { return HasPermission(readCommandState(doc_, view_->GetPageNumber()), kPermModify); }
  CFindRepDialog* window = nullptr;

 private:
  CSollexVantaView* view_;
  CSollexVantaDoc* doc_;
  bool selected_ = false;
};

ModelessWindows::ModelessWindows(CMainFrame& frame)
    : frame_(frame), findHost_(std::make_unique<FindHostOfFrame>(frame)) {}

// The find window goes before the host it reports to.
ModelessWindows::~ModelessWindows() {
  // The body runs before findHost_ is destroyed as a member. A window that was never asked for is
  // null, and deleting null does nothing.
  delete find_;
  delete link_;
}

FoundTextHost& ModelessWindows::FindHost() const { return *findHost_; }

CFindRepDialog& ModelessWindows::Find() {
  // The host learns of the window here; until then its SetStatus and stepping aside do nothing.
  if (!find_) findHost_->window = find_ = new CFindRepDialog(&frame_, findHost_.get());
  return *find_;
}

void ModelessWindows::ReleaseFindSearch() {
  if (find_) find_->ReleaseSearch();
}

bool ModelessWindows::FindHasSearch() const { return find_ && find_->HasSearch(); }

CLinkDialog& ModelessWindows::Link() {
  if (!link_) link_ = new CLinkDialog(&frame_, [this](bool accepted) { LinkClosed(accepted); });
  return *link_;
}

void ModelessWindows::EditLink(AnnotItem* link, ViewPoint first, ViewPoint second) {
  CSollexVantaView* view = frame_.GetView();
  editedLink_ = link;
  // The page and rectangle are kept from the opening, because the user can turn the page while the
  // dialog stays up.
  editedPage_ = view->GetPageNumber();
  editedRect_ = view->GetTools().Boxes().SetBoxFromPoints(first, second);
  Link().SetLink(link, first, second);
  link_->Show();
  link_->Raise();
}

// The link/box frame lets go first: it may mark the link replaced, or show
// the new link's frame.
void ModelessWindows::LinkClosed(bool accepted) {
  // The member is cleared at once; the local copy decides below between replacing (non-null) and
  // making a new link.
  AnnotItem* link = std::exchange(editedLink_, nullptr);
  CSollexVantaView* view = frame_.GetView();
  view->GetTools().Boxes().ResetAnnotBox();
  CSollexVantaDoc* doc = getDocInstance();
  if (!accepted || !doc || !doc->GetFPDoc()) {
    view->RedrawAll();
    return;
  }
  // The destination spot is read at closing, whereas the link itself goes on the page stored at
  // opening.
  const LinkRequest request = {link_->Rules().State(), view->GetLinkViewSpot()};
  const int rc = link ? replaceLink(doc, link, editedPage_, request.dialog, request.shown)
                      : view->GetTools().CommitLinkBox(editedPage_, editedRect_, request);
  // A cancel by the user is no failure and shows no message; the links are refreshed whatever the
  // result.
  if (rc != 0 && rc != kErrUserCancel)
    showToolkitMessage(link ? "The link cannot be changed" : "The link cannot be made", false, true);
  view->RefreshLinks();
}
