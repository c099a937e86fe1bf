/*
 * Makes, marks and rewrites one annotation item of the document through a frame on the page.
 * Create takes the rectangle, asks for the page range unless the item is a link, builds the item
 * and writes it to the document; only then does SetAnnot mark it. Commit carries a later move or
 * resize into the marked item. The box holds a plain pointer, so the item must be unmarked before
 * it is freed elsewhere.
 */
#include "view/tools/annot_box.h"

#include <climits>

#include "core/base/error_status.h"
#include "core/geometry/rect.h"
#include "doc/annotitems/annot_item.h"
#include "doc/annotitems/annot_item_io.h"
#include "shell/entry_points.h"
#include "shell/message_boxes.h"
#include "shell/string_table.h"

namespace {

// The longest range text of a new box.
constexpr std::size_t kScopeTextSize = 13;

int cancelledCreation() { return trvSetError(kErrUserCancel, "User cancelled annotation creation"); }

// Pages `first` to `last` (from 0) as range text.
bool scopeText(int first, int last, std::string* text) {
  PageRange range{};
  char buffer[kScopeTextSize] = {};
  if (pageRangeAdd(&range, first, last) || pageRangeToText(buffer, sizeof buffer, &range)) return false;
  *text = buffer;
  return true;
}

}  // namespace

const char* boxKindOfMode(int mode) {
  switch (mode) {
    case 3: return kAnnotTableBox;
    case 4: return "Link";
    case 5: return kAnnotImageBox;
    case 6: return kAnnotCropBox;
    default: return nullptr;
  }
}

bool AnnotBox::GetRect(FPRect* rect, PageRange* range, bool* visible) const {
  if (!annot_) return false;
  *rect = annot_->rect;
  *range = annot_->pages;
  *visible = true;
  return true;
}

PageRGB AnnotBox::GetColour() const {
  return boxKindColour(annot_ && annot_->subtype ? annot_->subtype->text : "");
}

// A hatched frame is still filled in, but it gets no handles and the answer is false, so `frame`
// can hold data when false comes back.
bool AnnotBox::Draw(bool handles, bool enabled, BoxFrame* frame) const {
  if (!enabled || !annot_ || !annotItemFrame(Host().Model(), annot_, CurrentPage(), PageCount(), frame)) return false;
  frame->handles = handles && !frame->hatched;
  return !frame->hatched;
}

void AnnotBox::SetAnnot(AnnotItem* item) {
  annot_ = item;
  // A page rectangle serves for one item: marking drops it, so that the next item takes its frame
  // again.
  hasPageRect_ = false;
  SetVisible(item != nullptr);
  if (item) SetFrame(normalisedRect(Host().Model().PageRectToScroll(item->rect, false)));
}

void AnnotBox::RemoveFromScreen() {
  if (!annot_) return;
  // Must come before SetAnnot(nullptr), which hides the box whose area is to be repainted.
  InvalidateFrame();
  SetAnnot(nullptr);
}

void AnnotBox::SetPageRect(const FPRect& rect) {
  pageRect_ = rect;
  fpRectNormalise(&pageRect_);
  hasPageRect_ = true;
}

int AnnotBox::GetPageScope(int mode, std::string* range, int* flags, int* second) const {
  if (mode == kModeLink) return cancelledCreation();
  int answer = 0;
  *flags = 0;
  if (!askBoxPageRange(&answer, flags, second, mode)) return cancelledCreation();
  const int first = CurrentPage();
  // INT_MAX stands for all pages to the end; other answers count pages from the one shown: at page
  // index 4 an answer of 3 gives 4 to 6.
  const int last = answer == INT_MAX ? kAnnotEndLastPage : first + answer - 1;
  return scopeText(first, last, range) ? 0 : trvGetError();
}

FPDoc* AnnotBox::Document() const {
  FPPage* page = Host().CurrentPage();
  return page ? page->doc : nullptr;
}

AnnotItem* AnnotBox::CreateAnnot(int mode, int page) {
  const FPRect rect = hasPageRect_ ? pageRect_ : FramePageRect();
  std::string range;
  int flags = 0, second = 1;
  const char* kind = boxKindOfMode(mode);
  if (!kind) {
    trvSetError(kErrInvalidArgument, "Improper link type, internal error");
    return nullptr;
  }
  // A link belongs to the given `page` alone, so no range is asked; the other kinds start at the
  // page shown.
  if (mode == kModeLink) {
    PageRange pages{};
    if (!link_) {
      trvSetError(kErrInvalidArgument, "Improper link type, internal error");
      return nullptr;
    }
    if (!scopeText(page, page, &range) || pageRangeParse(&pages, range.c_str())) return nullptr;
    return CreateLinkAnnot(rect, pages, 0, 1, page, link_->dialog, link_->shown);
  }
  if (GetPageScope(mode, &range, &flags, &second)) return nullptr;
  TRVRect box;
  trvRectFromFPRect(&box, &rect);
  return trvAnnotCreate(kind, range.c_str(), &box, flags, second, nullptr);
}

int AnnotBox::Create(int mode, int page) {
  int rc = 0;
  const ViewRect frame = Frame();
  // A frame without width or height counts as cancelled, unless a page rectangle was set to take
  // its place.
  if (!hasPageRect_ && (frame.left == frame.right || frame.top == frame.bottom)) {
    rc = quietCancel();
  } else if (AnnotItem* item = CreateAnnot(mode, page)) {
    rc = Document() ? trvAnnotWriteToDoc(item, Document()) : trvSetError(kErrDoesNotExist, "No document");
    if (rc) {
      // The write failed, so the item is still this method's to free; after a successful write it
      // must not be.
      trvAnnotFree(item);
      EraseDragFrame();
    } else {
      SetAnnot(item);
    }
  } else {
    rc = trvGetError();
  }
  if (mode == kModeTableBox) showMessage(loadStringA(kStrTableBoxNeedsSave));
  return rc;
}

int AnnotBox::Commit() {
  if (!annot_ || !Document()) return trvSetError(kErrDoesNotExist, "No box to change");
  const FPRect moved = FramePageRect();
  TRVRect now, before;
  trvRectFromFPRect(&now, &moved);
  trvAnnotGetInfo(annot_, nullptr, &before, nullptr, nullptr, nullptr);
  if (int rc = trvAnnotAlter(annot_, nullptr, &now, nullptr, nullptr)) return rc;
  const int rc = trvAnnotWriteToDoc(annot_, Document());
  // The item took the new rectangle before the write, so the old one goes back to undo that
  // change.
  if (rc) trvAnnotAlter(annot_, nullptr, &before, nullptr, nullptr);
  return rc;
}
