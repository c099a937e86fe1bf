// The page view's links and notes: the hit regions of the page's links
// (status text, pressed look, following on a release inside), the note
// icons drawn over the page, and the history of the pages visited.
#include <algorithm>
#include <cstdio>

#include <wx/cursor.h>

#include "core/base/error_status.h"
#include "doc/annotitems/annot_item.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "shell/commands/command_ids.h"
#include "shell/frame_slot.h"
#include "shell/message_boxes.h"
#include "shell/page_links.h"
#include "shell/progress_callbacks.h"
#include "shell/string_table.h"
#include "view/page_overlays.h"
#include "view/view_destination.h"
#include "wx/view/sollex_view.h"
#include "wx/view/view_events.h"
#include "wx/view/view_frame.h"

namespace {

QuadSpace quadSpaceOf(FPPage* page) {
  QuadSpace space{};
  fpPageCopyQuadSpace(page, &space);
  return space;
}

std::string documentPath() {
  const CSollexVantaDoc* doc = getDocInstance();
  return doc ? doc->GetPathName() : std::string();
}

}  // namespace

// The links come once the page is on the screen, of that page alone: the
// first page's make the layout document, which reads no annotation until
// its analysis needs them.
void CSollexVantaView::LoadPageExtras() {
  DestroyHitWindows();
  CallAfter([this] { CreateHitWindows(); });
  CreateNoteWidgets();
}

void CSollexVantaView::CreateHitWindows() {
  if (links_.Count() > 0) {
    RepositionHitWindows();
    return;
  }
  CSollexVantaDoc* doc = getDocInstance();
  FPPage* page = page_.Get();
  if (!doc || !page || !doc_) return;
  const LinkSource* sources = nullptr;
  const int rc = doc->GetPageLinkSources(page, model_.GetPageNumber(), &sources);
  if (rc != 0 && rc != kErrUserCancel) {
    char text[600];
    std::snprintf(text, sizeof text, loadStringA(kStrCannotPlaceHyperlinks), rc, trvGetErrorMsg());
    const std::string shown = text;
    CallAfter([shown] { showAppMessage(shown, nullptr, false, true); });
    return;
  }
  if (rc == 0) links_.SetLinks(pageLinksFromSources(sources, page));
}

void CSollexVantaView::DestroyHitWindows(ViewRect* united) {
  for (std::size_t i = 0; united && i < links_.Count(); ++i) {
    const ViewRect r = links_.ClientRect(model_, i);
    *united = i == 0 ? r
                     : ViewRect{std::min(united->left, r.left), std::min(united->top, r.top),
                                std::max(united->right, r.right), std::max(united->bottom, r.bottom)};
  }
  links_.Clear();
  overLink_ = -1;
}

// The regions lie where the page lies now: a page that moved under a
// still pointer may bring another link under it.
void CSollexVantaView::RepositionHitWindows() {
  const ViewRect placed{model_.ScrollX(), model_.ScrollY(), model_.PixelWidth(), model_.PixelHeight()};
  if (placed.left == placedFor_.left && placed.top == placedFor_.top && placed.right == placedFor_.right &&
      placed.bottom == placedFor_.bottom)
    return;
  placedFor_ = placed;
  if (pointer_.x >= 0) TrackLinkUnder(pointer_, true);
}

void CSollexVantaView::RefreshLinks() {
  CSollexVantaDoc* doc = getDocInstance();
  if (!doc || !page_.Get()) return;
  DestroyHitWindows();
  if (doc->RegatherPageLinks(page_.Get(), model_.GetPageNumber()) == 0) CreateHitWindows();
  Refresh(false);
}

LinkViewSpot CSollexVantaView::GetLinkViewSpot() const {
  if (!page_.Get()) return linkViewSpotOf(model_, nullptr);
  const QuadSpace space = quadSpaceOf(page_.Get());
  return linkViewSpotOf(model_, &space);
}

void CSollexVantaView::DrawOverlays(const PaintTarget& target) {
  PageOverlays overlays;
  WidgetCanvas icons = {&overlays.notes, nullptr};
  noteWidgets_.DrawAll(icons);
  if (links_.Pressed() >= 0) overlays.pressed.push_back(links_.ClientRect(model_, links_.Pressed()));
  drawPageOverlays(model_, overlays, target);
  DrawToolFrames(target);
  RepositionHitWindows();
}

void CSollexVantaView::ShowDestination(const FPDestInfo& dest) {
  FPPage* target = doc_ ? fpDocGetPage(doc_, dest.pageNumber) : nullptr;
  if (!target) return;
  const QuadSpace space = quadSpaceOf(target);
  fpPageRelease(target);
  if (followDestination(model_, dest, &space)) Changed();
}

bool CSollexVantaView::GetViewData(FPDestInfo* data) const {
  if (!page_.Get() || !model_.HasPage()) return false;
  const QuadSpace space = quadSpaceOf(page_.Get());
  *data = historyViewData(model_, &space);
  return true;
}

void CSollexVantaView::PushHistoryIfMoved(int before) {
  CSollexVantaDoc* doc = getDocInstance();
  if (doc && model_.GetPageNumber() != before) doc->PushHistory();
}

bool CSollexVantaView::LinksLButtonDown(const wxMouseEvent& event) {
  if (!links_.Press(model_, clientPointOf(event), GetMouseMode())) return false;
  CaptureMouse();
  Refresh(false);
  return true;
}

// A release inside the pressed link follows it; with Control held it
// opens the link's properties instead.
bool CSollexVantaView::LinksLButtonUp(const wxMouseEvent& event) {
  const int pressed = links_.Pressed();
  if (pressed < 0) return false;
  if (HasCapture()) ReleaseMouse();
  const PageLink* link = links_.Release(model_, clientPointOf(event));
  Refresh(false);
  if (link && event.ControlDown()) {
    CallAfter([this, pressed] { EditLinkAt(pressed); });
  } else if (link) {
    // Following may replace the page's links: it works on a copy.
    const PageLink followed = *link;
    CallAfter([this, followed] { FollowLink(followed); });
  }
  return true;
}

void CSollexVantaView::EditLinkAt(int index) {
  CSollexVantaDoc* doc = getDocInstance();
  if (!doc || index < 0 || static_cast<std::size_t>(index) >= links_.Count()) return;
  const PageLink& link = links_.Hit(static_cast<std::size_t>(index)).Link();
  // A link the document's annotation items do not hold is none the dialog
  // can replace.
  AnnotItem* item = findLinkItem(doc, model_.GetPageNumber(), link.action.rect);
  if (!item) {
    showMessage(loadStringA(kStrLinkNotEditable));
    return;
  }
  const ViewRect r = links_.ClientRect(model_, static_cast<std::size_t>(index));
  ShowLinkDialog(item, model_.ClientToScroll({static_cast<float>(r.left), static_cast<float>(r.top)}),
                 model_.ClientToScroll({static_cast<float>(r.right), static_cast<float>(r.bottom)}));
}

// The dialog shows where the link leads as the view read it (the link
// region over the item's rectangle).
void CSollexVantaView::ShowLinkDialog(AnnotItem* item, ViewPoint first, ViewPoint second) {
  CSollexVantaDoc* doc = getDocInstance();
  if (!doc) return;
  for (std::size_t i = 0; item && i < links_.Count(); ++i) {
    const PageLink& link = links_.Hit(i).Link();
    if (findLinkItem(doc, model_.GetPageNumber(), link.action.rect) != item) continue;
    item->fitKind = link.dest.fitKind;
    if (trvAnnotSetTarget(item, link.action.target.empty() ? nullptr : link.action.target.c_str())) return;
    break;
  }
  if (auto* frame = dynamic_cast<ViewFrame*>(wxGetTopLevelParent(this))) frame->ShowLinkDialog(item, first, second);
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
  } else if (auto* frame = dynamic_cast<ViewFrame*>(wxGetTopLevelParent(this))) {
    frame->ShowDocument(doc);
  }
}

// Leaving the window leaves every link.
void CSollexVantaView::LinksMouseMove(const wxMouseEvent& event) {
  pointer_ = event.Leaving() ? ViewPoint{-1, -1} : clientPointOf(event);
  TrackLinkUnder(pointer_, !event.Leaving());
}

void CSollexVantaView::TrackLinkUnder(ViewPoint client, bool inside) {
  const int over = inside ? links_.HitTest(model_, client) : -1;
  if (over == overLink_) return;
  overLink_ = over;
  // Off the links the mode's cursor shows.
  if (over < 0 || GetMouseMode() != cmd::kModeHand) {
    SetCursorForMode();
    setStatusTextId(kStrIdle);
    return;
  }
  SetCursor(wxCursor(wxCURSOR_HAND));
  const std::string text = LinkTextUnderPointer();
  if (!text.empty()) setStatusText(text);
}

std::string CSollexVantaView::LinkTextUnderPointer() const {
  if (overLink_ < 0 || static_cast<std::size_t>(overLink_) >= links_.Count()) return {};
  return linkStatusText(links_.Hit(static_cast<std::size_t>(overLink_)).Link(), documentPath());
}
