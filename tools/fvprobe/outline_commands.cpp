// fvprobe outline and edit-outline: the document outline listed, and
// bookmarks added, renamed, deleted and moved.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "core/text/istr_convert.h"
#include "doc/bookmarks/bookmark.h"
#include "doc/navigate/dest.h"
#include "doc/navigate/page_map.h"
#include "doc/page/page.h"
#include "doc/write/save.h"
#include "fvprobe/commands.h"
#include "fvprobe/document_args.h"

namespace {

// The title as UTF-8 on one line: control characters become spaces.
std::string titleText(const FPObj* item) {
  // Both buffers belong to this function and are freed once text holds its own copy. A failed
  // conversion gives an empty title.
  char16_t* title = fpBookmarkGetiTitle(item);
  char* utf8 = istrtoUTF8Alloc(title);
  std::string text = utf8 ? utf8 : "";
  std::free(utf8);
  std::free(title);
  return probeLineText(text);
}

// The destination's page from 1, or "" when it leads to no page.
std::string pageText(FPDoc* doc, const FPObj* item) {
  FPDestInfo dest{};
  // Set beforehand so that a call which succeeds without filling in a page reads as no page, and
  // not as index 0, which would print as 1.
  dest.pageNumber = kPageNotFound;
  if (fpLinkGetDest(doc, item, &dest) != 0 || dest.pageNumber == kPageNotFound) return "";
  return std::to_string(dest.pageNumber + 1);
}

int printItem(FPObj* item, int level, void* user) {
  FPDoc* doc = static_cast<FPDoc*>(user);
  // Two spaces for each level, so level 2 is indented by four. The tab is written even when no
  // page follows.
  std::printf("%s%s\t%s\n", std::string(2 * static_cast<std::size_t>(level), ' ').c_str(), titleText(item).c_str(),
              pageText(doc, item).c_str());
  return 0;
}

int printOutline(FPDoc* doc) { return fpDocForEachBookmark(doc, printItem, doc) ? probeFail("outline") : 0; }

int collectItem(FPObj* item, int, void* user) {
  static_cast<std::vector<FPObj*>*>(user)->push_back(item);
  return 0;
}

// Flattens the outline in the same walk that printOutline uses, so the nth printed line is item n
// for the edit operations.
std::vector<FPObj*> itemsInOrder(FPDoc* doc) {
  std::vector<FPObj*> items;
  fpDocForEachBookmark(doc, collectItem, &items);
  return items;
}

// Item `text` (from 1) of the outline as it stands.
FPObj* itemNumbered(FPDoc* doc, const char* text) {
  int32_t number = 0;
  if (!readProbeNumber(text, &number) || number < 1) return nullptr;
  // Collected afresh on each call, because an earlier operation may have shifted the numbers.
  const std::vector<FPObj*> items = itemsInOrder(doc);
  if (static_cast<std::size_t>(number) > items.size()) {
    std::fprintf(stderr, "fvprobe: the outline has %zu items\n", items.size());
    return nullptr;
  }
  return items[static_cast<std::size_t>(number) - 1];
}

// Owns the converted title and frees it at the end of the scope. It must not be copied, as both
// copies would free the same buffer. The units are null when the word is absent.
struct Title {
  explicit Title(const char* text) : units(text ? utf8toistrAlloc(text) : nullptr) {}
  ~Title() { std::free(units); }
  char16_t* units;
};

int add(FPDoc* doc, ProbeWords& words) {
  Title title(words.take());
  int32_t page = 0;
  if (!title.units || !readProbeNumber(words.take(), &page) || page < 1) return probeUsage();
  FPPage* record = fpDocGetPage(doc, page - 1);
  if (!record) return probeFail("add");
  // Copied out of the page so that the page can be released before the bookmark is added.
  const FPRect view = record->cropBox;
  fpPageRelease(record);
  return fpDocAddBookmark(doc, title.units, page - 1, &view, 0) ? 0 : probeFail("add");
}

int rename(FPDoc* doc, ProbeWords& words) {
  FPObj* item = itemNumbered(doc, words.take());
  // The title is taken before the item is checked, as the words must be consumed in their given
  // order: number, then title.
  Title title(words.take());
  if (!item || !title.units) return probeUsage();
  return fpBookmarkSetTitle(doc, item, title.units) ? probeFail("rename") : 0;
}

int remove(FPDoc* doc, ProbeWords& words) {
  FPObj* item = itemNumbered(doc, words.take());
  if (!item) return probeUsage();
  return fpBookmarkDelete(doc, item) ? probeFail("delete") : 0;
}

int move(FPDoc* doc, ProbeWords& words) {
  FPObj* item = itemNumbered(doc, words.take());
  const char* where = words.take();
  // Both numbers refer to the outline as it stands before the move.
  FPObj* target = itemNumbered(doc, words.take());
  if (!item || !where || !target) return probeUsage();
  const bool after = std::strcmp(where, "AFTER") == 0 || std::strcmp(where, "after") == 0;
  const bool into = std::strcmp(where, "INTO") == 0 || std::strcmp(where, "into") == 0;
  if (!after && !into) return probeUsage();
  // One flag carries the choice: true places the item after the target, false inside it.
  return fpBookmarkMove(doc, item, target, after) ? probeFail("move") : 0;
}

int edit(FPDoc* doc, ProbeWords& words, const char* out) {
  // Operations run in turn on the same document, so after "delete 2" the former item 3 answers to
  // 2, provided item 2 had no children. The first failure returns before the save, and the output
  // is not written.
  while (!words.done()) {
    const std::string operation = words.take();
    int rc;
    if (operation == "add") rc = add(doc, words);
    else if (operation == "rename") rc = rename(doc, words);
    else if (operation == "delete") rc = remove(doc, words);
    else if (operation == "move") rc = move(doc, words);
    else rc = probeUsage();
    if (rc) return rc;
  }
  if (fpDocSave(out, doc, 0, 0, 0) != 0) return probeFail(out);
  // Counted again after the edits, with nested items included.
  std::printf("bookmarks: %zu\n", itemsInOrder(doc).size());
  return 0;
}

}  // namespace

int probeOutline(int argc, char** argv) { return runProbeListing(argc, argv, printOutline); }

int probeEditOutline(int argc, char** argv) { return runProbeEdit(argc, argv, edit); }
