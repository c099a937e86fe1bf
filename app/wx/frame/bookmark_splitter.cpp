#include "wx/frame/bookmark_splitter.h"

#include "wx/frame/bookmark_view.h"

namespace {

// Window ids stay below 32767 here, so the framework's own ids of the splitter
// and the bars are left to the toolkit.
constexpr int kSplitterId = wxID_ANY;
constexpr int kLeastPane = 10;
constexpr int kBookmarkShare = 20;  // percent of the view's width

}  // namespace

CBookmarkSplitter::CBookmarkSplitter(wxWindow* parent, std::function<void()> toggleBookmarks)
    : CSplitterWnd(parent, kSplitterId, wxDefaultPosition, wxDefaultSize, wxSP_LIVE_UPDATE | wxSP_3D),
      toggleBookmarks_(std::move(toggleBookmarks)) {
  SetMinimumPaneSize(kLeastPane);
  Bind(wxEVT_SPLITTER_SASH_POS_CHANGING, [this](wxSplitterEvent& event) {
    if (event.GetSashPosition() < minimumWidth_) event.SetSashPosition(minimumWidth_);
  });
}

void CBookmarkSplitter::SetPageView(wxWindow* view) {
  view_ = view;
  Initialize(view);
}

// The column's width is the view's share when a document first shows; its
// tree is made when it is first shown (a hidden tree would only hold back
// the first page).
bool CBookmarkSplitter::CreateBookmarkColumn(CSollexVantaDoc* doc) {
  if (doc_) return true;
  doc_ = doc;
  width_ = std::max(view_->GetClientSize().x * kBookmarkShare / 100, kLeastPane);
  minimumWidth_ = std::max(width_ - 2, kLeastPane);
  return true;
}

bool CBookmarkSplitter::ShowBookmarkColumn() {
  if (!doc_) return false;
  if (!bookmarks_) {
    bookmarks_ = new CSollexVantaBookMrkView(this, doc_);
    bookmarks_->OnInitialUpdate();
  }
  if (!IsSplit()) SplitVertically(bookmarks_, view_, width_);
  bookmarks_->LoadBookmarks(0);
  return true;
}

bool CBookmarkSplitter::HideBookmarkColumn() {
  if (IsSplit()) {
    width_ = GetSashPosition();
    Unsplit(bookmarks_);
  }
  return true;
}

bool CBookmarkSplitter::IsBookmarkColumnShown() const { return IsSplit(); }

void CBookmarkSplitter::OnDoubleClickSash(int, int) {
  if (toggleBookmarks_) toggleBookmarks_();
}

bool CMainStatusBar::Create(wxWindow* parent, long style, int id, std::function<void(const std::string&)> show) {
  show_ = std::move(show);
  if (!CStatusBar::Create(parent, id, style)) return false;
  SetFieldsCount(1);
  Hide();
  return true;
}

void CMainStatusBar::DoUpdateStatusText(int number) {
  if (number == 0 && show_) show_(GetStatusText(0).utf8_string());
  CStatusBar::DoUpdateStatusText(number);
}
