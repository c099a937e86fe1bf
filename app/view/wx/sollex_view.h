#pragma once
// The page view: one page of the open document at a zoom chosen by a fit
// mode, centred in the window with scroll bars when it is larger. Its rules
// are PageViewModel's; this class binds them to a window, paints through
// the view's painting code and takes the keys, wheel and scroll bars.
#include <wx/window.h>

#include <functional>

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
  // The text found last, marked on its page (from 0; -1: no mark) until
  // the next find.
  void SetFindMark(int page, const FPRect& box);
  // Runs before the view lets go of the document's objects (the find
  // window drops its search).
  void SetBeforeToolsGo(std::function<void()> hook) { beforeToolsGo_ = std::move(hook); }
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
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnMouseMove(wxMouseEvent& event);
  void FollowLink(const PageLink& link);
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
  int findMarkPage_ = -1;
  FPRect findMark_{};
  std::function<void()> beforeToolsGo_;
};
