#pragma once
// The copier behind the object and page copies (internal to doc/copy):
// references met while a value is copied get their target keys at once and
// their objects are copied afterwards from a queue, so a long chain of
// references (annotations, threads, outlines) never deepens the stack.
#include <utility>
#include <vector>

#include "core/objects/object.h"

class ObjCopier {
 public:
  ObjCopier(FPDoc* target, FPDoc* source) : target_(target), source_(source) {}
  ObjCopier(const ObjCopier&) = delete;
  ObjCopier& operator=(const ObjCopier&) = delete;

  // The copy of `value` in `*out`; objects it references are copied by
  // finish(). 0 or the error.
  int copy(const FPObj& value, FPObj* out) { return copyValue(value, out, 0); }

  // A new dictionary holding copies of the entries of `dict` except those
  // named in `skip` (a list ended by null; may be null). Null with the error.
  FPDict* copyDict(FPDict* dict, const char* const* skip) { return copyEntries(dict, skip, 0); }

  // The target key of source object `key`: the copy made before, else a
  // new key whose object finish() copies. 0 in `*out` (and the result 0)
  // when the source has no such object.
  int importKey(FPObjKey key, FPObjKey* out);

  // Copies page dictionary `key` now, without the entries named in `skip`,
  // into the object that a reference to it reserved, else into a new one;
  // a page copied before is not copied again. Its key in `*out`.
  int importPage(FPObjKey key, const char* const* skip, FPObjKey* out);

  // Copies every object still queued. 0 or the first failure.
  int finish();

 private:
  int copyValue(const FPObj& value, FPObj* out, int depth);
  FPDict* copyEntries(FPDict* dict, const char* const* skip, int depth);
  int copyStream(FPStream* stream, FPObj* out, int depth);
  // Copies source object `sourceKey` into target object `targetKey`; a page
  // dictionary only when `asPage`: a page reached only through a reference
  // (a link's destination) stays a null object, since its copy would sit
  // outside the target's page tree with all it uses.
  int fill(FPObjKey sourceKey, FPObjKey targetKey, const char* const* skip, bool asPage);

  FPDoc* target_;
  FPDoc* source_;
  std::vector<std::pair<FPObjKey, FPObjKey>> pending_;  // {source key, target key}
};
