// Opening an encrypted document: reading /Encrypt, refusing what this handler
// cannot decrypt, and trying the engine's open passwords.
#include <cstring>

#include "core/objects/dict_find.h"
#include "core/objects/array.h"
#include "core/objects/document_record.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/objects/object_access.h"
#include "core/security/security.h"
#include "core/security/security_file.h"

namespace {

constexpr int kMinKeyBits = 40;
constexpr int kMaxKeyBits = 128;

int checkFilter(FPDict* encryptDict) {
  const FPObj* filter = fpDictFind(encryptDict, "Filter");
  if (!filter) return 0;
  const char* name = filter->type == kObjName ? filter->v.name->text : "";
  if (std::strcmp(name, "Standard") == 0) return 0;
  return trvSetError(kErrInvalidArgument, "Encryption filter '%s' not supported", name);
}

bool isAesMethod(FPDict* encryptDict, const char* filterKey) {
  FPName* name = fpDictFindName(encryptDict, filterKey);
  FPDict* filters = fpDictFindDict(encryptDict, "CF");
  FPDict* filter = name && filters ? fpDictFindDict(filters, name->text) : nullptr;
  FPName* method = fpDictFindName(filter, "CFM");
  return method && std::strncmp(method->text, "AESV", 4) == 0;
}

// Revisions 4 and later bring crypt filters and AES, which this handler does
// not decrypt: they are refused at once, so that nobody is asked for a
// password that could not open the file.
int checkRevision(FPDict* encryptDict, int32_t revision) {
  const int32_t version = secDictInt(encryptDict, "V", 0);
  if (revision < 4 && version < 4) return 0;
  if (revision >= 5 || version >= 5 || isAesMethod(encryptDict, "StmF") || isAesMethod(encryptDict, "StrF"))
    return trvSetError(kErrInvalidArgument, "AES encryption (revision %d) is not supported", revision);
  return trvSetError(kErrInvalidArgument, "Crypt filters (revision %d) are not supported", revision);
}

// Key length in bytes: /Length in bits, 40 to 128 in steps of 8.
int readKeyLength(FPDict* encryptDict, int32_t revision, uint8_t* keyLength) {
  const int32_t bits = secDictInt(encryptDict, "Length", revision == 2 ? kMinKeyBits : kMaxKeyBits);
  if (bits < kMinKeyBits || bits > kMaxKeyBits || bits % 8 != 0)
    return trvSetError(kErrInvalidArgument, "Encryption key length of %d bits is not supported", bits);
  *keyLength = static_cast<uint8_t>(bits / 8);
  return 0;
}

// The first /ID element. A trailer without /ID leaves a note in the error
// status and the keys are made without it.
int readId(FPDict* trailer, FPSecurity* settings) {
  const FPObj* ids = fpDictFind(trailer, "ID", kObjArray);
  if (!ids || fpArrayCount(ids->v.array) == 0) {
    trvSetError(kErrMissingKey, "/ID missing from trailer. Cannot decrypt");
    return 0;
  }
  const FPObj* first = fpArrayGetObj(ids->v.array, 0);
  if (!first || first->type != kObjString) return trvSetError(kErrTypeCheck, "Expected string for ID[1]");
  settings->id = first->v.string->bytes;
  settings->idLength = first->v.string->length;
  return 0;
}

int readSettings(FPDict* trailer, FPDict* encryptDict, FPSecurity* settings) {
  if (int rc = checkFilter(encryptDict)) return rc;
  const FPObj* revision = fpDictFind(encryptDict, "R", kObjInt);
  if (!revision)
    return trvSetError(kErrMissingKey, "/R (Revision) missing from encryption");
  if (int rc = checkRevision(encryptDict, revision->v.integer)) return rc;
  // Revisions below 2 are computed as 2; keeping them as 2 also keeps a
  // negative value from wrapping into a byte.
  settings->revision = revision->v.integer == 3 ? 3 : 2;
  if (int rc = readKeyLength(encryptDict, revision->v.integer, &settings->keyLength)) return rc;
  settings->encrypted = 1;
  settings->encryptDict = encryptDict;
  return readId(trailer, settings);
}

// Tries the engine's open passwords: the open password as user password,
// then as owner password (which then also becomes the open owner password,
// while the user password recovered from /O becomes the open password), and
// finally the open owner password as owner password.
int tryOpenPasswords(FPSecurity* settings) {
  char open[kPasswordMaxLength + 1];
  const int openLength = fpGetOpenPassword(open);
  const auto* openBytes = reinterpret_cast<const uint8_t*>(open);
  if (secCheckSettingsUser(settings, openBytes, openLength) == 0) {
    secStorePassword(settings->userPassword, &settings->userPasswordLength, open, openLength);
    return 0;
  }
  if (secCheckSettingsOwner(settings, openBytes, openLength) == 0) {
    secStorePassword(settings->ownerPassword, &settings->ownerPasswordLength, open, openLength);
    fpSetOpenOwnerPassword(open, openLength);
    fpSetOpenPassword(settings->userPassword, settings->userPasswordLength);
  }
  char owner[kPasswordMaxLength + 1];
  const int ownerLength = fpGetOpenOwnerPassword(owner);
  const int rc = secCheckSettingsOwner(settings, reinterpret_cast<const uint8_t*>(owner), ownerLength);
  if (rc == 0) secStorePassword(settings->ownerPassword, &settings->ownerPasswordLength, owner, ownerLength);
  return rc;
}

}  // namespace

int fpDocSecuritySetup(FPDoc* doc, FPDict* trailer, FPDict* encryptDict) {
  FPSecurity* opened = &doc->openedSecurity;
  if (int rc = readSettings(trailer, encryptDict, opened)) return rc;
  opened->permissions = static_cast<uint32_t>(fpDocGetOpenedPermissions(doc));
  const int rc = tryOpenPasswords(opened);
  doc->saveSecurity = *opened;
  return rc;
}

int32_t fpDocGetOpenedPermissions(FPDoc* doc) {
  if (!doc) return 0;
  const FPSecurity* opened = &doc->openedSecurity;
  const FPObj* permissions = fpDictFind(opened->encryptDict, "P", kObjInt);
  if (!permissions) return -1;
  uint32_t word = static_cast<uint32_t>(permissions->v.integer) | 0xC0;
  if (opened->revision == 3) word |= 0xF000;
  return static_cast<int32_t>(word);
}
