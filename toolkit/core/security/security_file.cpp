/*
 * Turns the entries of an /Encrypt dictionary into plain byte records and runs the password checks
 * on them. Revisions from 5 up go through checkAesSettings, which prepares the password first;
 * earlier ones read a SecFileValues and use the MD5 and RC4 checks. Either way the file key lands
 * in the settings passed in, so a caller that only wants to test a password must pass a copy.
 */
#include "core/security/security_file.h"

#include <algorithm>
#include <cstring>

#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"
#include "core/security/password_prep.h"
#include "core/security/security_aes_keys.h"

namespace {

// Copies at most `size` bytes of a string value, zeros after a shorter one.
void copyValue(const FPObj* value, uint8_t* out, uint32_t size = kSecPasswordLength) {
  std::memset(out, 0, size);
  std::memcpy(out, value->v.string->bytes, std::min<uint32_t>(value->v.string->length, size));
}

// A string of at least `size` bytes under `key`, or null.
const FPObj* longString(FPDict* dict, const char* key, uint32_t size) {
  // An entry that is too short counts as missing, while a longer one passes and copyValue keeps
  // its first `size` bytes: of a 127-byte /O, the first 48.
  const FPObj* value = fpDictFind(dict, key, kObjString);
  return value && value->v.string->length >= size ? value : nullptr;
}

// Revisions 5 and 6: the password prepared, then checked as user or owner
// password.
int checkAesSettings(FPSecurity* settings, const uint8_t* password, int length, bool owner) {
  SecAesValues values;
  // Missing entries end the check before any work on the password, so error 34 stays distinct from
  // a wrong password.
  if (int rc = secReadAesValues(settings->encryptDict, &values)) return rc;
  uint8_t prepared[kSecPasswordMaxBytes];
  const int preparedLength = secPreparePassword(password, length, prepared);
  return owner ? secAesCheckOwner(settings->revision, prepared, preparedLength, &values, settings->fileKey)
               : secAesCheckUser(settings->revision, prepared, preparedLength, &values, settings->fileKey);
}

}  // namespace

int32_t secDictInt(FPDict* dict, const char* key, int32_t absent) {
  const FPObj* value = fpDictFind(dict, key);
  return value ? fpObjToInt(value) : absent;
}

int secReadKeyValues(const FPSecurity* settings, FPDict* encryptDict, SecFileValues* values) {
  const FPObj* owner = fpDictFind(encryptDict, "O", kObjString);
  if (!owner) return trvSetError(kErrMissingKey, "No owner key in encypt dict");
  const FPObj* permissions = fpDictFind(encryptDict, "P", kObjInt);
  if (!permissions) return trvSetError(kErrMissingKey, "No permissions key in encypt dict");
  copyValue(owner, values->owner);
  // `params` borrows its bytes: the owner pointer leads into this same record, the /ID pointer to
  // what the settings hold, so both must outlive its use.
  values->params = {settings->revision,  settings->keyLength, values->owner,
                    permissions->v.integer, settings->id,        settings->idLength,
                    settings->plainMetadata != 0};
  return 0;
}

int secReadFileValues(const FPSecurity* settings, FPDict* encryptDict, SecFileValues* values) {
  if (int rc = secReadKeyValues(settings, encryptDict, values)) return rc;
  const FPObj* user = fpDictGetObj(encryptDict, "U", kObjString);
  // fpDictGetObj, unlike the fpDictFind calls above, leaves the error in the status itself; here
  // it is only passed on.
  if (!user) return trvGetError();
  copyValue(user, values->user);
  return 0;
}

int secReadAesValues(FPDict* encryptDict, SecAesValues* values) {
  const FPObj* owner = longString(encryptDict, "O", kSecAesValueLength);
  if (!owner) return trvSetError(kErrMissingKey, "No owner key in encypt dict");
  const FPObj* user = longString(encryptDict, "U", kSecAesValueLength);
  if (!user) return trvSetError(kErrMissingKey, "No user key in encypt dict");
  const FPObj* ownerKey = longString(encryptDict, "OE", kSecAesKeyValueLength);
  const FPObj* userKey = longString(encryptDict, "UE", kSecAesKeyValueLength);
  if (!ownerKey || !userKey) return trvSetError(kErrMissingKey, "No AES-256 key values in encrypt dict");
  copyValue(owner, values->owner, kSecAesValueLength);
  copyValue(user, values->user, kSecAesValueLength);
  copyValue(ownerKey, values->ownerKey, kSecAesKeyValueLength);
  copyValue(userKey, values->userKey, kSecAesKeyValueLength);
  std::memset(values->perms, 0, kSecAesPermsLength);
  if (const FPObj* perms = longString(encryptDict, "Perms", kSecAesPermsLength))
    copyValue(perms, values->perms, kSecAesPermsLength);
  return 0;
}

int secCheckSettingsUser(FPSecurity* settings, const uint8_t* password, int length) {
  if (settings->revision >= 5) return checkAesSettings(settings, password, length, false);
  SecFileValues values;
  if (int rc = secReadFileValues(settings, settings->encryptDict, &values)) return rc;
  // The key is computed into the settings before /U is compared, so a failed check leaves a wrong
  // file key there; revisions 5 and 6 write it only after a match.
  return secCheckUserPassword(password, length, &values.params, values.user, settings->fileKey);
}

int secCheckSettingsOwner(FPSecurity* settings, const uint8_t* password, int length) {
  if (settings->revision >= 5) return checkAesSettings(settings, password, length, true);
  SecFileValues values;
  if (int rc = secReadFileValues(settings, settings->encryptDict, &values)) return rc;
  uint8_t user[kSecPasswordLength];
  int rc = secCheckOwnerPassword(password, length, &values.params, values.user, settings->fileKey, user);
  // Only a passed check proves that the recovered bytes are the user password. They are stored
  // with their padding, 32 bytes long; padding them again changes nothing, so they work as a
  // password later.
  if (rc == 0 && settings->userPasswordLength == 0)
    secStorePassword(settings->userPassword, &settings->userPasswordLength, user, kSecPasswordLength);
  return rc;
}

void secStorePassword(uint8_t* slot, int32_t* slotLength, const void* bytes, int length) {
  // A length of 200 is kept as 127 and one of -5 as 0. The slot needs kSecPasswordMaxBytes + 1
  // bytes, the last for the terminator.
  const int kept = bytes ? std::clamp(length, 0, kSecPasswordMaxBytes) : 0;
  if (kept) std::memcpy(slot, bytes, kept);
  slot[kept] = 0;
  *slotLength = kept;
}
