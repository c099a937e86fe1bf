#pragma once
// The bookmark pane without a window: the document's outline read as a
// tree, and the pane's edits (rename, delete, insert, move, follow), each
// made at once in the outline through the toolkit and marking the document
// modified. Failures are shown through the prompt with the toolkit error.
#include <string>
#include <vector>

#include "core/geometry/geometry_types.h"
#include "core/objects/object.h"

class CSollexVantaDoc;

struct BookmarkNode {
  FPObj* item = nullptr;  // the outline item, owned by the document
  std::u16string title;
  std::vector<BookmarkNode> children;
};

// The outline of `doc` in reading order (none without an outline): 0, or
// the error that stopped the fill (error 16 for an item without a title;
// the items read before it stay in `tree`).
int loadBookmarkTree(FPDoc* doc, std::vector<BookmarkNode>* tree);
// loadBookmarkTree, showing string 826 with the error when it fails.
std::vector<BookmarkNode> loadBookmarks(FPDoc* doc);

constexpr const char16_t* kNewBookmarkTitle = u"New Bookmark";

class BookmarkEditor {
 public:
  explicit BookmarkEditor(CSollexVantaDoc* doc) : doc_(doc) {}

  // Sets the title (also an unchanged one): true on success.
  bool Rename(const FPObj* item, const std::u16string& title);
  // Asks first (string 636); true when the bookmark and its children went.
  bool Remove(const FPObj* item);
  // A new last top-level bookmark titled "New Bookmark" to `page` (from 0)
  // at the top left of `rect` and `zoom`; null when it failed (shown).
  FPObj* Append(int page, const FPRect& rect, float zoom);
  // Moves the bookmark after `target` (`sibling`) or to the end of its
  // children: true on success.
  bool Move(const FPObj* item, const FPObj* target, bool sibling);
  // Shows where the bookmark leads and records the move in the history of
  // views when the page changed; false when its destination cannot be read.
  bool Follow(const FPObj* item);

 private:
  // Shows string `id` with the toolkit's error when `rc` is an error.
  bool Succeeded(int rc, int id);

  CSollexVantaDoc* doc_;
};
