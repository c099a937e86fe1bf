/*
 * Creates outline items and links them into the tree. New items start as empty dictionary objects;
 * they are first linked to siblings and parent, then given a title and destination. The functions
 * that only add an item neither refresh /Count nor mark the document modified themselves, so their
 * caller has to do both, as fpDocAddBookmark does. A failure part way returns null or an error
 * without undoing links already put.
 */
#include "core/base/error_status.h"
#include "core/objects/dict_find.h"
#include "core/geometry/rect.h"
#include "core/objects/dict.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/objects/object_make.h"
#include "core/objects/object_table.h"
#include "doc/bookmarks/bookmark.h"
#include "doc/bookmarks/bookmark_links_internal.h"
#include "doc/model/dict_link.h"
#include "doc/model/change_state.h"
#include "doc/navigate/dest_make.h"
#include "doc/model/text_entry.h"

namespace {

// A new empty dictionary stored as a new object; the stored object.
FPObj* newItem(FPDoc* doc) {
  FPDict* dict = fpDocNewDictObj(doc);
  return dict ? fpDocGetObj(doc, dict->ownKey) : nullptr;
}

// The root as a dictionary object, a stream root standing for its dictionary.
FPObj rootObject(FPDoc* doc) {
  // The result is a local object around the outline's dictionary, or a null object when there is
  // no outline, which callers tell apart by its type.
  FPDict* dict = bookmarkDict(fpDocGetOutlines(doc), 1);
  return dict ? fpObjMakeDict(dict) : fpObjMakeBare(kObjNull);
}

}  // namespace

FPObj* fpOutlinesCreate(FPDoc* doc) {
  FPObj* root = newItem(doc);
  if (!root || fpDictPutName(root->v.dict, "Type", "Outlines")) return nullptr;
  return root;
}

int fpDocSetOutlines(FPDoc* doc, const FPObj* root) {
  if (!doc || !doc->catalog) return trvSetError(kErrInvalidArgument, "No catalog for /Outlines");
  if (int rc = fpDictPutLink(doc->catalog, "Outlines", root)) return rc;
  fpDocSetModified(doc);
  return 0;
}

FPObj* fpBookmarkInsertAfter(FPDoc* doc, const FPObj* item) {
  if (!bookmarkDict(item)) {
    trvSetError(kErrTypeCheck, "Not a dict object");
    return nullptr;
  }
  FPObj* added = newItem(doc);
  if (!added) return nullptr;
  FPDict* addedDict = bookmarkDict(added);
  // The new item goes to the end of the sibling chain, not directly behind the given item: for A,
  // B, C and item A the result is A, B, C, new.
  FPObj* last = fpBookmarkLastSibling(item);
  if (fpDictPutLink(bookmarkDict(last), "Next", added) || fpDictPutLink(addedDict, "Prev", last)) return nullptr;
  // Without a parent only the sibling links are set, and no /Last is updated.
  if (FPObj* parent = fpBookmarkGetParent(item)) {
    if (fpDictPutLink(bookmarkDict(parent), "Last", added) || fpDictPutLink(addedDict, "Parent", parent)) return nullptr;
  }
  return added;
}

FPObj* fpBookmarkAddFirstChild(FPDoc* doc, const FPObj* parent) {
  FPDict* parentDict = bookmarkDict(parent);
  if (!parentDict) {
    trvSetError(kErrTypeCheck, "Not a dict object");
    return nullptr;
  }
  FPObj* added = newItem(doc);
  // Both /First and /Last are overwritten, so children the parent already had would drop out of
  // the tree. fpBookmarkAddChild comes here only when there is no first child.
  if (!added || fpDictPutLink(parentDict, "First", added) || fpDictPutLink(parentDict, "Last", added) ||
      fpDictPutLink(bookmarkDict(added), "Parent", parent)) {
    return nullptr;
  }
  return added;
}

FPObj* fpBookmarkAddChild(FPDoc* doc, const FPObj* item) {
  FPObj* first = fpBookmarkGetFirst(item, 0);
  // Any existing child will do as the anchor, since the insertion looks for the end of the chain
  // itself.
  return bookmarkDict(first) ? fpBookmarkInsertAfter(doc, first) : fpBookmarkAddFirstChild(doc, item);
}

int fpBookmarkSetTitle(FPDoc* doc, const FPObj* item, const char16_t* title) {
  int changed = 0;
  if (int rc = fpDictPutText(bookmarkDict(item), "Title", title, &changed)) return rc;
  // Setting an equal title leaves the document's modified state alone.
  if (changed) fpDocSetModified(doc);
  return 0;
}

FPObj* fpBookmarkSetTitleAndDest(FPDoc* doc, const FPObj* item, const char16_t* title, const FPRect* rect,
                                 int32_t pageIndex, float zoom) {
  FPDict* dict = bookmarkDict(item);
  // Works on a copy, so the caller's rectangle, which must not be null, stays as passed.
  FPRect view = *rect;
  fpRectNormalise(&view);
  const float values[] = {view.left, view.top, zoom};
  FPArray* dest = fpDestArrayCreate(doc, pageIndex, "XYZ", values, 3);
  // The destination array is made before the title is put, so a page outside the document fails
  // with the item's old title intact.
  if (!dest || fpDictPutText(dict, "Title", title, nullptr)) return nullptr;
  const FPObj destObj = fpObjMakeArray(dest);
  if (fpDictPutKey(dict, "Dest", &destObj)) return nullptr;
  return const_cast<FPObj*>(item);
}

FPObj* fpDocAddBookmark(FPDoc* doc, const char16_t* title, int32_t pageIndex, const FPRect* rect, float zoom) {
  FPObj root = rootObject(doc);
  if (root.type != kObjDict) {
    FPObj* made = fpOutlinesCreate(doc);
    if (!made || fpDocSetOutlines(doc, made)) return nullptr;
    // From here on a new root and an existing one are handled alike, through the local object.
    root = *made;
  }
  FPObj* first = fpBookmarkGetFirst(&root, 0);
  FPObj* added = bookmarkDict(first) ? fpBookmarkInsertAfter(doc, first) : fpBookmarkAddFirstChild(doc, &root);
  if (!added || !fpBookmarkSetTitleAndDest(doc, added, title, rect, pageIndex, zoom)) return nullptr;
  // A top-level item of a damaged outline may lack /Parent; the new one has it.
  if (fpDictPutLink(bookmarkDict(added), "Parent", &root) || fpDictPutLink(root.v.dict, "Last", added)) return nullptr;
  // The root counts the item too, so readers that trust /Count see it.
  if (fpBookmarkUpdateCount(doc, &root)) return nullptr;
  // Reached only after links, title, destination and counts have all succeeded; a newly made root
  // has already marked the document by then.
  fpDocSetModified(doc);
  return added;
}

FPObj* fpBookmarkAppend(FPDoc* doc, const char16_t* title, int32_t pageIndex, const FPRect* rect, float zoom) {
  return fpDocAddBookmark(doc, title, pageIndex, rect, zoom);
}
