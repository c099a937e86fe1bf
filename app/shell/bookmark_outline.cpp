/*
 * Reads a document's outline into a tree and applies single edits to it. For reading, the toolkit
 * calls addItem once per item, and a TreeFill passed along as user data remembers which child
 * lists are still open. The edits hand their result code to Succeeded, which either shows a
 * message or marks the document modified; Follow only navigates and so bypasses it.
 */
#include "shell/bookmark_outline.h"

#include <cstdlib>
#include <string>

#include "core/base/error_status.h"
#include "doc/bookmarks/bookmark.h"
#include "doc/navigate/dest.h"
#include "doc/navigate/page_map_raii.h"
#include "shell/message_boxes.h"
#include "shell/prompt.h"
#include "shell/sollex_doc.h"
#include "shell/string_table.h"

namespace {

constexpr int kErrCannotInsert = 16;

// The lists the next item may join: [0] the top level, [n] the children of
// the last item added at level n - 1.
struct TreeFill {
  std::vector<std::vector<BookmarkNode>*> levels;
};

int addItem(FPObj* item, int level, void* user) {
  auto* fill = static_cast<TreeFill*>(user);
  char16_t* title = fpBookmarkGetiTitle(item);
  // An item may be at most one level deeper than the one before it: after an item at level 1 there
  // are three open lists, so levels 0 to 2 are accepted.
  if (!title || level < 0 || static_cast<std::size_t>(level) >= fill->levels.size()) {
    std::free(title);
    return trvSetError(kErrCannotInsert, "Cannot insert new item, I don't know why...");
  }
  std::vector<BookmarkNode>* siblings = fill->levels[level];
  siblings->push_back(BookmarkNode{item, title, {}});
  std::free(title);
  // Growing `siblings` may move its nodes, which leaves pointers to the children of earlier
  // siblings dangling. Those are the deeper levels, so they are dropped here before the new item's
  // own list is opened. An item at level 0 always leaves two open lists.
  fill->levels.resize(level + 1);
  fill->levels.push_back(&siblings->back().children);
  return 0;
}

// "%d, %s: %s" of string `id` with the toolkit's current error.
std::string errorReport(int id, int rc) {
  std::string text = loadStringA(id);
  const std::string filled = std::to_string(rc) + ", " + trvErrorString() + ": " + trvGetErrorMsg();
  // The pattern is 10 characters long, the length replaced below; a string without it gets the
  // details appended.
  const std::size_t at = text.find("%d, %s: %s");
  return at == std::string::npos ? text + " " + filled : text.replace(at, 10, filled);
}

void showErrorReport(int id, int rc) {
  appPrompt().message({errorReport(id, rc), loadStringA(kStrAppTitle), PromptIcon::Stop, PromptButtons::Ok});
}

}  // namespace

int loadBookmarkTree(FPDoc* doc, std::vector<BookmarkNode>* tree) {
  tree->clear();
  // A null document counts as an empty outline, not as an error.
  if (!doc) return 0;
  TreeFill fill{{tree}};
  return fpDocForEachBookmark(doc, addItem, &fill);
}

std::vector<BookmarkNode> loadBookmarks(FPDoc* doc) {
  std::vector<BookmarkNode> tree;
  // A failed fill still returns the items read before the error.
  if (const int rc = loadBookmarkTree(doc, &tree)) showErrorReport(kStrBookmarksNotLoaded, rc);
  return tree;
}

bool BookmarkEditor::Succeeded(int rc, int id) {
  if (rc != 0) {
    showAppMessage(loadStringA(id), nullptr, false, true);
    return false;
  }
  doc_->SetModifiedFlag(true);
  return true;
}

bool BookmarkEditor::Rename(const FPObj* item, const std::u16string& title) {
  return Succeeded(fpBookmarkSetTitle(doc_->GetFPDoc(), item, title.c_str()), kStrBookmarkNotSaved);
}

bool BookmarkEditor::Remove(const FPObj* item) {
  const PromptAnswer answer = appPrompt().message(
      {loadStringA(kStrDeleteBookmarks), loadStringA(kStrAppTitle), PromptIcon::Question, PromptButtons::YesNo});
  if (answer != PromptAnswer::Yes) return false;
  return Succeeded(fpBookmarkRemove(doc_->GetFPDoc(), item), kStrBookmarkNotSaved);
}

FPObj* BookmarkEditor::Append(int page, const FPRect& rect, float zoom) {
  FPObj* added = fpBookmarkAppend(doc_->GetFPDoc(), kNewBookmarkTitle, page, &rect, zoom);
  // A null result without a toolkit error still has to count as a failure, so it gets code 16.
  const int rc = added ? 0 : trvGetError() ? trvGetError() : kErrCannotInsert;
  return Succeeded(rc, kStrBookmarkNotSaved) ? added : nullptr;
}

bool BookmarkEditor::Move(const FPObj* item, const FPObj* target, bool sibling) {
  return Succeeded(fpBookmarkMove(doc_->GetFPDoc(), item, target, sibling ? 1 : 0), kStrCannotMoveBookmark);
}

bool BookmarkEditor::Follow(const FPObj* item) {
  FPDoc* doc = doc_->GetFPDoc();
  if (!doc) return false;
  folvo::PageMapScope pageMap(doc);
  if (pageMap.code() != 0) {
    showErrorReport(kStrPageTreeNotLoaded, pageMap.code());
    return false;
  }
  FPDestInfo dest{};
  if (fpLinkGetDest(doc, item, &dest) != 0) return false;
  DocumentView* view = doc_->GetView();
  // The page must be read before the jump, or the comparison below could not tell whether it
  // changed.
  const int before = view ? view->GetPosition().page : -1;
  doc_->GoToDestination(&dest, nullptr);
  if (view && view->GetPosition().page != before) doc_->PushHistory();
  return true;
}
