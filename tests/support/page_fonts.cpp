/*
 * Walks the page tree from the catalog's /Pages, handing resources down, and collects the fonts of
 * each page by object number. The Walk record carries the visited keys and the result through the
 * recursion and the addFont() callback. The returned pointers lead into the document's own
 * objects; no dictionary is copied.
 */
#include "support/page_fonts.h"

#include <set>

#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/document_record.h"
#include "core/objects/object_table.h"

namespace folvo::test {

namespace {

struct Walk {
  FPDoc* doc;
  std::set<FPObjKey> visited;
  std::map<int, FPDict*> fonts;
};

int addFont(const char*, FPObj* value, void* data) {
  auto* walk = static_cast<Walk*>(data);
  // A font dictionary written in place has no object number to list it under.
  if (value->type != kObjRef) return 0;
  FPObj* font = fpDocGetObj(walk->doc, value->v.key);
  if (font && font->type == kObjDict) walk->fonts[static_cast<int>(fpObjKeyNumber(value->v.key))] = font->v.dict;
  return 0;
}

void walkPages(Walk* walk, FPDict* node, FPDict* resources, int depth) {
  // A repeated key ends loops in /Kids; the depth limit ends them for nodes without a key.
  if (depth > 64 || (node->ownKey && !walk->visited.insert(node->ownKey).second)) return;
  // A node's own /Resources replace the inherited ones whole; the two are not merged.
  if (FPDict* own = fpDictFindDict(node, "Resources")) resources = own;
  FPArray* kids = fpDictFindArray(node, "Kids");
  if (!kids) {
    if (FPDict* fonts = fpDictFindDict(resources, "Font")) fpDictForEach(fonts, addFont, walk);
    return;
  }
  for (int32_t i = 0; i < fpArrayCount(kids); ++i) {
    FPObj* kid = fpArrayGetObj(kids, i);
    if (kid && kid->type == kObjDict) walkPages(walk, kid->v.dict, resources, depth + 1);
  }
}

}  // namespace

std::map<int, FPDict*> pageFonts(FPDoc* doc) {
  Walk walk{doc, {}, {}};
  if (FPDict* pages = fpDictFindDict(doc->catalog, "Pages")) walkPages(&walk, pages, nullptr, 0);
  return walk.fonts;
}

}  // namespace folvo::test
