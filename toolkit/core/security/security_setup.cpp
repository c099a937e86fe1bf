// Opening an encrypted document: reading /Encrypt, refusing what this handler
// cannot decrypt, and trying the engine's open passwords.
#include <cstring>

#include "core/objects/dict_find.h"
#include "core/objects/array.h"
#include "core/objects/document_record.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/base/trace.h"
#include "core/objects/object_access.h"
#include "core/security/crypto_library.h"
#include "core/security/security.h"
#include "core/security/security_aes_keys.h"
#include "core/security/security_file.h"
#include "core/security/security_methods.h"

namespace {

constexpr int kLatestRevision = 6;

int checkFilter(FPDict* encryptDict) {
  const FPObj* filter = fpDictFind(encryptDict, "Filter");
  if (!filter) return 0;
  const char* name = filter->type == kObjName ? filter->v.name->text : "";
  if (std::strcmp(name, "Standard") == 0) return 0;
  return trvSetError(kErrInvalidArgument, "Encryption filter '%s' not supported", name);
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
  if (revision->v.integer > kLatestRevision)
    return trvSetError(kErrInvalidArgument, "Encryption revision %d is not supported", revision->v.integer);
  // Revisions below 2 are computed as 2; keeping them as 2 also keeps a
  // negative value from wrapping into a byte.
  settings->revision = static_cast<uint8_t>(revision->v.integer < 2 ? 2 : revision->v.integer);
  if (int rc = secReadMethods(encryptDict, settings)) return rc;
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

// /Perms of revisions 5 and 6 holds the permissions enciphered under the
// file key, so that /P cannot be changed unseen. When both read, only what
// both grant is granted; a /Perms that does not decipher (damaged) leaves
// /P as it stands, as other readers do.
void checkPerms(FPSecurity* settings) {
  SecAesValues values;
  uint32_t permissions = 0;
  bool encryptMetadata = true;
  if (secReadAesValues(settings->encryptDict, &values) != 0 ||
      !secAesReadPerms(settings->fileKey, values.perms, &permissions, &encryptMetadata)) {
    trvTrace("/Perms of the encryption dictionary does not decipher\n");
    return;
  }
  settings->permissions &= permissions | 0xC0;
}

}  // namespace

int fpDocSecuritySetup(FPDoc* doc, FPDict* trailer, FPDict* encryptDict) {
  FPSecurity* opened = &doc->openedSecurity;
  if (int rc = readSettings(trailer, encryptDict, opened)) return rc;
  if (int rc = secRequireCrypto()) return rc;
  opened->permissions = static_cast<uint32_t>(fpDocGetOpenedPermissions(doc));
  const int rc = tryOpenPasswords(opened);
  if (rc == 0 && opened->revision >= 5) checkPerms(opened);
  doc->saveSecurity = *opened;
  return rc;
}

int32_t fpDocGetOpenedPermissions(FPDoc* doc) {
  if (!doc) return 0;
  const FPSecurity* opened = &doc->openedSecurity;
  const FPObj* permissions = fpDictFind(opened->encryptDict, "P", kObjInt);
  if (!permissions) return -1;
  uint32_t word = static_cast<uint32_t>(permissions->v.integer) | 0xC0;
  if (opened->revision >= 3) word |= 0xF000;
  return static_cast<int32_t>(word);
}
