/*
 * Shows a document's outline as a tree and turns the user's actions on it into edits of the
 * outline. LoadBookmarks fills the tree, and each item carries a pointer to its outline object. An
 * edit goes to editor_ first, and the tree follows only if it is accepted. A change of selection
 * follows the bookmark unless filling_ says the program made it or dragged_ says a drag is under
 * way. A move rebuilds the whole tree, so the moved item is found again by its outline pointer.
 */
#include "wx/frame/bookmark_view.h"

#include <wx/menu.h>

#include "doc/navigate/dest.h"
#include "shell/key_router.h"
#include "shell/sollex_doc.h"
#include "wx/base/wx_istr.h"

namespace {

constexpr int kDragTimerPeriod = 75;  // milliseconds
constexpr int kInsertBookmark = 1;

// The tree deletes this with its item; the outline object it points to is left alone.
class BookmarkItemData : public wxTreeItemData {
 public:
  explicit BookmarkItemData(FPObj* item) : item(item) {}
  FPObj* item;
};

// Marks the program's own selections so that they do not follow bookmarks.
class ProgramSelection {
 public:
  explicit ProgramSelection(bool* flag) : flag_(flag), before_(*flag) { *flag = true; }
  // Puts back the earlier value rather than false, so that guards can nest: an inner one that ends
  // leaves the flag set for the outer one.
  ~ProgramSelection() { *flag_ = before_; }

 private:
  bool* flag_;
  bool before_;
};

}  // namespace

CSollexVantaBookMrkView::CSollexVantaBookMrkView(wxWindow* parent, CSollexVantaDoc* doc)
    : CTreeView(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, PreCreateWindow(wxTR_HIDE_ROOT | wxBORDER_SUNKEN)),
      doc_(doc),
      editor_(doc),
      dragTimer_(this) {
  SetName("Bookmarks");
  // The hidden root only holds the top level. It has no item data, so ItemBookmark answers null
  // for it.
  AddRoot(wxEmptyString);
  Bind(wxEVT_TREE_SEL_CHANGED, &CSollexVantaBookMrkView::OnSelected, this);
  Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, &CSollexVantaBookMrkView::OnBeginRename, this);
  Bind(wxEVT_TREE_END_LABEL_EDIT, &CSollexVantaBookMrkView::OnEndRename, this);
  Bind(wxEVT_TREE_KEY_DOWN, &CSollexVantaBookMrkView::OnKeyDown, this);
  Bind(wxEVT_RIGHT_DOWN, &CSollexVantaBookMrkView::OnRightDown, this);
  Bind(wxEVT_TREE_BEGIN_DRAG, &CSollexVantaBookMrkView::OnBeginDrag, this);
  Bind(wxEVT_TREE_END_DRAG, &CSollexVantaBookMrkView::OnEndDrag, this);
  Bind(wxEVT_TIMER, &CSollexVantaBookMrkView::OnDragTimer, this);
}

CSollexVantaBookMrkView::~CSollexVantaBookMrkView() { dragTimer_.Stop(); }

FPObj* CSollexVantaBookMrkView::ItemBookmark(const wxTreeItemId& item) const {
  auto* data = item.IsOk() ? static_cast<BookmarkItemData*>(GetItemData(item)) : nullptr;
  return data ? data->item : nullptr;
}

long CSollexVantaBookMrkView::PreCreateWindow(long style) {
  return style | wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_EDIT_LABELS;
}

void CSollexVantaBookMrkView::OnInitialUpdate() {
  // Deleting items can move the selection, which must not turn the page.
  ProgramSelection quiet(&filling_);
  DeleteChildren(GetRootItem());
}

void CSollexVantaBookMrkView::LoadBookmarks(int /*page*/) {
  ProgramSelection quiet(&filling_);
  DeleteChildren(GetRootItem());
  if (!doc_->GetFPDoc()) return;
  AddLevel(GetRootItem(), loadBookmarks(doc_->GetFPDoc()));
}

// Adds the nodes in their order, each followed by its own children, so the recursion goes as deep
// as the outline.
void CSollexVantaBookMrkView::AddLevel(const wxTreeItemId& parent, const std::vector<BookmarkNode>& nodes) {
  for (const BookmarkNode& node : nodes) {
    const wxTreeItemId added = AppendItem(parent, wxFromIstr(node.title), -1, -1, new BookmarkItemData(node.item));
    AddLevel(added, node.children);
  }
}

void CSollexVantaBookMrkView::OnSelected(wxTreeEvent& event) {
  if (filling_ || dragged_.IsOk()) return;
  if (FPObj* bookmark = ItemBookmark(event.GetItem())) editor_.Follow(bookmark);
}

void CSollexVantaBookMrkView::OnBeginRename(wxTreeEvent&) { editingAccelerators_ = setAccelerators(kAccelTextEdit); }

void CSollexVantaBookMrkView::OnEndRename(wxTreeEvent& event) {
  // Done before the cancel test, so that an abandoned edit gets the normal keys back too.
  setAccelerators(kAccelNormal);
  if (event.IsEditCancelled()) return;
  // The veto makes the tree keep the old title when the editor refuses the new one.
  if (!editor_.Rename(ItemBookmark(event.GetItem()), istrFromWx(event.GetLabel()))) event.Veto();
}

void CSollexVantaBookMrkView::OnKeyDown(wxTreeEvent& event) {
  const wxTreeItemId selected = GetSelection();
  if (event.GetKeyCode() != WXK_DELETE || !selected.IsOk() || !ItemBookmark(selected)) {
    event.Skip();
    return;
  }
  if (editor_.Remove(ItemBookmark(selected))) {
    // The tree may select a neighbour once the item is gone; the guard keeps that from being
    // followed. Items below the deleted one go with it.
    ProgramSelection quiet(&filling_);
    Delete(selected);
  }
}

void CSollexVantaBookMrkView::OnRightDown(wxMouseEvent& event) {
  wxMenu menu;
  menu.Append(kInsertBookmark, "Insert Bookmark");
  if (GetPopupMenuSelectionFromUser(menu, event.GetPosition()) == kInsertBookmark) InsertForView();
}

// The new bookmark takes the page, position and zoom now shown and goes to the end of the top
// level, whatever item is selected or was clicked. Appending one item instead of reloading keeps
// the open branches open.
void CSollexVantaBookMrkView::InsertForView() {
  DocumentView* view = doc_->GetView();
  FPDestInfo shown{};
  if (!view || !view->GetViewData(&shown)) return;
  FPObj* added = editor_.Append(shown.pageNumber, shown.view, shown.zoom);
  if (!added) return;
  ProgramSelection quiet(&filling_);
  AppendItem(GetRootItem(), wxFromIstr(kNewBookmarkTitle), -1, -1, new BookmarkItemData(added));
}

void CSollexVantaBookMrkView::OnBeginDrag(wxTreeEvent& event) {
  if (dragged_.IsOk() || !ItemBookmark(event.GetItem())) return;
  dragged_ = event.GetItem();
  ticks_ = 0;
  dragTimer_.Start(kDragTimerPeriod);
  // wxTreeCtrl refuses a drag unless its begin event is allowed.
  event.Allow();
}

BookmarkDropPlace CSollexVantaBookMrkView::PlaceFor(const wxTreeItemId& dragged, const wxTreeItemId& target,
                                                    int flags) const {
  BookmarkDropPlace place;
  place.hasTarget = target.IsOk() && ItemBookmark(target) != nullptr;
  if (!place.hasTarget) return place;
  place.onLabel = (flags & wxTREE_HITTEST_ONITEMLABEL) != 0;
  // Climbs from the target itself up to the root. With A over B over C, dragging A onto C meets C,
  // B and then A, so the target lies in the dragged branch; dragging C onto A meets only A and
  // does not. Dropping an item on itself counts as inside.
  for (wxTreeItemId up = target; up.IsOk() && up != GetRootItem(); up = GetItemParent(up)) {
    if (up == dragged) place.targetInDragged = true;
  }
  place.targetIsParent = GetItemParent(dragged) == target;
  return place;
}

void CSollexVantaBookMrkView::OnEndDrag(wxTreeEvent& event) {
  dragTimer_.Stop();
  const wxTreeItemId dragged = dragged_;
  // Cleared before the early returns, so that no outcome leaves the pane in its dragging state,
  // where selections are not followed.
  dragged_ = wxTreeItemId();
  if (!dragged.IsOk()) return;
  int flags = 0;
  const wxTreeItemId target = HitTest(event.GetPoint(), flags);
  const BookmarkDrop drop = bookmarkDropFor(PlaceFor(dragged, target, flags));
  if (drop == BookmarkDrop::None) return;
  FPObj* moved = ItemBookmark(dragged);
  if (!editor_.Move(moved, ItemBookmark(target), drop == BookmarkDrop::Sibling)) return;
  LoadBookmarks(0);
  // The reload has made the old item ids invalid, but the outline pointer still identifies the
  // moved bookmark.
  const wxTreeItemId shown = FindBookmark(GetRootItem(), moved);
  if (!shown.IsOk()) return;
  ProgramSelection quiet(&filling_);
  SelectItem(shown);
  EnsureVisible(shown);
}

wxTreeItemId CSollexVantaBookMrkView::FindBookmark(const wxTreeItemId& parent, const FPObj* bookmark) const {
  wxTreeItemIdValue cookie;
  for (wxTreeItemId item = GetFirstChild(parent, cookie); item.IsOk(); item = GetNextChild(parent, cookie)) {
    if (ItemBookmark(item) == bookmark) return item;
    const wxTreeItemId below = FindBookmark(item, bookmark);
    if (below.IsOk()) return below;
  }
  return {};
}

void CSollexVantaBookMrkView::OnDragTimer(wxTimerEvent&) {
  if (!dragged_.IsOk()) return;
  ++ticks_;
  // The mouse is asked for its place on each tick, so scrolling can go on while the pointer rests
  // near an edge and sends no events.
  const wxPoint at = ScreenToClient(wxGetMousePosition());
  const DragScroll scroll = dragScrollFor(at.y, 0, GetClientSize().y);
  if (dragScrollsOnTick(scroll, ticks_)) ScrollLines(scroll.direction);
}
