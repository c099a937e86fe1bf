// fvprobe annots: the annotation items as layout reads them, or read and
// written back into a saved copy.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "core/geometry/rect.h"
#include "core/text/istr_convert.h"
#include "doc/annotitems/annot_item.h"
#include "doc/annotitems/annot_item_io.h"
#include "doc/model/document_access.h"
#include "doc/navigate/page_map_raii.h"
#include "doc/write/save.h"
#include "fvprobe/commands.h"
#include "fvprobe/document_args.h"
#include "fvprobe/link_target.h"

namespace {

// Owns the list read from a document.
struct ItemList {
  // Null until the read; the destructor releases the list, so probeAnnots can return early at any
  // point.
  AnnotItem* head = nullptr;
  ~ItemList() { trvAnnotFreeList(head); }
};

// "image-box" for "Tarvel Image Box", and so on.
std::string boxKind(const char* name) {
  // The prefix is skipped by its length and only the first space left becomes a hyphen, so the
  // name must have the prefix and a further space.
  std::string kind = lowerCase(name + std::strlen("Tarvel "));
  kind[kind.find(' ')] = '-';
  return kind;
}

// An item without contents and a failed conversion both give an empty text. The converted copy is
// freed once the string holds it.
std::string noteText(const AnnotItem* item) {
  const char16_t* contents = nullptr;
  trvAnnotGetNoteInfo(item, nullptr, nullptr, nullptr, &contents, nullptr, nullptr, nullptr, nullptr, nullptr);
  char* utf8 = contents ? istrtoUTF8Alloc(contents) : nullptr;
  std::string text = utf8 ? utf8 : "";
  std::free(utf8);
  return text;
}

void printItem(FPDoc* doc, AnnotItem* item) {
  // An action name marks a link and is tested first; only items without one are told apart by
  // subtype.
  const char* action = trvAnnotGetActionName(item);
  FPName* subtype = nullptr;
  const PageRange* range = nullptr;
  trvAnnotGetInfo(item, &subtype, nullptr, &range, nullptr, nullptr);
  std::string kind;
  std::string text;
  if (action) {
    kind = lowerCase(action);
    text = probeLinkTarget(doc, trvAnnotGetPDFAnnot(item), kind);
  } else if (std::strcmp(subtype->text, "Text") == 0) {
    kind = "note";
    text = noteText(item);
  } else {
    kind = boxKind(subtype->text);
    char pages[256];
    pageRangeToText(pages, sizeof pages, range);
    text = std::string("pages ") + pages;
  }
  text = probeLineText(text);
  // The page is the first one of the range's first part, counted from 0 and printed from 1.
  const int32_t page = pageRangePartFirst(range, 0);
  std::printf("page %d: %s %s%s%s\n", page + 1, kind.c_str(), formatProbeBox(*trvAnnotGetRect(item)).c_str(),
              text.empty() ? "" : " ", text.c_str());
}

// The items in the order of the document's pages and /Annots (a read puts
// each one in front).
void printItems(FPDoc* doc, AnnotItem* list) {
  std::vector<AnnotItem*> items;
  // The list can be followed only forwards, so the pointers are gathered before the walk back.
  for (AnnotItem* item = list; item; item = trvAnnotNext(item)) items.push_back(item);
  for (auto it = items.rbegin(); it != items.rend(); ++it) printItem(doc, *it);
}

// Both changes to the document come before the save, or the copy would lack them. A failing step
// ends the command, so nothing is saved after a failed write or delete.
int rewrite(FPDoc* doc, AnnotItem* list, const char* out) {
  if (trvAnnotWriteListToDoc(list, doc) != 0) return probeFail("write annots");
  if (trvAnnotDeleteRemoved(list, doc) != 0) return probeFail("delete annots");
  if (fpDocSave(out, doc, 0, 0, 0) != 0) return probeFail(out);
  int count = 0;
  for (AnnotItem* item = list; item; item = trvAnnotNext(item)) ++count;
  std::printf("annots: %d\n", count);
  return 0;
}

}  // namespace

int probeAnnots(int argc, char** argv) {
  DocArgs args;
  if (!parseDocArgs(argc, argv, &args)) return probeUsage();
  const char* out = nullptr;
  // Exactly two leftover arguments, --rewrite and a path, choose the saved copy; none at all
  // chooses printing.
  if (args.rest.size() == 2 && std::strcmp(args.rest[0], "--rewrite") == 0)
    out = args.rest[1];
  else if (!args.rest.empty())
    return probeUsage();
  ProbeDocument doc(args);
  if (doc.failed()) return doc.failed();
  // Declared after the document and before the items, so on return the items are freed first, then
  // the map, then the document.
  folvo::PageMapScope map(doc.get());
  if (map.code()) return probeFail("page map");
  // Cleared so that an error seen after the read comes from the read: a null list without one is a
  // document with no items.
  trvClearError();
  ItemList items;
  items.head = trvAnnotReadFromDoc(nullptr, doc.get());
  if (!items.head && trvGetError()) return probeFail("read annots");
  if (out) return rewrite(doc.get(), items.head, out);
  printItems(doc.get(), items.head);
  return 0;
}
