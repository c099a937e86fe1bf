/*
 * Sorts a document's objects into those still reached and the entries edited pages no longer use.
 * Ordinary objects go to the base walker, while an edited page is taken apart from its dictionary
 * through its resources to the font and XObject entries, where unused ones are recorded instead of
 * followed. Recorded entries point into the caller's page vector, which must not grow or go away
 * while they are in use.
 */
#include "doc/write/resource_reach.h"

#include <cstring>

#include "core/filters/stream_record.h"
#include "core/objects/dict.h"
#include "core/objects/object_table.h"
#include "doc/model/object_reach_internal.h"

namespace {

// The dictionary of a direct dictionary or stream value, else null.
const FPDict* directDictOf(const FPObj& value) {
  if (value.type == kObjDict) return value.v.dict;
  if (value.type == kObjFile && value.v.stream) return value.v.stream->dict;
  return nullptr;
}

// The walk from the trailer, looking at the resources of edited pages
// entry by entry.
class Reach : public ObjectReach {
 public:
  Reach(FPDoc* doc, std::vector<PrunePage>& pages, ReachResult* out) : ObjectReach(doc), out_(out) {
    // A page dictionary without a key of its own is not registered, so its resources are walked
    // like any other value.
    for (PrunePage& page : pages)
      if (page.page->dict && page.page->dict->ownKey) edited_[page.page->dict->ownKey] = &page;
  }

 protected:
  void visit(FPObjKey key) override {
    auto page = edited_.find(key);
    if (page != edited_.end()) {
      editedPage(*page->second);
    } else {
      walkObject(key);
    }
  }

 private:
  // A value of an edited page's resources as a dictionary (a reference is
  // resolved), or null.
  FPDict* resolveDict(const FPObj& value) {
    const FPObj* resolved = value.type == kObjRef ? fpDocGetObj(doc_, value.v.key) : &value;
    return resolved && resolved->type == kObjDict ? resolved->v.dict : nullptr;
  }

  void editedPage(PrunePage& page) {
    auto visit = [&](FPName* name, const FPObj& entry) {
      if (std::strcmp(name->text, "Resources") == 0) {
        resources(entry, page);
      } else {
        // The second argument rises with each dictionary level: 1 for page entries, 2 for
        // resources, 3 for fonts and XObjects.
        value(entry, 1);
      }
    };
    fpDictEachEntry(page.page->dict->entries, visit);
  }

  void resources(const FPObj& entry, PrunePage& page) {
    FPDict* dict = resolveDict(entry);
    if (!dict) return value(entry, 1);
    // Two pages sharing this dictionary count 2, which stops the pruning from changing it. Its key
    // is not noted as reached here, so finding it there means something else names it.
    ++out_->pageVisits[dict];
    auto visit = [&](FPName* name, const FPObj& item) {
      if (std::strcmp(name->text, "Font") == 0 || std::strcmp(name->text, "XObject") == 0) {
        category(dict, item, page, name->text[0] == 'F');
      } else {
        value(item, 2);
      }
    };
    fpDictEachEntry(dict->entries, visit);
  }

  void category(FPDict* resources, const FPObj& entry, PrunePage& page, bool font) {
    FPDict* dict = resolveDict(entry);
    if (!dict) return value(entry, 2);
    ++out_->pageVisits[dict];
    auto visit = [&](FPName* name, const FPObj& item) {
      const FPObjKey key = fpObjOwnKey(item);
      const FPDict* direct = key ? nullptr : directDictOf(item);
      // Values with a key are matched by key, direct dictionaries and streams by address; anything
      // else counts as used and is followed.
      const bool used = key ? page.usedKeys.count(key) != 0 : !direct || page.usedDicts.count(direct) != 0;
      if (used) {
        value(item, 3);
      } else {
        // The object may still be reached later by another path, so whether it can go is decided
        // only after the walk.
        out_->unused.push_back({dict, resources, name, key, &page, font});
      }
    };
    fpDictEachEntry(dict->entries, visit);
  }

  ReachResult* out_;
  std::unordered_map<FPObjKey, PrunePage*> edited_;
};

}  // namespace

int resReachWalk(FPDoc* doc, std::vector<PrunePage>& pages, ReachResult* out) {
  Reach reach(doc, pages, out);
  reach.addTrailer();
  int rc = reach.run();
  out->reached = reach.reached();
  out->cutShort = reach.cutShort();
  return rc;
}
