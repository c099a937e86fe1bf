#include "view/tools/article_tool.h"

#include "core/base/error_status.h"
#include "shell/message_boxes.h"
#include "shell/string_table.h"
#include "view/tools/box_tools.h"
#include "view/tools/page_boxes.h"

namespace {

bool isDelete(ToolKey key) { return key == ToolKey::Delete || key == ToolKey::Back; }

class ArticleTool final : public FrameDragTool {
 public:
  explicit ArticleTool(ToolContext* context) : FrameDragTool(context) { Boxes().InvalidateAllBeads(); }

  bool Press(int, ViewPoint point) override {
    StartDrag(point);
    ArticleBox& box = Article();
    if (box.GetBead() && box.HitPlus(point)) {
      box.SetExtending(true);
      return true;
    }
    if (box.HitBeadHandle(point)) {
      box.BeginResize(point);
      return true;
    }
    FPObj* bead = Boxes().BeadAtPoint(point, nullptr);
    if (!bead) {
      box.BeginNew(point);
    } else if (!box.IsExtending() || box.SameThread(bead)) {
      box.SetBead(bead);
      box.BeginMoveAndDraw();
    }
    return true;
  }
  // A double click on a bead finishes its article with its entries.
  bool DoubleClick(int, ViewPoint point) override {
    ArticleBox& box = Article();
    FPObj* bead = Boxes().BeadAtPoint(point, nullptr);
    if (!bead || !box.SetBead(bead)) return true;
    const int rc = box.EditProperties(true);
    if (rc == 0) box.SetBead(nullptr);
    Tell(rc);
    return true;
  }
  // Delete and Escape act when the key comes up; their presses are the tool's.
  bool KeyDown(ToolKey key) override {
    return Article().GetBead() && (isDelete(key) || (key == ToolKey::Escape && Article().IsExtending()));
  }
  bool KeyUp(ToolKey key) override {
    if (!Article().GetBead()) return false;
    if (isDelete(key)) {
      Tell(Article().DeleteWithChoice());
      return true;
    }
    if (key != ToolKey::Escape) return false;
    Boxes().EndArticleEdit(true);
    return true;
  }
  void DrawFrames(PaintTarget target, std::vector<FrameLabel>* labels) const override {
    Boxes().DrawThreadBeads(nullptr, target, labels);
  }
  ToolStatus Status() const override {
    const ArticleBox& box = Article();
    return {box.GetBead() != nullptr, box.GetBead() && box.IsExtending()};
  }
  // A drag ends on the page left; the article being drawn goes on onto the
  // page shown, a thread running across pages.
  void LeavePage() override {
    Host().EndDragCapture();
    Article().Restore();
  }
  // Leaving the mode finishes the article without asking; its beads go
  // from the page.
  void Cancel() override {
    Host().EndDragCapture();
    Boxes().ResetBoxes(false);
    Boxes().InvalidateAllBeads();
  }

 private:
  PageBox& Frame() const override { return Article(); }
  ArticleBox& Article() const { return Boxes().Article(); }

  void EndDrag() override {
    ArticleBox& box = Article();
    int rc = kErrUserCancel;
    if (box.IsCreating()) {
      const bool valid = box.IsValid();
      box.EraseDragFrame();
      rc = Boxes().CommitArticleBoxCreate();
      if (rc == 0 && !valid) rc = kErrUserCancel;
    } else if (box.IsResizing()) {
      rc = box.EndResize();
    } else if (box.IsMoving()) {
      rc = box.EndMove();
    }
    Tell(rc);
  }

  // A change made marks the document; 31 (nothing changed, or cancelled)
  // is quiet; another failure is told.
  void Tell(int rc) {
    if (rc == 0) Host().SetModified();
    if (rc != 0 && rc != kErrUserCancel) showAppMessage(loadStringA(kStrArticleOpFailed), nullptr, false, true);
  }

  // The "+" cursor over the marked bead's "+" (anywhere beside the
  // handles while a thread is extended), the sizing arrows over its handles.
  ToolCursor CursorAt(ViewPoint point) const override {
    const ArticleBox& box = Article();
    if (!box.GetBead() && !box.IsExtending()) return kCursorCross;
    if (const int handle = box.HitBeadHandle(point)) return handleCursor(handle);
    if (box.IsExtending() || box.HitPlus(point)) return kCursorExtendThread;
    return kCursorCross;
  }
};

}  // namespace

std::unique_ptr<PageTool> makeArticleTool(ToolContext& context) { return std::make_unique<ArticleTool>(&context); }
