// The /Encrypt values of revisions 5 and 6 (AES-256) that a save writes.
#include <cstring>

#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/document_record.h"
#include "core/objects/name.h"
#include "core/objects/object_make.h"
#include "core/base/error_status.h"
#include "core/security/crypto.h"
#include "core/security/password_prep.h"
#include "core/security/security_aes_keys.h"
#include "core/security/security_file.h"
#include "core/security/security_record.h"
#include "core/security/security_write_aes_internal.h"

namespace {

// Compares the raw bytes as given, before secPreparePassword. Two empty passwords are equal
// without reaching memcmp, so their pointers may be null.
bool samePassword(const uint8_t* a, int32_t aLength, const uint8_t* b, int32_t bLength) {
  return aLength == bLength && (aLength == 0 || std::memcmp(a, b, static_cast<std::size_t>(aLength)) == 0);
}

// A password after secPreparePassword; only the first `length` bytes are set.
struct Prepared {
  uint8_t bytes[kSecPasswordMaxBytes];
  int length;
};

Prepared prepare(const uint8_t* password, int32_t length) {
  Prepared prepared;
  prepared.length = secPreparePassword(password, length, prepared.bytes);
  return prepared;
}

int noCipher() { return trvSetError(kErrSystem, "No AES-256 values can be made"); }

// Acrobat's extension levels that bring revision 5 (3) and revision 6 (8)
// to PDF 1.7; PDF 2.0 has revision 6 of its own.
int putExtensionLevel(FPDoc* doc, int revision) {
  if (!doc->catalog || doc->version >= 2.0f) return 0;
  const int32_t level = revision == 5 ? 3 : 8;
  FPDict* extensions = fpDictFindDict(doc->catalog, "Extensions");
  FPDict* adobe = extensions ? fpDictFindDict(extensions, "ADBE") : nullptr;
  // A level already high enough is left alone and never lowered: 8 stays under revision 5, while 3
  // under revision 6 is raised to 8. A missing level counts as 0.
  if (adobe && fpDictIntOr(adobe, "ExtensionLevel", 0) >= level) return 0;
  if (!extensions) {
    if (!(extensions = fpDictCreate(doc))) return trvGetError();
    FPObj value = fpObjMakeDict(extensions);
    if (int rc = fpDictPutKey(doc->catalog, "Extensions", &value)) return rc;
  }
  if (!adobe) {
    if (!(adobe = fpDictCreate(doc))) return trvGetError();
    FPObj value = fpObjMakeDict(adobe);
    if (int rc = fpDictPutKey(extensions, "ADBE", &value)) return rc;
  }
  FPName* base = fpNameIntern("1.7");
  if (!base) return trvGetError();
  FPObj baseValue = fpObjMakeName(base);
  FPObj levelValue = fpObjMakeInt(level);
  int rc = fpDictPutKey(adobe, "BaseVersion", &baseValue);
  return rc ? rc : fpDictPutKey(adobe, "ExtensionLevel", &levelValue);
}

// Passes an earlier error through without writing, so calls can be chained and the first error
// survives.
int putValue(FPDoc* doc, FPDict* dict, const char* key, const uint8_t* bytes, uint32_t length, int rc) {
  return rc ? rc : secPutBytes(doc, dict, key, bytes, length);
}

}  // namespace

// Works out which values still hold and remakes the rest. When only the permissions change, /U,
// /UE, /O and /OE stay and just /Perms is replaced.
int secPutAesValues(FPDoc* doc, FPDict* dict, FPSecurity* settings, const FPSecurity* opened, bool keptKey) {
  const int revision = settings->revision;
  SecAesValues values = {};
  // The stored values serve only if they were made under the same revision. From revision 5 to 6
  // the file key is kept, but both password pairs are made again around it.
  const bool haveValues = keptKey && opened->revision == revision && secReadAesValues(dict, &values) == 0;
  // Must come before the values below, since /UE, /OE and /Perms all depend on the file key.
  if (!keptKey && !secRandomBytes(settings->fileKey, kSecAesKeyLength)) return noCipher();
  const bool userChanged = !haveValues || !samePassword(settings->userPassword, settings->userPasswordLength,
                                                         opened->userPassword, opened->userPasswordLength);
  // The owner values are computed over /U as well, so a new /U makes the old /O and /OE useless
  // even if the owner password is the same.
  const bool ownerChanged = userChanged || !samePassword(settings->ownerPassword, settings->ownerPasswordLength,
                                                          opened->ownerPassword, opened->ownerPasswordLength);
  const Prepared user = prepare(settings->userPassword, settings->userPasswordLength);
  // An empty owner password is the user password, as under the earlier revisions.
  const bool noOwner = settings->ownerPasswordLength == 0;
  const Prepared owner = noOwner ? user : prepare(settings->ownerPassword, settings->ownerPasswordLength);
  int rc = 0;
  if (userChanged) {
    // Fills values.user, which secAesMakeOwner below needs. If the user password did not change,
    // values.user still holds what secReadAesValues read from the dictionary.
    if (!secAesMakeUser(revision, user.bytes, user.length, settings->fileKey, &values)) return noCipher();
    rc = putValue(doc, dict, "U", values.user, kSecAesValueLength, rc);
    rc = putValue(doc, dict, "UE", values.userKey, kSecAesKeyValueLength, rc);
  }
  if (rc == 0 && ownerChanged) {
    if (!secAesMakeOwner(revision, owner.bytes, owner.length, settings->fileKey, &values)) return noCipher();
    rc = putValue(doc, dict, "O", values.owner, kSecAesValueLength, rc);
    rc = putValue(doc, dict, "OE", values.ownerKey, kSecAesKeyValueLength, rc);
  }
  // Made on every save because it is the enciphered copy of the /P word and the metadata flag, and
  // readers compare it with the plain entries.
  if (rc == 0 && !secAesMakePerms(settings->fileKey, secPermissionWord(settings), !settings->plainMetadata,
                                  values.perms))
    return noCipher();
  rc = putValue(doc, dict, "Perms", values.perms, kSecAesPermsLength, rc);
  return rc ? rc : putExtensionLevel(doc, revision);
}
