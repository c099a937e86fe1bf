#pragma once
// The page view as a tool sees it, for the tools' tests: the view model,
// the page shown, the document's selection and the tools dispatching the
// modes are members; drags captured and changes counted; every other
// request of a tool is answered quietly. A test's host overrides the calls
// whose requests it records.
#include <cstdint>

#include "view/tools/page_tool.h"
#include "view/tools/view_tools.h"

namespace folvo::test {

class FakeViewHost : public ToolViewHost {
 public:
  const PageViewModel& Model() const override { return model; }
  PageViewModel& ViewModel() override { return model; }
  FPPage* CurrentPage() const override { return page; }
  ShapeTool GetDrawAttributes() const override { return {1.0f, {}, {}}; }
  void BeginDragCapture() override { captured = true; }
  void EndDragCapture() override { captured = false; }
  void SetModified() override { ++modified; }
  void InvalidateClient(const ViewRect&) override {}
  int64_t NowMs() const override { return now; }
  void ShowCropDialogRect(const FPRect*) override {}
  FPSelect* GetDocumentSelect() const override { return select; }
  void SetModeAndTool(int mode) override {
    if (tools) tools->SetMouseMode(mode);
  }
  void InvalidateAll() override {}
  void UpdateColourButtons() override {}
  void ViewChanged() override {}
  NoteWidgetList* NoteWidgets() const override { return nullptr; }
  void SetPointerCursor(ToolCursor) override {}
  int GetMouseMode() const override { return tools ? tools->GetMouseMode() : 0; }
  void GoToPage(int) override {}
  void PagesChanged(const int32_t*, int32_t) override {}
  TRVPage* CurrentLayoutPage() override { return nullptr; }

  PageViewModel model;
  FPPage* page = nullptr;
  FPSelect* select = nullptr;
  PageViewTools* tools = nullptr;
  bool captured = false;
  int modified = 0;
  int64_t now = 0;
};

}  // namespace folvo::test
