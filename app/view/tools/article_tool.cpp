#include "view/tools/article_tool.h"

#include "core/base/error_status.h"
#include "shell/message_boxes.h"
#include "shell/string_table.h"
#include "view/tools/box_tools.h"
#include "view/tools/page_boxes.h"

namespace {

bool isDelete(ToolKey key) { return key == ToolKey::Delete || key == ToolKey::Back; }

class ArticleTool final : public PageTool {
 public:
  explicit ArticleTool(ToolContext* context) : context_(context) { Boxes().InvalidateAllBeads(); }

  bool Press(int, ViewPoint point) override {
    previous_ = point;
    Host().BeginDragCapture();
    ArticleBox& box = Article();
    if (box.GetBead() && box.HitPlus(point)) {
      box.SetExtending(true);
      return true;
    }
    if (box.GetBead() && box.HitHandle(point)) {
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
  bool Drag(int, ViewPoint point, bool) override {
    ArticleBox& box = Article();
    if (box.IsMoving()) {
      box.TrackMove({static_cast<float>(truncateToPixel(point.x) - truncateToPixel(previous_.x)),
                     static_cast<float>(truncateToPixel(point.y) - truncateToPixel(previous_.y))});
    } else if (box.IsResizing() || box.IsCreating()) {
      box.TrackCreate(point);
    }
    previous_ = point;
    return true;
  }
  bool Hover(int, ViewPoint point) override {
    Host().SetPointerCursor(CursorAt(point));
    return false;
  }
  bool Release(int, ViewPoint point, bool wasDown) override {
    if (!wasDown) return true;
    Host().EndDragCapture();
    Drag(0, point, true);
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
  void Draw(GuideCanvas& canvas) const override { context_->Boxes().Article().DrawBand(canvas); }
  void DrawFrames(PaintTarget target, std::vector<FrameLabel>* labels) const override {
    context_->Boxes().DrawThreadBeads(nullptr, target, labels);
  }
  ToolStatus Status() const override {
    const ArticleBox& box = context_->Boxes().Article();
    return {box.GetBead() != nullptr, box.GetBead() && box.IsExtending()};
  }
  // Leaving the mode finishes the article without asking; its beads go
  // from the page.
  void Cancel() override {
    Host().EndDragCapture();
    Boxes().ResetBoxes(false);
    Boxes().InvalidateAllBeads();
  }
  bool IsDrawing() const override {
    const ArticleBox& box = context_->Boxes().Article();
    return box.IsCreating() || box.IsMoving() || box.IsResizing();
  }

 private:
  ToolViewHost& Host() const { return context_->Host(); }
  PageBoxes& Boxes() const { return context_->Boxes(); }
  ArticleBox& Article() const { return context_->Boxes().Article(); }

  // A change made marks the document; 31 (nothing changed, or cancelled)
  // is quiet; another failure is told.
  void Tell(int rc) {
    if (rc == 0) Host().SetModified();
    if (rc != 0 && rc != kErrUserCancel) showAppMessage(loadStringA(kStrArticleOpFailed), nullptr, false, true);
  }

  // The "+" cursor over the marked bead's "+" (anywhere beside the
  // handles while a thread is extended), the sizing arrows over its handles.
  ToolCursor CursorAt(ViewPoint point) const {
    const ArticleBox& box = Article();
    if (!box.GetBead() && !box.IsExtending()) return kCursorCross;
    if (const int handle = box.GetBead() ? box.HitHandle(point) : 0) return handleCursor(handle);
    if (box.IsExtending() || box.HitPlus(point)) return kCursorExtendThread;
    return kCursorCross;
  }

  ToolContext* context_;
  ViewPoint previous_ = {};
};

}  // namespace

std::unique_ptr<PageTool> makeArticleTool(ToolContext& context) { return std::make_unique<ArticleTool>(&context); }
