/*
 * Decides which fonts have all their uses in page content, and collects the character codes those
 * pages show. subsetFindUses walks the document from the trailer with OutsideReach, which hands
 * the resources of pages and page-tree nodes to FontRoutes. Fonts met along those routes are noted
 * as shown, whereas anything the general walk reaches rules out the fonts that depend on it.
 * subsetFontParts supplies the objects a font depends on, and a second pass ties shown fonts to
 * page numbers. subsetGatherCodes reads such pages' display lists. Doubt is settled as "not
 * known", so that a font is not trimmed on incomplete evidence.
 */
#include "doc/write/font_subset_uses_internal.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "core/base/error_status.h"
#include "core/filters/stream_record.h"
#include "core/objects/dict_find.h"
#include "core/objects/document_record.h"
#include "core/objects/object_table.h"
#include "doc/content/text_node.h"
#include "doc/model/object_reach_internal.h"
#include "doc/page/page.h"
#include "doc/page/page_parse.h"

namespace {

using KeySet = std::unordered_set<FPObjKey>;
using OtherValue = std::function<void(const FPObj&, int)>;

// Forms drawn within forms, and page-tree levels, nest at most this deep.
constexpr int kMaxDepth = 32;

bool named(const FPName* name, const char* text) { return std::strcmp(name->text, text) == 0; }

// The object a value stands for (a reference resolved), or null.
FPObj* resolve(FPDoc* doc, const FPObj& value) {
  // A direct value stands for itself, so the result may point into the caller's own value and
  // lasts no longer than it does.
  if (value.type != kObjRef) return const_cast<FPObj*>(&value);
  FPObj* object = fpDocGetObj(doc, value.v.key);
  trvClearError();
  return object;
}

FPStream* formStream(FPDoc* doc, const FPObj& value) {
  FPObj* object = resolve(doc, value);
  if (!object || object->type != kObjFile || !object->v.stream || !object->v.stream->dict) return nullptr;
  FPName* subtype = fpDictFindName(object->v.stream->dict, "Subtype");
  return subtype && named(subtype, "Form") ? object->v.stream : nullptr;
}

// The routes along which page content draws fonts: a resources
// dictionary's /Font entries and the resources of the form XObjects it
// names. The wanted fonts met there are noted; every other value met goes
// to `other`.
class FontRoutes {
 public:
  // The set of wanted fonts is held by reference and must outlive this object.
  FontRoutes(FPDoc* doc, const KeySet& fonts, OtherValue other) : doc_(doc), fonts_(fonts), other_(std::move(other)) {}

  void resources(const FPObj& value, int depth) {
    FPDict* dict = firstTime(value);
    if (!dict) return;
    auto visit = [&](FPName* name, const FPObj& item) {
      if (named(name, "Font")) fontEntries(item);
      else if (named(name, "XObject")) xobjects(item, depth);
      else other_(item, depth + 1);
    };
    fpDictEachEntry(dict->entries, visit);
  }

  const KeySet& shown() const { return shown_; }

 private:
  // The dictionary of `value` when this walk has not been there; a value
  // that is no dictionary goes to `other`.
  FPDict* firstTime(const FPObj& value) {
    const FPObjKey key = fpObjOwnKey(value);
    // A direct value has key 0 and is not recorded, so it is walked at every mention. Recording
    // keyed ones first also stops resources that lead back to themselves.
    if (key && !seen_.insert(key).second) return nullptr;
    FPObj* object = resolve(doc_, value);
    if (object && object->type == kObjDict) return object->v.dict;
    // The key is taken out again because xobjects shares this set: a form first met here would
    // otherwise be skipped when it is later named as an XObject.
    if (key) seen_.erase(key);
    other_(value, 1);
    return nullptr;
  }

  void fontEntries(const FPObj& value) {
    FPDict* dict = firstTime(value);
    if (!dict) return;
    auto visit = [&](FPName*, const FPObj& item) {
      const FPObjKey key = fpObjOwnKey(item);
      // A wanted font is noted and not walked into. Passing it on would make its own descriptor
      // and program look reached from elsewhere. Other fonts are passed on, so a program they
      // share with a wanted font does count as reached.
      if (key && fonts_.count(key)) shown_.insert(key);
      else other_(item, 2);
    };
    fpDictEachEntry(dict->entries, visit);
  }

  void xobjects(const FPObj& value, int depth) {
    FPDict* dict = firstTime(value);
    if (!dict) return;
    auto visit = [&](FPName*, const FPObj& item) {
      const FPObjKey key = fpObjOwnKey(item);
      // Images, direct values and forms nested to kMaxDepth give null here and go to `other_`. In
      // the document walk, a font below too deep a form thus counts as an outside use instead of
      // being missed.
      FPStream* form = key && depth < kMaxDepth ? formStream(doc_, item) : nullptr;
      if (!form) {
        other_(item, 2);
      } else if (seen_.insert(key).second) {
        auto entry = [&](FPName* name, const FPObj& part) {
          if (named(name, "Resources")) resources(part, depth + 1);
          else other_(part, 1);
        };
        fpDictEachEntry(form->dict->entries, entry);
      }
    };
    fpDictEachEntry(dict->entries, visit);
  }

  FPDoc* doc_;
  const KeySet& fonts_;
  OtherValue other_;
  KeySet seen_;
  KeySet shown_;
};

// The pages and the nodes above them in the page tree.
KeySet pageTreeKeys(FPDoc* doc) {
  KeySet tree;
  for (int32_t i = 0; doc->pageRefs && i < doc->pageCount; ++i) {
    FPObjKey key = doc->pageRefs[i];
    // The climb stops at a node already in the set, since an earlier page went on from there; this
    // also ends a loop of Parent links. Two pages under one node add that node once, and the
    // second page's climb stops at it.
    for (int depth = 0; key && depth < kMaxDepth && tree.insert(key).second; ++depth) {
      FPObj* object = fpDocGetObj(doc, key);
      trvClearError();
      const FPObj* parent = object && object->type == kObjDict ? fpDictFind(object->v.dict, "Parent", kObjRef) : nullptr;
      key = parent ? parent->v.key : 0;
    }
  }
  return tree;
}

// The walk from the trailer that takes the resources of pages and page-tree
// nodes along the font routes only: whatever else reaches a font is a use
// that no display list shows.
class OutsideReach : public ObjectReach {
 public:
  // One FontRoutes serves the entire walk, so shown() gathers the wanted fonts of all the
  // resources visited. Values that leave the routes come back through the lambda into the general
  // walk.
  OutsideReach(FPDoc* doc, const KeySet& fonts)
      : ObjectReach(doc), tree_(pageTreeKeys(doc)), routes_(doc, fonts, [this](const FPObj& v, int d) { value(v, d); }) {}
  const KeySet& shown() const { return routes_.shown(); }

 protected:
  void visit(FPObjKey key) override {
    FPObj* object = tree_.count(key) ? fpDocGetObj(doc_, key) : nullptr;
    trvClearError();
    // Objects outside the page tree take the ordinary walk. For a page or tree node, Resources
    // alone is diverted; its other entries, such as annotations, are followed as outside uses.
    if (!object || object->type != kObjDict) return walkObject(key);
    auto visit = [&](FPName* name, const FPObj& entry) {
      if (named(name, "Resources")) routes_.resources(entry, 0);
      else value(entry, 1);
    };
    fpDictEachEntry(object->v.dict->entries, visit);
  }

 private:
  KeySet tree_;
  FontRoutes routes_;
};

// The wanted fonts each page's resources name, along the font routes; pages
// sharing a resources dictionary are looked at once. False when a page
// cannot be loaded (what it shows is then not known).
bool pagesNaming(FPDoc* doc, const KeySet& fonts, std::map<FPObjKey, SubsetFontUses>* uses) {
  std::unordered_map<const FPDict*, KeySet> byResources;
  for (int32_t i = 0; i < doc->pageCount; ++i) {
    FPPage* page = fpDocPeekPage(doc, i);
    const bool loaded = page != nullptr;
    if (!loaded) page = fpDocGetPage(doc, i);
    if (!page) {
      trvClearError();
      return false;
    }
    auto known = byResources.find(page->resources);
    if (known == byResources.end()) {
      // A new walker is needed for each resources dictionary: one shared between pages would skip
      // a form already seen for an earlier page and lose that form's fonts for this one.
      FontRoutes routes(doc, fonts, [](const FPObj&, int) {});
      FPObj value = {};
      value.type = kObjDict;
      // The dictionary is wrapped as a direct value. A page without resources leaves the walker
      // unused and is recorded with no fonts.
      value.v.dict = page->resources;
      if (page->resources) routes.resources(value, 0);
      known = byResources.emplace(page->resources, routes.shown()).first;
    }
    // A page that was already loaded belongs to someone else and is left alone.
    if (!loaded) fpPageRelease(page);
    for (FPObjKey key : known->second) (*uses)[key].pages.push_back(i);
  }
  return true;
}

// Gives 0 when the dictionary is null, the entry is missing or its value is stored directly, so 0
// means there is no separate object to replace.
FPObjKey storedKey(FPDict* dict, const char* key) {
  const FPObj* value = dict ? fpDictFindStored(dict, key) : nullptr;
  return value ? fpObjOwnKey(*value) : 0;
}

}  // namespace

// A false return can leave `parts` partly filled, so its fields count only after true.
bool subsetFontParts(FPDoc* doc, FPDict* fontDict, SubsetFontParts* parts) {
  *parts = {};
  FPDict* holder = fontDict;
  if (FPObj* descendants = fpDictFind(fontDict, "DescendantFonts")) {
    if (FPObjKey key = fpObjOwnKey(*fpDictFindStored(fontDict, "DescendantFonts"))) parts->keys.push_back(key);
    // A composite font is accepted with exactly one descendant, which then takes over as the
    // holder of the descriptor and the map.
    if (descendants->type != kObjArray || descendants->v.array->count != 1) return false;
    const FPObj& first = descendants->v.array->elements[0];
    FPObj* resolved = resolve(doc, first);
    if (!resolved || resolved->type != kObjDict) return false;
    if (FPObjKey key = fpObjOwnKey(first)) parts->keys.push_back(key);
    holder = resolved->v.dict;
  }
  parts->holder = holder;
  parts->descriptor = fpDictFindDict(holder, "FontDescriptor");
  trvClearError();
  if (FPObjKey key = storedKey(holder, "FontDescriptor")) parts->keys.push_back(key);
  parts->programKey = "FontFile2";
  parts->program = storedKey(parts->descriptor, parts->programKey);
  for (const char* key : {"FontFile", "FontFile3"}) {
    // The other two program kinds are tried for simple fonts alone; for a composite font the
    // holder differs from `fontDict` and the loop ends at once. The first key found wins, with
    // FontFile2 ahead of both.
    if (parts->program || holder != fontDict) break;
    parts->programKey = key;
    parts->program = storedKey(parts->descriptor, parts->programKey);
  }
  if (!parts->descriptor || !parts->program) return false;
  parts->keys.push_back(parts->program);
  // The usual name Identity, written directly in the dictionary, has no key and leaves 0 here.
  parts->map = storedKey(holder, "CIDToGIDMap");
  if (parts->map) parts->keys.push_back(parts->map);
  return true;
}

int subsetFindUses(FPDoc* doc, const KeySet& fonts, std::map<FPObjKey, SubsetFontUses>* uses) {
  OutsideReach reach(doc, fonts);
  reach.addTrailer();
  // The walk has to finish before reached() is consulted, since a later object could still lead to
  // a font. On an error `uses` is left as it was.
  if (int rc = reach.run()) return rc;
  for (FPObjKey key : fonts) {
    FPObj* object = fpDocGetObj(doc, key);
    trvClearError();
    SubsetFontParts parts;
    // A walk that was cut short proves nothing about unreached objects, so it makes every font
    // unknown. When an earlier test fails, subsetFontParts is not called and the loop over
    // `parts.keys` has nothing to do.
    bool known = !reach.cutShort() && !reach.reached().count(key) && object && object->type == kObjDict &&
                 subsetFontParts(doc, object->v.dict, &parts);
    for (FPObjKey part : parts.keys) known = known && !reach.reached().count(part);
    (*uses)[key].known = known;
  }
  // Pages are loaded only when the walk met a wanted font. If one cannot be loaded, it might show
  // any of the fonts, so all of them lose their known state.
  if (!reach.shown().empty() && !pagesNaming(doc, reach.shown(), uses)) {
    for (auto& entry : *uses) entry.second.known = false;
  }
  return 0;
}

// `*overflow` is not cleared here and must be false on entry. Codes already in `codes` count
// towards `limit`.
bool subsetGatherCodes(FPDoc* doc, FPFont* font, const std::vector<int32_t>& pages, int32_t limit,
                       std::vector<uint16_t>* codes, bool* overflow) {
  for (int32_t index : pages) {
    FPPage* page = fpDocPeekPage(doc, index);
    const bool loaded = page != nullptr;
    if (!loaded) page = fpDocGetPage(doc, index);
    // Noted before parsing, so that a page someone else had loaded but not parsed can be put back
    // in that state afterwards.
    const bool parsedHere = page && !page->parsed;
    const bool read = page && fpPageParse(page) == 0;
    // A galley orders characters that the list owns: the list holds them all.
    const bool whole = read && !page->incomplete;
    // A page that was not read whole contributes no codes, as the loop then starts from null.
    for (VisObj* node = whole ? page->listHead.next : nullptr; node && !*overflow; node = node->next) {
      if (node->kind != kVisText || fpVisText(node)->font != font || !fpVisText(node)->glyphs) continue;
      const FPCharString* glyphs = fpVisText(node)->glyphs;
      for (int32_t k = 0; k < glyphs->count && !*overflow; ++k) {
        const uint16_t code = glyphs->entries[k].code;
        // These two marker codes are left out and take up no room under the limit.
        if (code == kTextGapCode || code == kFontUndrawableSpace) continue;
        if (std::find(codes->begin(), codes->end(), code) != codes->end()) continue;
        // The flag is raised by the first new code beyond the limit, not by reaching it. With a
        // limit of 2 and codes 5, 7, 5, 9, the repeated 5 is skipped and 9 sets it.
        if (static_cast<int32_t>(codes->size()) == limit) *overflow = true;
        else codes->push_back(code);
      }
    }
    // Clean-up comes before both returns below, so a failed or overflowing page is restored too.
    // The codes were copied out by value and do not depend on the list.
    if (loaded && parsedHere) fpPageUnparse(page);
    if (!loaded && page) fpPageRelease(page);
    trvClearError();
    if (!whole) return false;
    if (*overflow) return true;
  }
  return true;
}
