/*
 * Entry points for copying a single object, value or dictionary between documents. Each checks its
 * arguments, makes a copier for the one call, copies the value and then runs finish() for
 * everything it refers to.
 */
#include "doc/copy/obj_copy.h"

#include "core/base/error_status.h"
#include "doc/copy/obj_copier_internal.h"

FPObjKey fpDocImportObj(FPObjKey sourceKey, FPDoc* source, FPDoc* target) {
  if (!source || !target) {
    trvSetError(kErrInvalidArgument, "fpDocImportObj: no document");
    return 0;
  }
  ObjCopier copier(target, source);
  FPObjKey key = 0;
  // The queue ends with the copier, so finish() has to run here; otherwise the new key would stay
  // on a null object.
  if (copier.importKey(sourceKey, &key) != 0 || copier.finish() != 0) return 0;
  // importKey reports a missing source object as success with key 0, so the error is set here.
  if (!key) trvSetError(kErrDoesNotExist, "Object does not exist [%u %u]", fpObjKeyNumber(sourceKey),
                        fpObjKeyGeneration(sourceKey));
  return key;
}

FPObj* fpObjCopy(FPDoc* target, FPDoc* source, const FPObj* object) {
  // Shared by all calls: the next successful copy overwrites it, so a caller must take the value
  // out first.
  static FPObj result;
  if (!source || !target || !object) {
    trvSetError(kErrInvalidArgument, "fpObjCopy: no document or object");
    return nullptr;
  }
  ObjCopier copier(target, source);
  FPObj copy{};
  if (copier.copy(*object, &copy) != 0 || copier.finish() != 0) return nullptr;
  result = copy;
  return &result;
}

FPDict* fpDictCopy(FPDoc* target, FPDoc* source, FPDict* dict) {
  if (!source || !target || !dict) {
    trvSetError(kErrInvalidArgument, "fpDictCopy: no document or dictionary");
    return nullptr;
  }
  ObjCopier copier(target, source);
  FPDict* copy = copier.copyDict(dict, nullptr);
  return copy && copier.finish() == 0 ? copy : nullptr;
}
