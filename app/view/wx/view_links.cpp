// The page view's links and notes: the hit regions of the page's links
// (status text, pressed look, following on a release inside), the note
// icons drawn over the page, and the history of the pages visited.
#include <wx/cursor.h>

#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "shell/frame_slot.h"
#include "shell/page_links.h"
#include "shell/progress_callbacks.h"
#include "shell/string_table.h"
#include "shell/wx/main_frame.h"
#include "view/page_overlays.h"
#include "view/view_destination.h"
#include "view/wx/sollex_view.h"

namespace {

QuadSpace quadSpaceOf(FPPage* page) {
  QuadSpace space{};
  fpPageCopyQuadSpace(page, &space);
  return space;
}

ViewPoint clientPoint(const wxMouseEvent& event) {
  return {static_cast<float>(event.GetX()), static_cast<float>(event.GetY())};
}

std::string documentPath() {
  const CSollexVantaDoc* doc = getDocInstance();
  return doc ? doc->GetPathName() : std::string();
}

}  // namespace

void CSollexVantaView::LoadPageExtras() {
  links_.SetLinks(readPageLinks(doc_, page_));
  CreateNoteWidgets();
  overLink_ = -1;
}

void CSollexVantaView::DrawOverlays(PagePicture& picture) {
  PageOverlays overlays;
  WidgetCanvas icons = {&overlays.notes, nullptr};
  noteWidgets_.DrawAll(icons);
  if (links_.Pressed() >= 0) overlays.pressed.push_back(links_.ClientRect(model_, links_.Pressed()));
  drawPageOverlays(model_, overlays, {&picture, model_.ScrollX(), model_.ScrollY()});
  DrawToolFrames(picture);
}

void CSollexVantaView::ShowDestination(const FPDestInfo& dest) {
  FPPage* target = doc_ ? fpDocGetPage(doc_, dest.pageNumber) : nullptr;
  if (!target) return;
  const QuadSpace space = quadSpaceOf(target);
  fpPageRelease(target);
  if (followDestination(model_, dest, &space)) Changed();
}

bool CSollexVantaView::GetViewData(FPDestInfo* data) const {
  if (!page_ || !model_.HasPage()) return false;
  const QuadSpace space = quadSpaceOf(page_);
  *data = historyViewData(model_, &space);
  return true;
}

void CSollexVantaView::PushHistoryIfMoved(int before) {
  CSollexVantaDoc* doc = getDocInstance();
  if (doc && model_.GetPageNumber() != before) doc->PushHistory();
}

// In the Hand mode a press on a link is the link's: it follows it on a
// release inside.
bool CSollexVantaView::LinksTakeButtonDown(ViewPoint client) {
  if (!links_.Press(model_, client, GetMouseMode())) return false;
  CaptureMouse();
  Refresh(false);
  return true;
}

bool CSollexVantaView::LinksTakeButtonUp(ViewPoint client) {
  if (links_.Pressed() < 0) return false;
  if (HasCapture()) ReleaseMouse();
  const PageLink* link = links_.Release(model_, client);
  Refresh(false);
  if (link) {
    // Following may replace the page's links: it works on a copy.
    const PageLink followed = *link;
    CallAfter([this, followed] { FollowLink(followed); });
  }
  return true;
}

void CSollexVantaView::FollowLink(const PageLink& link) {
  CSollexVantaDoc* doc = getDocInstance();
  if (!doc) return;
  const int before = model_.GetPageNumber();
  const FPDoc* shown = doc_;
  doc->GoToDestination(&link.dest, &link.action);
  // Another document may have been opened in its place: its first view is
  // already in the history, and the window's title names it.
  if (doc_ == shown) {
    PushHistoryIfMoved(before);
  } else if (auto* frame = dynamic_cast<CMainFrame*>(wxGetTopLevelParent(this))) {
    frame->ShowDocument(doc);
  }
}

// Leaving the window leaves every link; off the links the mode's cursor
// shows.
void CSollexVantaView::LinksTrackMove(const wxMouseEvent& event) {
  const int over = event.Leaving() ? -1 : links_.HitTest(model_, clientPoint(event));
  if (over == overLink_) return;
  overLink_ = over;
  if (over < 0) {
    SetCursorForMode();
    setStatusTextId(kStrIdle);
    return;
  }
  SetCursor(wxCursor(wxCURSOR_HAND));
  const std::string text = linkStatusText(links_.Hit(static_cast<std::size_t>(over)).Link(), documentPath());
  if (!text.empty()) setStatusText(text);
}
