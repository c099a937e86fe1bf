#pragma once
// The page view as its mouse tools see it (view/tools/page_tool.h): its
// geometry and page, the frame's drawing attributes and tool buttons, the
// pointer capture with the edge-scrolling timer, repaints, the cursor, the
// sticky notes and the document's modified flag.
#include "view/tools/view_tools.h"

class CSollexVantaView;
class ViewFrame;

class ViewToolHost : public ToolViewHost {
 public:
  explicit ViewToolHost(CSollexVantaView* view) : view_(view) {}
  const PageViewModel& Model() const override;
  FPPage* CurrentPage() const override;
  ShapeTool GetDrawAttributes() const override;
  void BeginDragCapture() override;
  void EndDragCapture() override;
  void SetModified() override;
  void InvalidateClient(const ViewRect& rect) override;
  int64_t NowMs() const override;
  void ShowCropDialogRect(const FPRect* rect) override;
  void MeasureLabel(const std::string& text, int* width, int* height) const override;
  FPSelect* GetDocumentSelect() const override;
  void SetModeAndTool(int mode) override;
  void InvalidateAll() override;
  // The frame repaints its colour button when it is idle after the
  // selection changed: nothing more is needed here.
  void UpdateColourButtons() override {}
  PageViewModel& ViewModel() override;
  void ViewChanged() override;
  NoteWidgetList* NoteWidgets() const override;
  void SetPointerCursor(ToolCursor cursor) override;
  CSollexVantaDoc* GetAppDocument() const override;
  void ShowLinkDialog(AnnotItem* link, ViewPoint first, ViewPoint second) override;
  // The page's link regions are gathered again.
  void LinksChanged() override;
  int GetMouseMode() const override;
  void GoToPage(int number) override;
  void PagesChanged(const int32_t* pages, int32_t count) override;
  TRVPage* CurrentLayoutPage() override;
  // To the frame's format bar and ruler.
  void ShowFormatBars(bool shown) override;
  void EnableFormatBars(bool enabled) override;
  void SyncFormatControls() override;
  FormatBarChoice ChosenFormat() override;

 private:
  ViewFrame* Frame() const;
  CSollexVantaView* view_;
};
