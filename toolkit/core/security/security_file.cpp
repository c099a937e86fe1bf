#include "core/security/security_file.h"

#include <algorithm>
#include <cstring>

#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"

namespace {

// Copies at most 32 bytes of a string value, zeros after a shorter one.
void copyValue(const FPObj* value, uint8_t out[kSecPasswordLength]) {
  std::memset(out, 0, kSecPasswordLength);
  std::memcpy(out, value->v.string->bytes, std::min<uint32_t>(value->v.string->length, kSecPasswordLength));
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
  values->params = {settings->revision, settings->keyLength, values->owner, permissions->v.integer, settings->id,
                    settings->idLength};
  return 0;
}

int secReadFileValues(const FPSecurity* settings, FPDict* encryptDict, SecFileValues* values) {
  if (int rc = secReadKeyValues(settings, encryptDict, values)) return rc;
  const FPObj* user = fpDictGetObj(encryptDict, "U", kObjString);
  if (!user) return trvGetError();
  copyValue(user, values->user);
  return 0;
}

int secCheckSettingsUser(FPSecurity* settings, const uint8_t* password, int length) {
  SecFileValues values;
  if (int rc = secReadFileValues(settings, settings->encryptDict, &values)) return rc;
  return secCheckUserPassword(password, length, &values.params, values.user, settings->fileKey);
}

int secCheckSettingsOwner(FPSecurity* settings, const uint8_t* password, int length) {
  SecFileValues values;
  if (int rc = secReadFileValues(settings, settings->encryptDict, &values)) return rc;
  uint8_t user[kSecPasswordLength];
  int rc = secCheckOwnerPassword(password, length, &values.params, values.user, settings->fileKey, user);
  if (rc == 0 && settings->userPasswordLength == 0)
    secStorePassword(settings->userPassword, &settings->userPasswordLength, user, kSecPasswordLength);
  return rc;
}

void secStorePassword(uint8_t* slot, int32_t* slotLength, const void* bytes, int length) {
  const int kept = bytes ? std::clamp(length, 0, kSecPasswordLength) : 0;
  if (kept) std::memcpy(slot, bytes, kept);
  slot[kept] = 0;
  *slotLength = kept;
}
