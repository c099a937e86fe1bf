/*
 * Frames one bead of an article thread and lets the user draw, extend, resize, label and delete
 * beads. SetBead sets bead_ and thread_ together, and Forget clears both. extending_ decides what
 * a new frame becomes: while it is set the bead joins thread_, otherwise a new thread is made.
 * Create sets it; saving the properties or deleting the article ends it. Rectangles pass between
 * the page's own space, upright page space and scroll space, and a page got from fpBeadGetPage is
 * released after use.
 */
#include "view/tools/article_box.h"

#include <cmath>
#include <string>

#include "core/base/error_status.h"
#include "core/geometry/rect.h"
#include "doc/annots/annot.h"
#include "doc/page/page.h"
#include "doc/threads/thread.h"
#include "shell/article_props.h"
#include "shell/prompt.h"
#include "view/page_space.h"

namespace {

constexpr int kPlusReach = 10;
constexpr int kPlusLeft = 30, kPlusUp = 10;
// The "+" is written this far left of the frame's right edge.
constexpr int kPlusTextLeft = 20;

const void* dictOf(const FPObj* object) { return object && object->type == kObjDict ? object->v.dict : nullptr; }

// Different FPObj values can stand for the same bead or thread, so the dictionaries are compared,
// not the objects' addresses. Null or a non-dictionary equals nothing.
bool sameObject(const FPObj* a, const FPObj* b) { return dictOf(a) && dictOf(a) == dictOf(b); }

int deleteThread(FPDoc* doc, const FPObj* thread) { return fpDocDeleteThread(doc, fpDocFindThread(doc, thread)); }

}  // namespace

FPObj* lastBeadOf(const FPObj* thread) {
  const int32_t count = fpThreadCountBeads(thread);
  return count > 0 ? fpThreadGetBead(thread, count - 1) : nullptr;
}

FPDoc* ArticleBox::Document() const {
  FPPage* page = Host().CurrentPage();
  return page ? page->doc : nullptr;
}

bool ArticleBox::GetRect(FPRect* rect, PageRange* range, bool* visible) const {
  if (!bead_) {
    trvSetError(kErrNoSuchObject, "ArticleRect does not currently reference any article");
    return false;
  }
  FPPage* page = fpBeadGetPage(Document(), bead_);
  if (!page) return false;
  FPRect own{};
  fpAnnotGetRect(bead_, &own);
  *rect = pageRectToUpright(page, own);
  *range = PageRange{};
  pageRangeAdd(range, page->index, page->index);
  *visible = true;
  fpPageRelease(page);
  return true;
}

void ArticleBox::Forget() {
  bead_ = thread_ = nullptr;
  SetVisible(false);
}

bool ArticleBox::SetBead(FPObj* bead) {
  if (Marks(bead)) return true;
  // The repaint is asked for while the old frame is still marked, since Forget hides the box.
  if (bead_) InvalidateFrame();
  Forget();
  FPObj* thread = bead ? fpBeadGetThread(bead) : nullptr;
  if (!thread) return false;
  bead_ = bead;
  thread_ = thread;
  FrameBead();
  SetVisible(true);
  return true;
}

void ArticleBox::FrameBead() {
  FPRect rect;
  PageRange range;
  bool visible = false;
  if (bead_ && GetRect(&rect, &range, &visible)) SetFrame(normalisedRect(Host().Model().PageRectToScroll(rect, false)));
}

bool ArticleBox::SameThread(const FPObj* bead) const {
  return bead_ && bead && (Marks(bead) || InThread(fpBeadGetThread(bead)));
}

bool ArticleBox::Marks(const FPObj* bead) const { return bead_ && sameObject(bead, bead_); }

bool ArticleBox::InThread(const FPObj* thread) const { return thread_ && sameObject(thread, thread_); }

void ArticleBox::Restore() {
  Reset();
  FrameBead();
}

void ArticleBox::BeginNew(ViewPoint point) {
  if (!extending_) SetBead(nullptr);
  BeginCreate(point);
}

void ArticleBox::BeginMoveAndDraw() {
  BeginMove();
  InvalidateFrame();
}

// The frame is in the scroll space of the bead's page: on another page the
// same place is no part of it.
bool ArticleBox::IsOnPageShown() const {
  FPPage* page = bead_ ? fpBeadGetPage(Document(), bead_) : nullptr;
  const bool shown = page && page->index == CurrentPage();
  fpPageRelease(page);
  return shown;
}

int ArticleBox::HitBeadHandle(ViewPoint point) const { return IsOnPageShown() ? HitHandle(point) : 0; }

bool ArticleBox::HitPlus(ViewPoint point) const {
  if (!IsOnPageShown()) return false;
  const ViewRect r = normalisedRect(Frame());
  const double dx = point.x - (r.right - kPlusLeft), dy = point.y - (r.bottom - kPlusUp);
  // The distance is cut to a whole number, so anything under 11 hits: with right 200 and bottom
  // 100 the centre is 170, 90, and the point 180, 94 lies 10.77 away, which becomes 10.
  return static_cast<int>(std::sqrt(dx * dx + dy * dy)) <= kPlusReach;
}

FPObj* ArticleBox::CreateBead() {
  FPPage* page = Host().CurrentPage();
  FPDoc* doc = Document();
  if (!page || !doc) {
    trvSetError(kErrDoesNotExist, "No page for the bead");
    return nullptr;
  }
  const FPRect rect = uprightRectToPage(page, Host().Model().ScrollRectToPage(normalisedRect(Frame())));
  FPObj* thread = thread_;
  const bool isNew = !extending_ || !thread;
  if (isNew) {
    Forget();
    thread = fpDocNewThread(doc);
    if (!thread) return nullptr;
  }
  // After the marked bead when it is not the thread's last; else at the end.
  const bool inside = bead_ && !sameObject(fpBeadGetNext(bead_), fpThreadGetFirstBead(thread));
  // The beads form a ring in which the last one's next is the first. With beads 1, 2, 3 and 2
  // marked, the new one goes in after 2; with 3 marked, null is passed and it goes to the end.
  FPObj* bead = fpThreadInsertBead(thread, page, inside ? bead_ : nullptr, &rect);
  if (bead && isNew && fpThreadSetInfo(thread, "Title", "Untitled")) bead = nullptr;
  if (!bead && isNew) {
    // The thread goes again; the error that stopped the bead is told.
    const int error = trvGetError();
    // Copied, because deleteThread can replace the current error and its text.
    const std::string message = trvGetErrorMsg();
    deleteThread(doc, thread);
    trvSetError(error, "%s", message.c_str());
  }
  return bead;
}

int ArticleBox::Create(int, int) {
  if (FPObj* bead = CreateBead(); bead && SetBead(bead)) {
    extending_ = true;
    InvalidateFrame();
    return 0;
  }
  // Read before SetBead, whose own lookups can change the error.
  const int error = trvGetError() ? trvGetError() : trvSetError(kErrInternal, "The bead was not made");
  // An article being extended gets its last bead marked again; after a failed new thread
  // CreateBead has already cleared thread_, so nothing is marked.
  SetBead(thread_ ? lastBeadOf(thread_) : nullptr);
  EraseDragFrame();
  return error;
}

int ArticleBox::Commit() {
  if (!bead_) return trvSetError(kErrNoSuchObject, "There is no bead to resize");
  FPPage* page = fpBeadGetPage(Document(), bead_);
  if (!page) return trvGetError();
  const FPRect rect = uprightRectToPage(page, Host().Model().ScrollRectToPage(normalisedRect(Frame())));
  fpPageRelease(page);
  return fpBeadSetRect(bead_, &rect);
}

FPObj* ArticleBox::DeleteBead(FPDoc* doc, FPObj* bead) {
  if (Marks(bead)) {
    InvalidateFrame();
    Forget();
  }
  const FPObj* thread = fpBeadGetThread(bead);
  // The only bead takes its thread with it, so that no empty thread stays; the null tells the
  // caller that no bead is left to mark.
  if (fpThreadCountBeads(thread) == 1 && sameObject(bead, fpThreadGetFirstBead(thread))) {
    deleteThread(doc, thread);
    return nullptr;
  }
  FPObj* next = fpBeadDelete(bead);
  if (next && sameObject(next, fpThreadGetFirstBead(thread))) next = fpBeadGetNext(next);
  return next;
}

int ArticleBox::EditProperties(bool showDialog) {
  ArticleInfo info;
  if (int rc = LoadFromThread(&info, thread_)) return rc;
  if (showDialog && !appPrompt().articleProperties(&info)) return quietCancel();
  const int rc = SaveToThread(info, thread_);
  // Saving ends the extending, so the next frame starts a new article; a cancelled dialog or a
  // failed save leaves it as it was.
  if (rc == 0) extending_ = false;
  return rc;
}

int ArticleBox::DeleteWithChoice() {
  FPDoc* doc = Document();
  if (!bead_ || !doc) return 0;
  const int choice = appPrompt().deleteArticle(fpThreadCountBeads(thread_) == 1);
  if (choice == kBoxChoiceArticle) {
    // Held apart, because Forget clears thread_ before the deletion.
    const FPObj* thread = thread_;
    const int32_t count = fpThreadCountBeads(thread);
    FPObj* bead = fpThreadGetFirstBead(thread);
    // The count ends the loop, since the ring leads from the last bead back to the first. Each
    // pass marks a bead in a temporary box only to have its frame repainted.
    for (int32_t i = 0; i < count && bead; ++i, bead = fpBeadGetNext(bead)) {
      ArticleBox shown(&Host());
      shown.SetBead(bead);
      shown.InvalidateFrame();
    }
    Forget();
    extending_ = false;
    return deleteThread(doc, thread);
  }
  if (choice != kBoxChoiceBead) return quietCancel();
  // After the only bead is deleted SetBead gets null and answers false, which is no failure: with
  // the error cleared beforehand, trvGetError then gives 0.
  trvClearError();
  return SetBead(DeleteBead(doc, bead_)) ? 0 : trvGetError();
}

bool ArticleBox::DrawWithLabel(bool handles, BoxFrame* frame) const {
  if (!Draw(handles, false, frame)) return false;
  const ViewRect& r = frame->rect;
  if (handles) frame->labels.push_back({"+", r.right - kPlusTextLeft, r.bottom, LabelPlace::BottomRight, frame->colour});
  // Both indices count from 0 and the label from 1: thread index 1 and bead index 2 give "2-3".
  const int threadNumber = fpDocFindThread(Document(), thread_) + 1;
  const int beadNumber = fpBeadGetIndex(bead_) + 1;
  frame->labels.push_back({std::to_string(threadNumber) + "-" + std::to_string(beadNumber), (r.left + r.right) / 2,
                           r.top, LabelPlace::Centre, frame->colour});
  return true;
}
