#pragma once
// The page view: one page of the open document at a zoom chosen by a fit
// mode, centred in the window with scroll bars when it is larger. Its rules
// are PageViewModel's; this class binds them to a window, paints through
// the view's painting code and takes the keys, wheel and scroll bars.
#include <wx/window.h>

#include "shell/page_notes.h"
#include "shell/sollex_doc.h"
#include "view/link_hits.h"
#include "view/page_picture.h"
#include "view/page_view_model.h"

class CSollexVantaView : public wxWindow, public DocumentView {
 public:
  explicit CSollexVantaView(wxWindow* parent);
  ~CSollexVantaView() override;

  DocViewPosition GetPosition() const override;
  void ShowDocument(FPDoc* doc, const DocViewPosition& position) override;
  void ShowDestination(const FPDestInfo& dest) override;
  bool GetViewData(FPDestInfo* data) const override;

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
  LinkHitRegions links_;
  AnnotListPtr notes_;
  int overLink_ = -1;  // the link under the pointer
};
