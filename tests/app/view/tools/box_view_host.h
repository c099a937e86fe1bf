#pragma once
// The page view as the page boxes and their tools see it, for their tests:
// one page of a document at a zoom in an 800 x 1000 window, the document's
// annotation list, and what the tools asked of the view recorded.
#include <optional>
#include <vector>

#include "shell/sollex_doc.h"
#include "view/tools/page_tool.h"

namespace folvo::test {

class BoxViewHost : public ToolViewHost {
 public:
  const PageViewModel& Model() const override { return model; }
  FPPage* CurrentPage() const override { return page; }
  ShapeTool GetDrawAttributes() const override { return {1.0f, {}, {}}; }
  void BeginDragCapture() override { captured = true; }
  void EndDragCapture() override { captured = false; }
  void SetModified() override { ++modified; }
  void InvalidateClient(const ViewRect& rect) override { invalidated.push_back(rect); }
  int64_t NowMs() const override { return 1000; }
  void ShowCropDialogRect(const FPRect*) override {}
  FPSelect* GetDocumentSelect() const override { return nullptr; }
  void SetModeAndTool(int mode) override { modesAsked.push_back(mode); }
  void InvalidateAll() override {}
  void UpdateColourButtons() override {}
  PageViewModel& ViewModel() override { return model; }
  void ViewChanged() override {}
  NoteWidgetList* NoteWidgets() const override { return nullptr; }
  void SetPointerCursor(ToolCursor cursor) override { cursors.push_back(cursor); }
  CSollexVantaDoc* GetAppDocument() const override { return doc; }
  void ShowLinkDialog(AnnotItem* link, ViewPoint first, ViewPoint second) override {
    linkDialogs.push_back({link, first, second});
  }
  void LinksChanged() override { ++linkChanges; }

  struct LinkDialogAsked {
    AnnotItem* link;
    ViewPoint first, second;
  };

  PageViewModel model;
  FPPage* page = nullptr;
  CSollexVantaDoc* doc = nullptr;
  bool captured = false;
  int modified = 0;
  int linkChanges = 0;
  std::vector<ViewRect> invalidated;
  std::vector<int> modesAsked;
  std::vector<ToolCursor> cursors;
  std::vector<LinkDialogAsked> linkDialogs;
};

}  // namespace folvo::test
