#pragma once
// The page view as its command layer sees it (view/view_commands.h): the
// document and page shown, the selection tool and mouse mode, repaints,
// the wait cursor and the document's modified flag.
#include "view/view_commands.h"

class CSollexVantaView;

class ViewCommandsHost : public ViewCommandHost {
 public:
  explicit ViewCommandsHost(CSollexVantaView* view) : view_(view) {}
  FPDoc* GetDocument() const override;
  int GetPageNumber() const override;
  VantaSelectObj* GetSelectTool() override;
  int GetMouseMode() const override;
  void SelectSelectionTool() override;
  void InvalidatePageRect(const FPRect& rect, int pixels) override;
  void RepaintPage() override;
  void SetModified() override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;
  const GState* getDrawingStyle() const override;
  VantaTextObj* GetEditedText() override;
  void HoldTextCaret() override;
  void FindTextCaret() override;
  bool ToolRunsCommand(int id) override;

 private:
  CSollexVantaView* view_;
};
