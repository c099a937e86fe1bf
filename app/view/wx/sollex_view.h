#pragma once
// The page view: one page of the open document at a zoom chosen by a fit
// mode, centred in the window with scroll bars when it is larger. Its rules
// are PageViewModel's; this class binds them to a window, paints through
// the view's painting code and takes the keys, wheel and scroll bars.
#include <wx/window.h>

#include "shell/link_edit.h"
#include "shell/page_notes.h"
#include "shell/sollex_doc.h"
#include "view/link_hits.h"
#include "view/page_picture.h"
#include "view/page_view_model.h"
#include "view/page_commands.h"
#include "view/page_menu_commands.h"
#include "view/page_operations.h"
#include "view/wx/view_page_host.h"

class CSollexVantaView : public wxWindow, public DocumentView {
 public:
  explicit CSollexVantaView(wxWindow* parent);
  ~CSollexVantaView() override;

  DocViewPosition GetPosition() const override;
  void ShowDocument(FPDoc* doc, const DocViewPosition& position) override;
  void ShowDestination(const FPDestInfo& dest) override;
  bool GetViewData(FPDestInfo* data) const override;
  // Lets go of the page, its links and notes before the document they
  // belong to goes.
  void DeleteTools() override;

  int GetPageNumber() const { return model_.GetPageNumber(); }
  FPPage* GetPage() const { return page_; }
  FPDoc* GetDocument() const { return doc_; }
  float GetZoom() const { return model_.GetZoom(); }
  int GetFitMode() const { return model_.GetFitMode(); }

  // The commands of the view; each repaints when something changed.
  void GoToPage(int number);  // from 1
  void GoToFirstPage();
  void GoToPreviousPage();
  void GoToNextPage();
  void GoToLastPage();
  void ZoomIn();
  void ZoomOut();
  void SetZoom(float zoom, int mode);
  void ScrollStep(int kind);
  // Zooms so that `rect` (upright page space) fills the window.
  void ZoomToPageRect(const FPRect& rect);
  // Paints the whole window again.
  void RedrawAll();

  // The page's links as hit regions (view_links.cpp): made from the link
  // sources of the page shown (gathered when it has none), placed again
  // after the page moved under a still pointer, dropped (their union in
  // client coordinates into `united` when given), and gathered again after
  // a link changed.
  void CreateHitWindows();
  void RepositionHitWindows();
  void DestroyHitWindows(ViewRect* united = nullptr);
  void RefreshLinks();
  // The page's link regions and where link `index` lies in the window.
  const LinkHitRegions& GetLinks() const { return links_; }
  ViewRect LinkClientRect(std::size_t index) const { return links_.ClientRect(model_, index); }
  // A rectangle of scroll coordinates in the page's space.
  FPRect WindowRectToPage(const ViewRect& scroll) const { return model_.ScrollRectToPage(scroll); }
  // The view as a go-to link made now would lead to it.
  LinkViewSpot GetLinkViewSpot() const;

  // The page operations (view/page_operations.h).
  int InsertImageFile(const std::string& path, VisObj* replaced);
  int PlacePdf(const std::string& path);
  int PlacePageAndSelect(const std::string& path, int page);
  int DeletePages(int last, int count);
  int CropPages(const std::vector<int32_t>& pages, const FPRect* rect);
  int ReorderPages(int first, int count, int target, bool before);
  int RotatePages(const std::vector<int32_t>& pages, int choice);
  int ResizePages(int unit, float w, float h, int first, int count);
  int ExtractPages(int first, int count);
  int ExtractSelection();
  PageCommands& GetPageCommands() { return pageCommands_; }
  PageMenuCommands& GetPageMenuCommands() { return pageMenuCommands_; }

 private:
  void OnDraw(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnScroll(wxScrollWinEvent& event);
  void OnVScroll(wxScrollWinEvent& event);
  void OnHScroll(wxScrollWinEvent& event);
  void OnMouseWheel(wxMouseEvent& event);
  void OnKey(wxKeyEvent& event);
  // Holds the model's current page record and repaints.
  void Changed();
  void SyncScrollBars();
  void ReportRenderError(int rc, const std::string& message);
  // The links and notes of the page shown (view_links.cpp).
  void LoadPageExtras();
  void DrawOverlays(PagePicture& picture);
  // The mouse: the links take a message first (view_links.cpp), the
  // mouse tools get what they leave.
  void OnLButtonDown(wxMouseEvent& event);
  void OnLButtonUp(wxMouseEvent& event);
  void OnMouseMove(wxMouseEvent& event);
  void OnLButtonDblClk(wxMouseEvent& event);
  void HandleLButtonDown(wxMouseEvent& event);
  void HandleLButtonUp(wxMouseEvent& event);
  void HandleMouseMove(wxMouseEvent& event);
  // True when a link took the message.
  bool LinksLButtonDown(const wxMouseEvent& event);
  bool LinksLButtonUp(const wxMouseEvent& event);
  void LinksMouseMove(const wxMouseEvent& event);
  // The mouse mode the links see: the Hand tool's until the tools' modes exist.
  int LinkMouseMode() const { return kMouseModeHand; }
  void FollowLink(const PageLink& link);
  // Opens Link Properties for link `index` of the page shown.
  void EditLinkAt(int index);
  // The link under `client` (or none) becomes the one the status bar tells of.
  void TrackLinkUnder(ViewPoint client, bool inside);
  // Records the page shown in the history when it is another than `before`.
  void PushHistoryIfMoved(int before);

  PageViewModel model_;
  FPDoc* doc_ = nullptr;
  FPPage* page_ = nullptr;
  int reportedPage_ = -1;  // the page whose render error was shown
  friend class ViewPageHost;
  ViewPageHost pageHost_{this};
  PageOperations pageOps_{&pageHost_};
  PageCommands pageCommands_{&pageOps_, &pageHost_};
  PageMenuCommands pageMenuCommands_{&pageOps_, &pageHost_};
  LinkHitRegions links_;
  AnnotListPtr notes_;
  int overLink_ = -1;  // the link under the pointer
  ViewPoint pointer_{-1, -1};  // the pointer's last place in the window
  ViewRect placedFor_{};       // the page's place when the regions were last placed
};
