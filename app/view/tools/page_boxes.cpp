/*
 * Connects the view's two lasting frames, linkBox_ and articleBox_, with the document's annotation
 * list and the page's beads. A press goes through BeginBoxAt, which picks creating, resizing or
 * moving, and CommitBoxCreate turns a finished new frame into an item of the list. Walks over many
 * items or beads use temporary boxes, so the user's own mark and drag stay as they are. An article
 * being extended has to pass through EndArticleEdit before its frame is cleared, and frames are
 * repainted before they let go of what they mark.
 */
#include "view/tools/page_boxes.h"

#include "core/base/error_status.h"
#include "core/objects/array.h"
#include "doc/annotitems/annot_item.h"
#include "doc/page/page.h"
#include "export/job/box_lookups.h"
#include "shell/message_boxes.h"
#include "shell/sollex_doc.h"
#include "shell/string_table.h"
#include "view/page_space.h"

namespace {

constexpr int kModeArticle = 2;

// Each bead of the page's bead array (entries that are no bead skipped)
// marked by a box of its own.
template <typename Visit>
void forEachPageBead(ToolHost* host, Visit visit) {
  FPPage* page = host->CurrentPage();
  // A missing page or bead array gives a count of 0, and nothing is visited.
  const FPObj* beads = page ? fpPageGetBeads(page) : nullptr;
  const int32_t count = beads ? fpObjArrayCount(beads) : 0;
  for (int32_t i = 0; i < count; ++i) {
    // A fresh box for each bead starts with no label place or drag state; the visitor may use it
    // during the call but must not keep it.
    ArticleBox box(host);
    if (box.SetBead(fpObjArrayGet(beads, i))) visit(box);
  }
}

}  // namespace

AnnotItem* PageBoxes::BoxAtPoint(AnnotItem* after, ViewPoint point, int kind, ViewRect* rect) const {
  CSollexVantaDoc* doc = Document();
  if (!doc || !doc->GetFPDoc() || !host_->CurrentPage()) return nullptr;
  // Starting behind `after` lets a caller pass the last result back in to reach further boxes
  // under the same point.
  AnnotItem* from = after ? trvAnnotNext(after) : doc->GetAnnotList();
  const PageViewModel& model = host_->Model();
  const ViewPoint at = model.ScrollPointToPage(point);
  TRVRect found{};
  AnnotItem* item =
      findAnnotItemAt(from, at.x, at.y, PageNumber(), model.GetPageCount(), kind ? boxKindOfMode(kind) : nullptr, &found);
  // `rect` is written on a hit alone, so the caller's value survives a miss.
  if (item && rect)
    *rect = normalisedRect(model.PageRectToScroll(FPRect{found.top, found.left, found.bottom, found.right}, false));
  return item;
}

AnnotItem* PageBoxes::CropBoxOfPage(AnnotItem* after) const {
  CSollexVantaDoc* doc = Document();
  if (!doc) return nullptr;
  return findCropBoxItem(after ? trvAnnotNext(after) : doc->GetAnnotList(), PageNumber(), host_->Model().GetPageCount());
}

// A press beside the boxes lets go of the box marked before.
void PageBoxes::BeginBoxAt(int mode, ViewPoint point) {
  AnnotItem* item = BoxAtPoint(nullptr, point, mode, nullptr);
  if (!item) {
    // Taken off before BeginCreate, whose Reset forgets the frame and the place of its labels.
    linkBox_.RemoveFromScreen();
    linkBox_.BeginCreate(point);
    return;
  }
  // The item is marked first because HitHandle, BeginResize and BeginMove work on the box's own
  // frame, which must be this item's.
  linkBox_.SetAnnot(item);
  linkBox_.InvalidateFrame();
  if (linkBox_.HitHandle(point)) {
    linkBox_.BeginResize(point);
  } else {
    linkBox_.BeginMove();
  }
}

// The frame is the one the user saw dragged: kept on the page, and flat
// where the pointer stayed within the dead zone.
int PageBoxes::CommitBoxCreate(int mode, int page, const FPRect* pageRect, const LinkRequest* link) {
  CSollexVantaDoc* doc = Document();
  if (!doc || !doc->GetFPDoc()) return trvSetError(kErrDoesNotExist, "No document for the box");
  // The list is read before the new item is written, which it would read again.
  doc->GetAnnotList();
  AnnotBox made(host_);
  // A given rectangle gets a box of its own, so a frame the user is dragging meanwhile is not
  // overwritten.
  AnnotBox& box = pageRect ? made : linkBox_;
  if (pageRect) {
    // No drag has set the flag here, and FinishCreate gives a quiet 31 for an unchanged box.
    made.SetChanged(true);
    made.SetPageRect(*pageRect);
  } else if (page != PageNumber() || !linkBox_.IsValid()) {
    if (linkBox_.IsValid(true)) linkBox_.EraseDragFrame();
    linkBox_.Reset();
    // A frame that is too small, or a page other than the one shown, also returns 0, so 0 does not
    // prove that an item was made.
    return 0;
  }
  // The request is lent for the length of FinishCreate and taken back before the result is looked
  // at, so no path leaves the box pointing at the caller's object.
  box.SetLinkRequest(link);
  const int rc = box.FinishCreate(mode, page);
  box.SetLinkRequest(nullptr);
  if (rc) return rc;
  AnnotItem* item = box.GetAnnot();
  // `made` ends with this call, so the mark passes to the lasting frame, provided the item's page
  // is the one shown.
  if (pageRect && page == PageNumber()) linkBox_.SetAnnot(item);
  // The item exists by now, so the document counts as modified even when adding it to the list
  // reports an error.
  const int added = doc->AddAnnot(item);
  host_->SetModified();
  if (mode == kModeLink) host_->LinksChanged();
  return added;
}

FPRect PageBoxes::SetBoxFromPoints(ViewPoint first, ViewPoint second) {
  linkBox_.SetFrameFromPoints(first, second);
  return linkBox_.FramePageRect();
}

void PageBoxes::RefreshBoxFrames(int mode, bool handles, PaintTarget target, std::vector<FrameLabel>* labels) const {
  CSollexVantaDoc* doc = Document();
  if (!doc || !doc->GetFPDoc()) return;
  const PageViewModel& model = host_->Model();
  DrawBoxFrames(model, doc->GetAnnotList(), PageNumber(), model.GetPageCount(), mode, target, labels);
  BoxFrame frame;
  // Drawn after the list's frames and with force, so the marked box shows even when it is hidden.
  if (linkBox_.Draw(handles, true, &frame)) drawBoxFrame(target, frame, labels);
}

void PageBoxes::InvalidateAllAnnotBoxes() {
  CSollexVantaDoc* doc = Document();
  if (!doc || !doc->GetFPDoc()) return;
  // A box apart from linkBox_, so that walking the list does not change what the user has marked.
  AnnotBox box(host_);
  for (AnnotItem* item = doc->GetAnnotList(); item; item = trvAnnotNext(item)) {
    if (!item->subtype) continue;
    box.SetAnnot(item);
    box.InvalidateFrame();
  }
}

void PageBoxes::ResetAnnotBox() {
  // Must come before Reset, which clears the label place without repainting it.
  linkBox_.RemoveFromScreen();
  linkBox_.Reset();
  linkBox_.SetLinkRequest(nullptr);
}

void PageBoxes::ResetBoxes(bool articleDialog) {
  if (articleDialog) {
    ResetArticleBox();
  } else {
    // The same steps as ResetArticleBox, but the article is finished without its dialog.
    EndArticleEdit(false);
    articleBox_.SetBead(nullptr);
    articleBox_.Reset();
  }
  ResetAnnotBox();
}

bool PageBoxes::DeleteMarkedAnnot() {
  AnnotItem* item = linkBox_.GetAnnot();
  CSollexVantaDoc* doc = Document();
  if (!item || !doc) return false;
  // Read before DeleteAnnot, after which the item may no longer be used.
  const bool link = item->subtype && item->action;
  linkBox_.RemoveFromScreen();
  // A failure is shown to the user, yet the document still counts as modified and the result is
  // true: true means that an item was marked, not that it was deleted.
  if (doc->DeleteAnnot(item)) showAppMessage(loadStringA(kStrAnnotationOpFailed), nullptr, false, true);
  host_->SetModified();
  if (link) host_->LinksChanged();
  return true;
}

int PageBoxes::EndArticleEdit(bool showDialog) {
  if (!articleBox_.GetBead() || !articleBox_.IsExtending()) return 1;
  const int rc = articleBox_.EditProperties(showDialog);
  // The bead stays marked here, so the user can go on extending the article.
  if (rc == kErrUserCancel) return 0;
  if (rc) {
    // A failure does not stop the clean-up: the frame below still lets go of the bead and the
    // result is 1.
    showAppMessage(loadStringA(kStrCannotFinishArticle), nullptr, false, true);
  } else if (showDialog) {
    host_->SetModified();
  }
  // Repainted while the bead is still marked; afterwards the box would no longer know which place
  // to repaint.
  articleBox_.InvalidateFrame();
  articleBox_.SetBead(nullptr);
  return 1;
}

int PageBoxes::CommitArticleBoxCreate() {
  ArticleBox& box = articleBox_;
  if (!box.IsValid()) {
    if (box.IsValid(true)) box.EraseDragFrame();
    box.Restore();
    // The same 0 as for a bead that was made, so a caller cannot tell a frame that was too small
    // from success.
    return 0;
  }
  return box.FinishCreate(kModeArticle, PageNumber());
}

void PageBoxes::ResetArticleBox() {
  // The result is not looked at, so even after a Cancel in the dialog the bead is let go.
  EndArticleEdit(true);
  articleBox_.SetBead(nullptr);
  articleBox_.Reset();
}

void PageBoxes::InvalidateAllBeads() {
  forEachPageBead(host_, [](ArticleBox& box) { box.InvalidateFrame(); });
}

void PageBoxes::DrawThreadBeads(const FPObj* thread, PaintTarget target, std::vector<FrameLabel>* labels) const {
  forEachPageBead(host_, [&](ArticleBox& box) {
    if (thread && !box.InThread(thread)) return;
    BoxFrame frame;
    // The temporary box draws the bead, but the lasting frame decides whether it is the marked
    // one.
    if (box.DrawWithLabel(articleBox_.Marks(box.GetBead()), &frame)) drawBoxFrame(target, frame, labels);
  });
}

FPObj* PageBoxes::BeadAtPoint(ViewPoint point, ViewRect* rect) const {
  FPPage* page = host_->CurrentPage();
  CSollexVantaDoc* doc = Document();
  TRVDoc* layout = page && doc ? doc->GetTRVDoc() : nullptr;
  if (!layout) return nullptr;
  const ViewPoint at = host_->Model().ScrollPointToPage(point);
  // Beads are kept in the page's own space.
  const FPPoint own = uprightPointToPage(page, {at.x, at.y});
  FPRect found{};
  FPObj* bead = findBeadAt(layout, page->index, own.x, own.y, &found);
  // The way back for the rectangle reverses the way in for the point: page space, upright page,
  // then scroll coordinates.
  if (bead && rect) *rect = normalisedRect(host_->Model().PageRectToScroll(pageRectToUpright(page, found), false));
  return bead;
}
