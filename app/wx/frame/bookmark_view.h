#pragma once
// The bookmark pane: the document's outline as a tree. Selecting an item
// with the mouse or keys follows it; a title is renamed in place, Delete
// removes a bookmark, the right button inserts one for the view shown and
// dragging moves one (shell/bookmark_outline.h and bookmark_drop.h hold
// the rules).
#include <wx/timer.h>

#include "shell/bookmark_drop.h"
#include "shell/bookmark_outline.h"
#include "wx/base/framework_names.h"

class CSollexVantaBookMrkView : public CTreeView {
 public:
  CSollexVantaBookMrkView(wxWindow* parent, CSollexVantaDoc* doc);
  ~CSollexVantaBookMrkView() override;
  // The tree's own styles added to `style`: buttons, lines, lines at the
  // root and editable labels.
  static long PreCreateWindow(long style);
  // A new pane shows nothing until it is first shown (LoadBookmarks).
  void OnInitialUpdate();
  // The framework's.
  bool DestroyWindow() { return Destroy(); }
  // Rebuilds the tree from the outline (the page is not used).
  void LoadBookmarks(int page);
  // The bookmark an item shows (null for none).
  FPObj* ItemBookmark(const wxTreeItemId& item) const;

 private:
  void AddLevel(const wxTreeItemId& parent, const std::vector<BookmarkNode>& nodes);
  void OnSelected(wxTreeEvent& event);
  void OnBeginRename(wxTreeEvent& event);
  void OnEndRename(wxTreeEvent& event);
  void OnKeyDown(wxTreeEvent& event);
  void OnRightDown(wxMouseEvent& event);
  void OnBeginDrag(wxTreeEvent& event);
  void OnEndDrag(wxTreeEvent& event);
  void OnDragTimer(wxTimerEvent& event);
  void InsertForView();
  // The item showing `bookmark` under `parent`, or none.
  wxTreeItemId FindBookmark(const wxTreeItemId& parent, const FPObj* bookmark) const;
  BookmarkDropPlace PlaceFor(const wxTreeItemId& dragged, const wxTreeItemId& target, int flags) const;

  CSollexVantaDoc* doc_;
  BookmarkEditor editor_;
  wxTreeItemId dragged_;
  wxTimer dragTimer_;
  int ticks_ = 0;
  int editingAccelerators_ = 0;  // the table in force before a title edit
  bool filling_ = false;         // selections made by the program do not follow
};
