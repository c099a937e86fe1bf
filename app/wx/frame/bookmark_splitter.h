#pragma once
// The main window's client area: the bookmark column, its width set with the
// first document and its tree made when Show Bookmarks first shows it, beside
// the page view; and the
// framework status bar that stays hidden and hands every text it is given
// to the navigation bar's status window.
#include <functional>
#include <string>

#include "wx/base/framework_names.h"

class CSollexVantaBookMrkView;
class CSollexVantaDoc;

class CBookmarkSplitter : public CSplitterWnd {
 public:
  // `toggleBookmarks` runs the Show Bookmarks command (a double click on
  // the bar hides the column through it).
  CBookmarkSplitter(wxWindow* parent, std::function<void()> toggleBookmarks);
  // The page view, the right column; the only one until the bookmark
  // column is made.
  void SetPageView(wxWindow* view);
  // Sets up the hidden bookmark column (once) at a fifth of the view's width.
  bool CreateBookmarkColumn(CSollexVantaDoc* doc);
  // Shows the column at the width it had (its tree made the first time) and
  // reloads the outline.
  bool ShowBookmarkColumn();
  bool HideBookmarkColumn();
  bool IsBookmarkColumnShown() const;
  CSollexVantaBookMrkView* GetBookmarkView() const { return bookmarks_; }

 private:
  void OnDoubleClickSash(int x, int y) override;

  std::function<void()> toggleBookmarks_;
  wxWindow* view_ = nullptr;
  CSollexVantaDoc* doc_ = nullptr;  // the column's document once set up
  CSollexVantaBookMrkView* bookmarks_ = nullptr;
  int width_ = 0;         // the bookmark column's width while hidden
  int minimumWidth_ = 0;  // the least width dragging leaves it
};

class CMainStatusBar : public CStatusBar {
 public:
  // Creates the bar (one stretching pane) hidden; its texts go to `show`.
  bool Create(wxWindow* parent, long style, int id, std::function<void(const std::string&)> show);

 private:
  void DoUpdateStatusText(int number) override;

  std::function<void(const std::string&)> show_;
};
