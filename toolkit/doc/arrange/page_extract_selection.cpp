// Writing one page with only some of its objects: the others are excluded
// while the page, counted as changed, is extracted from its display list.
#include <unordered_set>
#include <vector>

#include "doc/arrange/page_edits.h"
#include "doc/content/vis_obj.h"

int fpPageExtractSelection(FPPage* page, const char* path, VisObj* const* nodes, int32_t count, int mode) {
  if (!page || (count > 0 && !nodes)) return fpDocExtractPages(nullptr, path, 0, 1, mode);
  const std::unordered_set<const VisObj*> kept(nodes, nodes + (count > 0 ? count : 0));
  // Only the bits set here are cleared afterwards: a node excluded before
  // stays excluded.
  std::vector<VisObj*> excluded;
  for (VisObj* n = page->listHead.next; n; n = n->next) {
    if (kept.count(n) || (n->excluded & kVisExcluded)) continue;
    n->excluded |= kVisExcluded;
    excluded.push_back(n);
  }
  // The counter alone, not the document's modified flag: the extraction
  // writes a changed page from its list and leaves the document as it was.
  const int32_t modified = page->modified;
  page->modified = modified + 1;
  const int rc = fpDocExtractPages(page->doc, path, page->index, 1, mode);
  page->modified = modified;
  for (VisObj* n : excluded) n->excluded &= static_cast<uint8_t>(~kVisExcluded);
  return rc;
}
