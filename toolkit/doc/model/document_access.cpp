/*
 * Answers questions about an open document from three sources: fields of its record, entries of
 * its catalog, and objects named by the cross-reference. Catalog lookups that treat a missing
 * entry as normal use the quiet find functions, while the page count uses the reporting ones so
 * that its -1 comes with an error. Setting the page count is the one direct edit of an existing
 * entry.
 */
#include "doc/model/document_access.h"

#include <sys/stat.h>

#include "core/filters/feed.h"
#include "core/objects/object_make.h"
#include "core/objects/dict.h"
#include "core/base/file_utils.h"
#include "core/objects/object_table.h"
#include "core/security/security.h"
#include "core/security/security_settings.h"
#include "core/parser/xref.h"
#include "doc/model/change_state.h"
#include "core/objects/dict_find.h"

const char* fpDocGetFileName(FPDoc* doc) { return doc ? doc->fileName : nullptr; }

int fpDocIsOwnFile(FPDoc* doc, const char* path) {
  // The feed's path takes precedence because it names the file really being read; the record's
  // file name serves when there is no feed.
  const char* own = doc && doc->fileFeed ? fpFileFeedPath(doc->fileFeed) : fpDocGetFileName(doc);
  struct stat source, target;
  if (!own || !path || stat(own, &source) != 0 || stat(path, &target) != 0) return 0;
  // Device and inode together identify a file, so "a.pdf", "./a.pdf" and a hard link to it all
  // match.
  return source.st_dev == target.st_dev && source.st_ino == target.st_ino;
}

float fpDocGetVersion(FPDoc* doc) { return doc ? doc->version : 0.0f; }

int fpDocGetPageCount(FPDoc* doc) {
  if (!doc || !doc->catalog) return -1;
  FPObj* pages = fpDictGetObj(doc->catalog, "Pages", kObjDict);
  FPObj* count = pages ? fpDictGetObj(pages->v.dict, "Count", kObjInt) : nullptr;
  return count ? count->v.integer : -1;
}

void fpDocSetPageCount(FPDoc* doc, int32_t count) {
  FPDict* pages = doc ? fpDictFindDict(doc->catalog, "Pages") : nullptr;
  // The value is overwritten in place, so a missing /Count is not added. Clearing the object first
  // leaves nothing of the former value behind the new integer.
  FPObj* current = fpDictFindStored(pages, "Count");
  if (!current) return;
  *current = FPObj{};
  current->type = kObjInt;
  current->v.integer = count;
}

FPDict* fpDocGetEncryptDict(FPDoc* doc) {
  FPObjKey key = fpXrefGetEncrypt(doc);
  FPObj* object = key ? fpDocGetObj(doc, key) : nullptr;
  return object && object->type == kObjDict ? object->v.dict : nullptr;
}

uint32_t fpDocGetFlags(FPDoc* doc) { return doc ? doc->saveSecurity.permissions : 0; }

uint32_t fpDocCopyAllowed(FPDoc* doc) {
  if (!doc) return 0;
  if (!doc->saveSecurity.encrypted) return 1;
  // Gives the bit itself, not 1: permissions 0x14 return 0x10, so callers must test for nonzero.
  return doc->saveSecurity.permissions & kPermCopy;
}

int fpDocLockAllowed(FPDoc* doc) {
  if (!doc) return 0;
  FPObj* limit = fpDictFind(fpDocGetPrivateDict(doc), "LimitLocking", kObjBool);
  if (!limit || !limit->v.boolean) return 1;
  return fpDocOwnerPasswordValid(doc);
}

int fpDocIsLinearized(FPDoc* doc) {
  FPObjKey first = fpXrefGetFirstObj(doc);
  FPObj* object = first ? fpDocGetObj(doc, first) : nullptr;
  if (!object || object->type != kObjDict) return 0;
  FPObj* linearized = fpDictFind(object->v.dict, "Linearized");
  FPObj* length = fpDictFind(object->v.dict, "L");
  if (!linearized || (linearized->type != kObjInt && linearized->type != kObjReal)) return 0;
  if (!length || length->type != kObjInt) return 0;
  // A file extended after it was linearized fails here: with /L 5000 and a size of 5400 the answer
  // is 0.
  return length->v.integer == trvFileSize(doc->fileName) ? 1 : 0;
}

int fpDocIsMarked(FPDoc* doc) {
  FPObj* marked = doc ? fpDictFind(fpDictFindDict(doc->catalog, "MarkInfo"), "Marked") : nullptr;
  return marked && marked->type == kObjBool && marked->v.boolean ? 1 : 0;
}

FPObj* fpDocGetCatalogObj(FPDoc* doc) {
  static FPObj catalog;
  // Without a catalog the shared object is emptied, so the pointer returned is not null even then.
  // A call for another document changes what an earlier pointer shows.
  catalog = doc && doc->catalog ? fpObjMakeDict(doc->catalog) : FPObj{};
  return &catalog;
}

FPSelect* fpDocGetSelect(FPDoc* doc) { return doc ? doc->select : nullptr; }

TagInfo* fpDocGetTagInfo(FPDoc* doc) { return doc ? doc->tagInfo : nullptr; }

FPFont* fpDocGetEditFont(FPDoc*) {
  // Nothing sets the engine's edit-font name, so there is no edit font to load.
  return nullptr;
}
