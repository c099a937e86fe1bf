#include "doc/write/resource_prune.h"

#include <cstring>
#include <new>

#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/objects/object_table.h"
#include "doc/page/page_state.h"
#include "doc/write/resource_reach.h"
#include "fonts/font/font_record.h"

namespace {

using KeySet = std::unordered_set<FPObjKey>;

// A list that stops short of the page, or text still held by the editing
// engine's galleys, does not tell what the page uses.
bool listIsWhole(const FPPage* page) { return page->parsed && !page->incomplete && !page->galleys; }

// A Type 3 font without resources of its own draws its glyphs with the
// page's resources, whatever its procedures name there.
bool drawsWithPageResources(FPFont* font) {
  return (font->kind & kFontType3) && !fpDictFind(font->dict, "Resources");
}

void noteUse(PrunePage* page, const FPDict* dict) {
  if (!dict) return;
  if (dict->ownKey) {
    page->usedKeys.insert(dict->ownKey);
  } else {
    page->usedDicts.insert(dict);
  }
}

// What the page's nodes use; false when the page's resources may be used
// beyond what its nodes show.
bool collectUses(PrunePage* page) {
  for (VisObj* node = page->page->listHead.next; node; node = node->next) {
    if (node->kind == kVisText) {
      FPFont* font = fpVisText(node)->font;
      if (!font || !font->dict) continue;
      if (drawsWithPageResources(font)) return false;
      noteUse(page, font->dict);
    } else if (node->kind == kVisImage) {
      // Strips joined into one image keep their own XObjects.
      for (VisObj* strip = node; strip; strip = fpVisImage(strip)->nextStrip)
        if (FPStream* stream = fpVisImage(strip)->xobjectStream) noteUse(page, stream->dict);
    } else if (node->kind == kVisFormStart) {
      if (FPStream* stream = fpVisForm(node)->formStream) noteUse(page, stream->dict);
    }
  }
  return true;
}

std::vector<PrunePage> editedPages(FPDoc* doc) {
  std::vector<PrunePage> pages;
  for (int32_t i = 0; doc->pages && i < doc->pageCount; ++i) {
    FPPage* page = doc->pages[i];
    if (!page || !fpPageIsEdited(page) || !listIsWhole(page)) continue;
    PrunePage use{page, {}, {}};
    if (collectUses(&use)) pages.push_back(std::move(use));
  }
  return pages;
}

// Only the page that looks into a dictionary, and nothing kept, holds it.
bool heldByOnePage(const ReachResult& reach, const FPDict* dict) {
  auto visits = reach.pageVisits.find(dict);
  return visits != reach.pageVisits.end() && visits->second == 1 && !(dict->ownKey && reach.reached.count(dict->ownKey));
}

FPObjKey storedKey(FPDict* dict, const char* key) {
  const FPObj* value = fpDictFindStored(dict, key);
  if (!value) return 0;
  if (value->type == kObjRef) return value->v.key;
  if (value->type == kObjDict) return value->v.dict->ownKey;
  if (value->type == kObjFile && value->v.stream && value->v.stream->dict) return value->v.stream->dict->ownKey;
  return 0;
}

bool subtypeIs(FPDict* font, const char* name) {
  FPName* subtype = fpDictFindName(font, "Subtype");
  return subtype && std::strcmp(subtype->text, name) == 0;
}

// The font whose descriptor holds the program: a Type 0 font's first
// descendant; null when it has none.
FPDict* programFont(FPDict* font) {
  FPObj* descendants = fpDictFind(font, "DescendantFonts", kObjArray);
  if (!descendants || descendants->v.array->count < 1) return nullptr;
  const FPObj& first = descendants->v.array->elements[0];
  const FPObj* resolved = first.type == kObjRef ? fpDocGetObj(font->owner, first.v.key) : &first;
  return resolved && resolved->type == kObjDict ? resolved->v.dict : nullptr;
}

// The font program streams of a dropped font go with it, unless something
// kept reaches them. A descriptor holding a TrueType program stays in the
// file; so does a broken font's missing part.
void dropFontProgram(FPDoc* doc, FPDict* font, const KeySet& reached) {
  auto drop = [&](FPObjKey key) {
    if (key && !reached.count(key)) fpDocMarkObjWritten(doc, key);
  };
  const bool composite = subtypeIs(font, "Type0") || subtypeIs(font, "CIDFontType2");
  FPDict* holder = composite ? programFont(font) : font;
  FPDict* descriptor = fpDictFindDict(holder, "FontDescriptor");
  if (!descriptor) return;
  const FPObjKey descriptorKey = storedKey(holder, "FontDescriptor");
  if (FPObjKey program = storedKey(descriptor, "FontFile3")) {
    drop(program);
    drop(descriptorKey);
  } else if (FPObjKey trueType = storedKey(descriptor, "FontFile2")) {
    drop(trueType);
    if (composite) drop(descriptorKey);
  } else if (!composite && (subtypeIs(font, "Type1") || subtypeIs(font, "MMType1"))) {
    if (FPObjKey type1 = storedKey(descriptor, "FontFile")) {
      drop(type1);
      drop(descriptorKey);
    }
  }
}

void dropObject(FPDoc* doc, const UnusedEntry& entry, const KeySet& reached) {
  FPObj* object = fpDocGetObj(doc, entry.key);
  if (!object) return;
  if (entry.font && object->type == kObjDict) {
    fpDocMarkObjWritten(doc, entry.key);
    dropFontProgram(doc, object->v.dict, reached);
  } else if (!entry.font && object->type == kObjFile) {
    fpDocMarkObjWritten(doc, entry.key);
  }
}

}  // namespace

int fpDocPruneResources(FPDoc* doc) {
  try {
    std::vector<PrunePage> pages = editedPages(doc);
    if (pages.empty()) return 0;
    ReachResult reach;
    if (int rc = resReachWalk(doc, pages, &reach)) return rc;
    if (reach.cutShort) return 0;  // keeping everything is always sound
    // An object goes only with every entry that names it, so that no kept
    // dictionary is left naming a dropped object.
    KeySet named;
    for (const UnusedEntry& entry : reach.unused) {
      if (heldByOnePage(reach, entry.resources) && heldByOnePage(reach, entry.category)) {
        fpDictRemoveKey(entry.category, entry.name);
        fpPageSetModified(entry.page->page);
      } else if (entry.key) {
        named.insert(entry.key);
      }
    }
    KeySet dropped;
    for (const UnusedEntry& entry : reach.unused) {
      if (entry.key && !reach.reached.count(entry.key) && !named.count(entry.key) && dropped.insert(entry.key).second)
        dropObject(doc, entry, reach.reached);
    }
  } catch (const std::bad_alloc&) {
    return trvSetError(kErrOutOfMemory, "%s", "fpDocPruneResources");
  }
  return 0;
}
