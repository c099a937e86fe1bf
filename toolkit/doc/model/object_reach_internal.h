#pragma once
// Which objects of a document a walk along references reaches from given
// starting objects: for dropping what nothing kept names any more. Objects
// not in memory are read into a scratch chain for their references and
// forgotten again, so that the walk does not hold the whole document; an
// object without an entry in use in the cross-reference (which the writer
// would not write) reaches nothing.
#include <unordered_set>
#include <vector>

#include "core/objects/dict.h"
#include "core/objects/object.h"

struct TRVChain;

// The object a value stands for when it is stored as one: a reference, or
// a dictionary, array or stream that carries its own key in memory; else 0.
FPObjKey fpObjOwnKey(const FPObj& value);

class ObjectReach {
 public:
  explicit ObjectReach(FPDoc* doc);
  virtual ~ObjectReach();
  ObjectReach(const ObjectReach&) = delete;
  ObjectReach& operator=(const ObjectReach&) = delete;

  // The walk starts at the trailer's entries and its root, info and
  // encryption keys...
  void addTrailer();
  // ... and at object `key`.
  void addRoot(FPObjKey key);

  // Walks until nothing new is reached. 0, or error 4 when memory runs out
  // for the scratch chain or an object's read (an object the walk cannot
  // read may name anything, so the result is then no answer). The sets may
  // throw std::bad_alloc.
  int run();

  const std::unordered_set<FPObjKey>& reached() const { return reached_; }
  // Direct values nested beyond the walk's depth were not looked into, so
  // what is not reached may still be named there.
  bool cutShort() const { return cutShort_; }

 protected:
  // Walks object `key`, reached for the first time; by default what it holds.
  virtual void visit(FPObjKey key) { walkObject(key); }
  // Whether the walk follows dictionary entry `name`; by default every one.
  virtual bool follows(const FPName* name) {
    (void)name;
    return true;
  }

  void walkObject(FPObjKey key);
  // A value met inside an object: what it names or holds.
  void value(const FPObj& value, int depth);
  // What a direct value, or the value of an object itself, holds.
  void contents(const FPObj& value, int depth);
  void entries(FPDict* dict, int depth);

  FPDoc* doc_;

 private:
  void enqueue(FPObjKey key);

  std::unordered_set<FPObjKey> reached_;
  std::vector<FPObjKey> queue_;
  TRVChain* scratch_;
  bool cutShort_ = false;
  int failed_ = 0;
};

// The entries of a dictionary in key order (the tree is balanced, so the
// recursion stays shallow).
template <typename Visit>
void fpDictEachEntry(FPDictEntry* entry, Visit& visit) {
  if (!entry) return;
  fpDictEachEntry(entry->left, visit);
  visit(entry->key, entry->value);
  fpDictEachEntry(entry->right, visit);
}
