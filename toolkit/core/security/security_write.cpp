#include "core/security/security_write.h"

#include <cerrno>
#include <sys/random.h>

#include "core/objects/object_make.h"
#include "core/base/alloc.h"
#include "core/base/chain.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/text/pdf_string.h"
#include "core/security/rc4.h"
#include "core/security/security_file.h"
#include "core/parser/xref.h"

namespace {

constexpr uint32_t kGeneratedIdLength = 16;

int putInt(FPDict* dict, const char* key, int32_t value) { return fpDictPutKey(dict, key, fpObjInt(value)); }

// Binary values are kept hexadecimal, as they are written.
int putBytes(FPDoc* doc, FPDict* dict, const char* key, const uint8_t* bytes, uint32_t length) {
  FPSTRING* string = fpStringCreate(doc->mainChain, bytes, length);
  if (!string) return trvGetError();
  string->isHex = 1;
  FPObj value = fpObjMakeString(string);
  return fpDictPutKey(dict, key, &value);
}

FPDict* newEncryptDict(FPDoc* doc) {
  FPDict* dict = fpDocNewDictObj(doc);
  FPObj* filter = dict ? fpObjName("Standard") : nullptr;
  if (!filter || fpDictPutKey(dict, "Filter", filter) != 0) return nullptr;
  fpXrefSetEncrypt(doc->xref, dict->ownKey);
  return dict;
}

// An /O made under another revision or key length no longer opens with the
// owner password, so it is kept only while both stay as they were.
bool ownerValueStands(FPDict* dict, const FPSecurity* settings) {
  const FPObj* owner = fpDictFind(dict, "O", kObjString);
  if (!owner) return false;
  const int revision = secDictInt(dict, "R", 0) == 3 ? 3 : 2;
  const int32_t bits = secDictInt(dict, "Length", revision == 3 ? 128 : 40);
  return revision == settings->revision && bits == settings->keyLength * 8;
}

// A file encrypted without /ID cannot be opened by readers that follow the
// published algorithm strictly, so a save that has none makes one.
int generateId(FPDoc* doc, FPSecurity* settings) {
  auto* id = static_cast<uint8_t*>(trvChainAllocr(doc->mainChain, kGeneratedIdLength));
  if (!id) return trvGetError();
  for (uint32_t filled = 0; filled < kGeneratedIdLength;) {
    const ssize_t got = getrandom(id + filled, kGeneratedIdLength - filled, 0);
    if (got < 0 && errno != EINTR) return trvSetError(kErrSystem, "No random bytes for the document ID");
    if (got > 0) filled += static_cast<uint32_t>(got);
  }
  settings->id = id;
  settings->idLength = kGeneratedIdLength;
  return 0;
}

int putOwnerValue(FPDoc* doc, FPDict* dict, const FPSecurity* settings) {
  uint8_t owner[kSecPasswordLength];
  secComputeO(settings->ownerPassword, settings->ownerPasswordLength, settings->userPassword,
              settings->userPasswordLength, settings->revision, settings->keyLength, owner);
  return putBytes(doc, dict, "O", owner, kSecPasswordLength);
}

int putUserValue(FPDoc* doc, FPDict* dict, FPSecurity* settings) {
  SecFileValues values;
  if (int rc = secReadKeyValues(settings, dict, &values)) return rc;
  uint8_t user[kSecPasswordLength];
  secComputeU(settings->userPassword, settings->userPasswordLength, &values.params, settings->fileKey, user);
  return putBytes(doc, dict, "U", user, kSecPasswordLength);
}

}  // namespace

int fpDocWriteEncrypt(FPDoc* doc, FPSecurity* settings) {
  if (settings->revision == 0) return 0;
  if (settings->revision != 2 && settings->revision != 3)
    return trvSetError(kErrInvalidArgument, "Encryption revision %d is not supported", settings->revision);
  if (!settings->encryptDict) {
    if (!(settings->encryptDict = newEncryptDict(doc))) return trvGetError();
    settings->encrypted = 1;
    settings->changed = 1;
  }
  FPDict* dict = settings->encryptDict;
  const bool revision3 = settings->revision == 3;
  settings->keyLength = revision3 ? 16 : 5;
  const bool keepOwner = !settings->changed && ownerValueStands(dict, settings);
  const uint32_t permissions = settings->permissions | 0xC0 | (revision3 ? 0xF000 : 0);
  int rc = putInt(dict, "P", static_cast<int32_t>(permissions));
  if (rc == 0) rc = putInt(dict, "R", settings->revision);
  if (rc == 0) rc = putInt(dict, "V", settings->revision - 1);
  if (rc == 0) rc = putInt(dict, "Length", settings->keyLength * 8);
  if (rc == 0 && !keepOwner) rc = putOwnerValue(doc, dict, settings);
  if (rc == 0 && !settings->id) rc = generateId(doc, settings);
  if (rc == 0) rc = putUserValue(doc, dict, settings);
  return rc;
}

uint8_t* encryptString(FPDoc* doc, const FPSTRING* string, int32_t objectNumber, int32_t generation) {
  auto* copy = static_cast<uint8_t*>(trvMalloc(string->length ? string->length : 1, "encryptString"));
  if (!copy) return nullptr;
  const FPSecurity& save = doc->saveSecurity;
  RC4State state;
  secObjectKey(&state, save.fileKey, save.keyLength, objectNumber, generation);
  rc4Crypt(&state, string->bytes, copy, string->length);
  return copy;
}

const uint8_t* fpDocGetSaveFileId(FPDoc* doc, uint32_t* length) {
  const FPSecurity* save = doc ? &doc->saveSecurity : nullptr;
  if (length) *length = save && save->id ? save->idLength : 0;
  return save ? save->id : nullptr;
}
