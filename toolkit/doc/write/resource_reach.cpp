#include "doc/write/resource_reach.h"

#include <cstring>
#include <memory>

#include "core/base/chain.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/objects/object_table.h"
#include "core/filters/stream_record.h"
#include "core/parser/xref.h"

namespace {

// Direct values nest inside one object; a hostile file may nest them deeply.
constexpr int kMaxDirectDepth = 64;
constexpr std::size_t kScratchBlockSize = 16 * 1024;

struct ChainFree {
  void operator()(TRVChain* chain) const { trvChainFree(chain); }
};

// The entries of a dictionary in key order (the tree is balanced, so the
// recursion stays shallow).
template <typename Visit>
void eachEntry(FPDictEntry* entry, Visit& visit) {
  if (!entry) return;
  eachEntry(entry->left, visit);
  visit(entry->key, entry->value);
  eachEntry(entry->right, visit);
}

// The object a value stands for when it is stored as one: a reference, or
// a dictionary, array or stream that carries its own key in memory.
FPObjKey ownKeyOf(const FPObj& value) {
  switch (value.type) {
    case kObjRef: return value.v.key;
    case kObjDict: return value.v.dict ? value.v.dict->ownKey : 0;
    case kObjArray:
    case kObjProc: return value.v.array ? value.v.array->ownKey : 0;
    case kObjFile: return value.v.stream && value.v.stream->dict ? value.v.stream->dict->ownKey : 0;
    default: return 0;
  }
}

// The dictionary of a direct dictionary or stream value, else null.
const FPDict* directDictOf(const FPObj& value) {
  if (value.type == kObjDict) return value.v.dict;
  if (value.type == kObjFile && value.v.stream) return value.v.stream->dict;
  return nullptr;
}

class Reach {
 public:
  Reach(FPDoc* doc, std::vector<PrunePage>& pages, ReachResult* out, TRVChain* scratch)
      : doc_(doc), out_(out), scratch_(scratch) {
    for (PrunePage& page : pages)
      if (page.page->dict && page.page->dict->ownKey) edited_[page.page->dict->ownKey] = &page;
  }

  // 0, or error 4 when an object could not be read for want of memory.
  int run() {
    if (FPDict* trailer = fpXrefGetTrailer(doc_)) entries(trailer, 1);
    enqueue(fpXrefGetRoot(doc_));
    enqueue(fpXrefGetInfo(doc_));
    enqueue(fpXrefGetEncrypt(doc_));
    while (!queue_.empty() && !failed_) {
      const FPObjKey key = queue_.back();
      queue_.pop_back();
      auto page = edited_.find(key);
      if (page != edited_.end()) {
        editedPage(*page->second);
      } else {
        object(key);
      }
    }
    return failed_;
  }

 private:
  void enqueue(FPObjKey key) {
    if (key && out_->reached.insert(key).second) queue_.push_back(key);
  }

  void value(const FPObj& value, int depth) {
    if (depth > kMaxDirectDepth) {
      out_->cutShort = true;
      return;
    }
    if (FPObjKey key = ownKeyOf(value)) {
      enqueue(key);
      return;
    }
    contents(value, depth);
  }

  // What a direct value, or the value of an object itself, holds.
  void contents(const FPObj& value, int depth) {
    switch (value.type) {
      case kObjDict: entries(value.v.dict, depth + 1); break;
      case kObjArray:
      case kObjProc:
        for (int32_t i = 0; value.v.array && i < value.v.array->count; ++i)
          this->value(value.v.array->elements[i], depth + 1);
        break;
      case kObjFile:
        if (value.v.stream) entries(value.v.stream->dict, depth + 1);
        break;
      default: break;
    }
  }

  void entries(FPDict* dict, int depth) {
    if (!dict) return;
    auto visit = [&](FPName*, const FPObj& entry) { value(entry, depth); };
    eachEntry(dict->entries, visit);
  }

  // Objects not in memory are read for their references only, as the writer
  // reads them, so that the walk does not hold the whole document.
  void object(FPObjKey key) {
    const int index = fpDocFindLoadedObj(doc_, key);
    FPObj* loaded = index >= 0 ? doc_->objects->entries[index].object : nullptr;
    if (loaded) {
      contents(*loaded, 0);
      return;
    }
    if (fpDocGetObjOffset(doc_, key) == 0) return;
    if (FPObj* read = fpDocLoadObj(doc_, key, scratch_)) {
      contents(*read, 0);
      fpDocUnloadObj(doc_, key);
    } else if (trvGetError() == kErrOutOfMemory) {
      // The object may name anything: the walk cannot go on without it.
      failed_ = kErrOutOfMemory;
    }
    trvChainReset(scratch_);
  }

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
        value(entry, 1);
      }
    };
    eachEntry(page.page->dict->entries, visit);
  }

  void resources(const FPObj& entry, PrunePage& page) {
    FPDict* dict = resolveDict(entry);
    if (!dict) return value(entry, 1);
    ++out_->pageVisits[dict];
    auto visit = [&](FPName* name, const FPObj& item) {
      if (std::strcmp(name->text, "Font") == 0 || std::strcmp(name->text, "XObject") == 0) {
        category(dict, item, page, name->text[0] == 'F');
      } else {
        value(item, 2);
      }
    };
    eachEntry(dict->entries, visit);
  }

  void category(FPDict* resources, const FPObj& entry, PrunePage& page, bool font) {
    FPDict* dict = resolveDict(entry);
    if (!dict) return value(entry, 2);
    ++out_->pageVisits[dict];
    auto visit = [&](FPName* name, const FPObj& item) {
      const FPObjKey key = ownKeyOf(item);
      const FPDict* direct = key ? nullptr : directDictOf(item);
      const bool used = key ? page.usedKeys.count(key) != 0 : !direct || page.usedDicts.count(direct) != 0;
      if (used) {
        value(item, 3);
      } else {
        out_->unused.push_back({dict, resources, name, key, &page, font});
      }
    };
    eachEntry(dict->entries, visit);
  }

  FPDoc* doc_;
  ReachResult* out_;
  TRVChain* scratch_;
  std::unordered_map<FPObjKey, PrunePage*> edited_;
  std::vector<FPObjKey> queue_;
  int failed_ = 0;
};

}  // namespace

int resReachWalk(FPDoc* doc, std::vector<PrunePage>& pages, ReachResult* out) {
  std::unique_ptr<TRVChain, ChainFree> scratch(trvChainCreate(kScratchBlockSize));
  if (!scratch) return trvGetError();
  return Reach(doc, pages, out, scratch.get()).run();
}
