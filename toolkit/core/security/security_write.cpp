/*
 * Turns the security settings of a save into the document's /Encrypt dictionary, then enciphers
 * strings and streams under those settings. fpDocWriteEncrypt drives the first part: it finds or
 * makes the dictionary, settles key length and methods, writes the entries common to every
 * revision, and branches to the RC4-style values (revisions 2 to 4) or to secPutAesValues (5 and
 * 6). Its helpers return 0 or an error code, and the first error stops the steps after it.
 * secEncryptBytes and encryptString read doc->saveSecurity, so its file key and methods must be
 * settled before the first object is enciphered.
 */
#include "core/security/security_write.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/objects/object_make.h"
#include "core/base/alloc.h"
#include "core/base/chain.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"
#include "core/text/pdf_string.h"
#include "core/security/crypto.h"
#include "core/security/crypto_library.h"
#include "core/security/rc4.h"
#include "core/security/security.h"
#include "core/security/security_file.h"
#include "core/security/security_methods.h"
#include "core/security/security_write_aes_internal.h"
#include "core/parser/xref.h"

namespace {

constexpr uint32_t kGeneratedIdLength = 16;
constexpr char kStandardFilter[] = "StdCF";

int putInt(FPDict* dict, const char* key, int32_t value) { return fpDictPutKey(dict, key, fpObjInt(value)); }

// The name object is built from an interned FPName, so a failed intern is reported here, before
// the dictionary is touched.
int putName(FPDict* dict, const char* key, const char* name) {
  FPName* interned = fpNameIntern(name);
  if (!interned) return trvGetError();
  FPObj value = fpObjMakeName(interned);
  return fpDictPutKey(dict, key, &value);
}

// Null stands for a failure in any step, and the caller fetches the code with trvGetError. The
// cross-reference learns of the dictionary only once /Filter is in it, so a failure here leaves no
// /Encrypt reference behind.
FPDict* newEncryptDict(FPDoc* doc) {
  FPDict* dict = fpDocNewDictObj(doc);
  FPObj* filter = dict ? fpObjName("Standard") : nullptr;
  if (!filter || fpDictPutKey(dict, "Filter", filter) != 0) return nullptr;
  fpXrefSetEncrypt(doc->xref, dict->ownKey);
  return dict;
}

// Some writers put /Encrypt in the trailer itself; the saved trailer names
// it by reference, so it becomes an object of its own.
int makeIndirect(FPDoc* doc, FPDict* dict) {
  // A nonzero ownKey means the dictionary already is an object of its own, and the cross-reference
  // entry is left alone.
  if (dict->ownKey) return 0;
  const FPObj value = fpObjMakeDict(dict);
  FPObjKey key = 0;
  if (!fpDocAddObj(doc, &value, &key)) return trvGetError();
  fpXrefSetEncrypt(doc->xref, key);
  return 0;
}

// An /O made under another revision or key length no longer opens with the
// owner password, so it is kept only while both stay as they were.
bool ownerValueStands(FPDict* dict, const FPSecurity* settings) {
  const FPObj* owner = fpDictFind(dict, "O", kObjString);
  if (!owner) return false;
  const int32_t revision = secDictInt(dict, "R", 0);
  // A missing /Length is read as 40 bits for revision 2 and 128 for the others. Revision 2 without
  // /Length thus matches a 5-byte key (5 * 8 = 40). A missing /R reads as 0, which matches no
  // revision that reaches this point.
  const int32_t bits = secDictInt(dict, "Length", revision == 2 ? 40 : 128);
  return revision == settings->revision && bits == settings->keyLength * 8;
}

// A file encrypted without /ID cannot be opened by readers that follow the
// published algorithm strictly, so a save that has none makes one.
int generateId(FPDoc* doc, FPSecurity* settings) {
  // The bytes come from the document's main chain, so the settings only point at them and must not
  // free them.
  auto* id = static_cast<uint8_t*>(trvChainAllocr(doc->mainChain, kGeneratedIdLength));
  if (!id) return trvGetError();
  if (!secRandomBytes(id, kGeneratedIdLength)) return trvSetError(kErrSystem, "No random bytes for the document ID");
  settings->id = id;
  settings->idLength = kGeneratedIdLength;
  return 0;
}

// /O depends on both passwords: the user password is enciphered under a key made from the owner
// password. A change of either therefore needs a new /O.
int putOwnerValue(FPDoc* doc, FPDict* dict, const FPSecurity* settings) {
  uint8_t owner[kSecPasswordLength];
  secComputeO(settings->ownerPassword, settings->ownerPasswordLength, settings->userPassword,
              settings->userPasswordLength, settings->revision, settings->keyLength, owner);
  return secPutBytes(doc, dict, "O", owner, kSecPasswordLength);
}

// secComputeU also leaves the file key in settings->fileKey, the key later used for the saved
// strings and streams. The inputs are read back from the dictionary, so /O, /P, /R and /Length
// must already hold their final values.
int putUserValue(FPDoc* doc, FPDict* dict, FPSecurity* settings) {
  SecFileValues values;
  if (int rc = secReadKeyValues(settings, dict, &values)) return rc;
  uint8_t user[kSecPasswordLength];
  secComputeU(settings->userPassword, settings->userPasswordLength, &values.params, settings->fileKey, user);
  return secPutBytes(doc, dict, "U", user, kSecPasswordLength);
}

// The entries of revisions 4 and later that revisions 2 and 3 do not have.
void removeLaterEntries(FPDict* dict) {
  // Without this, a document taken from revision 6 down to 3 would keep /OE, /UE and /Perms beside
  // its new RC4 values.
  for (const char* key : {"CF", "StmF", "StrF", "EFF", "EncryptMetadata", "OE", "UE", "Perms"})
    if (FPName* name = fpNameFind(key)) fpDictRemoveKey(dict, name);
}

// /CF with one crypt filter of the settings' stream method, named for
// strings and streams as the methods ask. A dictionary that has crypt
// filters keeps them, since streams may name them.
int putCryptFilters(FPDoc* doc, FPDict* dict, const FPSecurity* settings) {
  // When no /CF is stored, chooseMethods has already given strings and streams the same method, so
  // the single filter made below serves both.
  if (fpDictFindDict(dict, "CF")) return 0;
  FPDict* filters = fpDictCreate(doc);
  FPDict* filter = filters ? fpDictCreate(doc) : nullptr;
  if (!filter) return trvGetError();
  // Indexed by the stream method, so the order must follow the numeric values of the SecMethod
  // constants.
  static const char* const kCfm[] = {"None", "V2", "AESV2", "AESV3"};
  int rc = putName(filter, "CFM", kCfm[settings->streamMethod]);
  if (rc == 0) rc = putName(filter, "AuthEvent", "DocOpen");
  // This /Length counts bytes (16 for revision 4, 32 for 5 and 6), while the one putCommonEntries
  // writes counts bits.
  if (rc == 0) rc = putInt(filter, "Length", settings->keyLength);
  FPObj filterValue = fpObjMakeDict(filter);
  if (rc == 0) rc = fpDictPutKey(filters, kStandardFilter, &filterValue);
  FPObj filtersValue = fpObjMakeDict(filters);
  if (rc == 0) rc = fpDictPutKey(dict, "CF", &filtersValue);
  // Identity is a predefined filter name that needs no entry in /CF; any other method points at
  // the filter made above.
  auto nameOf = [](int method) { return method == kSecIdentity ? "Identity" : kStandardFilter; };
  if (rc == 0) rc = putName(dict, "StmF", nameOf(settings->streamMethod));
  if (rc == 0) rc = putName(dict, "StrF", nameOf(settings->stringMethod));
  return rc;
}

// The methods a revision writes: those its crypt filters named when they
// fit it (a revision 4 file may keep strings plain, or encipher with RC4),
// else its own.
void chooseMethods(FPSecurity* settings) {
  const int revision = settings->revision;
  // Must be read before putCryptFilters runs, since that adds a /CF to a dictionary that has none.
  const bool hasFilters = fpDictFindStored(settings->encryptDict, "CF") != nullptr;
  const auto fits = [revision](int method) {
    if (revision <= 3) return method == kSecRC4;
    if (revision == 4) return method == kSecIdentity || method == kSecRC4 || method == kSecAESV2;
    return method == kSecIdentity || method == kSecAESV3;
  };
  // All three methods have to fit, or all three are replaced. Revision 4 with RC4 streams and
  // plain strings stays as it is, but the same pair under revision 6 fails on RC4, and everything
  // becomes AESV3 with the metadata enciphered too.
  if ((hasFilters || revision <= 3) && fits(settings->streamMethod) && fits(settings->stringMethod) &&
      fits(settings->fileMethod))
    return;
  const uint8_t method = revision <= 3 ? kSecRC4 : revision == 4 ? kSecAESV2 : kSecAESV3;
  settings->streamMethod = settings->stringMethod = settings->fileMethod = method;
  settings->plainMetadata = 0;
}

// Bytes, fixed by the revision: a revision 3 file opened with a 5-byte key is saved with 16.
uint8_t keyLengthOf(int revision) { return revision == 2 ? 5 : revision <= 4 ? 16 : 32; }
int versionOf(int revision) { return revision == 2 ? 1 : revision == 3 ? 2 : revision == 4 ? 4 : 5; }

// /P, /R, /V and /Length of every revision.
int putCommonEntries(FPDict* dict, const FPSecurity* settings) {
  // /P is a signed integer in the file, so a permission word with its top bit set is written as a
  // negative number.
  int rc = putInt(dict, "P", static_cast<int32_t>(secPermissionWord(settings)));
  if (rc == 0) rc = putInt(dict, "R", settings->revision);
  if (rc == 0) rc = putInt(dict, "V", versionOf(settings->revision));
  if (rc == 0) rc = putInt(dict, "Length", settings->keyLength * 8);
  return rc;
}

// Revisions 2 to 4: /O when the passwords changed, /U from the user password.
int putRC4Values(FPDoc* doc, FPDict* dict, FPSecurity* settings, bool keepOwner) {
  // The order matters: the file key is derived from /O and the document ID, so both must exist
  // before putUserValue computes /U and that key.
  int rc = keepOwner ? 0 : putOwnerValue(doc, dict, settings);
  if (rc == 0 && !settings->id) rc = generateId(doc, settings);
  if (rc == 0) rc = putUserValue(doc, dict, settings);
  return rc;
}

}  // namespace

uint32_t secPermissionWord(const FPSecurity* settings) {
  // Sets the reserved bits whatever the permissions say: permissions of 4 give 0xC4 under revision
  // 2 and 0xF0C4 from revision 3 on.
  return settings->permissions | 0xC0 | (settings->revision >= 3 ? 0xF000 : 0);
}

int secPutBytes(FPDoc* doc, FPDict* dict, const char* key, const uint8_t* bytes, uint32_t length) {
  FPSTRING* string = fpStringCreate(doc->mainChain, bytes, length);
  if (!string) return trvGetError();
  // Binary values are kept hexadecimal, as they are written.
  string->isHex = 1;
  FPObj value = fpObjMakeString(string);
  return fpDictPutKey(dict, key, &value);
}

int fpDocWriteEncrypt(FPDoc* doc, FPSecurity* settings) {
  if (settings->revision == 0) return 0;
  if (settings->revision < 2 || settings->revision > 6)
    return trvSetError(kErrInvalidArgument, "Encryption revision %d is not supported", settings->revision);
  // Checked before the dictionary is created or moved, so a missing cipher library leaves the
  // document as it was.
  if (int rc = secRequireCrypto()) return rc;
  const bool fresh = !settings->encryptDict;
  if (fresh) {
    if (!(settings->encryptDict = newEncryptDict(doc))) return trvGetError();
    settings->encrypted = 1;
    // Marks the passwords as changed, which keeps ownerValueStands from being consulted for a
    // dictionary that has no /O yet.
    settings->changed = 1;
  } else if (int rc = makeIndirect(doc, settings->encryptDict)) {
    return rc;
  }
  FPDict* dict = settings->encryptDict;
  // Compares the key length the settings came with, so it must precede the assignment below. Going
  // from revision 4 to 6 finds 16 against 32 and drops the key; going from 5 to 6 finds 32 on both
  // sides and keeps it.
  const bool keptKey = settings->keyLength == keyLengthOf(settings->revision) && !fresh;
  settings->keyLength = keyLengthOf(settings->revision);
  chooseMethods(settings);
  // Evaluated after the new key length is set but before putCommonEntries overwrites the old /R
  // and /Length that it compares with.
  const bool keepOwner = !settings->changed && ownerValueStands(dict, settings);
  int rc = putCommonEntries(dict, settings);
  if (rc == 0 && settings->revision <= 3) removeLaterEntries(dict);
  if (rc == 0 && settings->revision >= 4) rc = putCryptFilters(doc, dict, settings);
  if (rc == 0 && settings->revision <= 4) rc = putRC4Values(doc, dict, settings, keepOwner);
  if (rc == 0 && settings->revision >= 5) rc = secPutAesValues(doc, dict, settings, &doc->openedSecurity, keptKey);
  return rc;
}

float fpDocSecurityVersion(const FPSecurity* settings) {
  if (settings->revision >= 5) return 1.7f;
  return settings->revision == 4 ? 1.5f : 0.0f;
}

uint8_t* secEncryptBytes(FPDoc* doc, int method, int32_t objectNumber, int32_t generation, const uint8_t* bytes,
                         std::size_t length, std::size_t* outLength) {
  const FPSecurity& save = doc->saveSecurity;
  const bool aes = method == kSecAESV2 || method == kSecAESV3;
  *outLength = aes ? secAesEncryptedLength(length) : length;
  // At least one byte is requested, so an empty string still yields a block and null is left to
  // mean failure.
  auto* out = static_cast<uint8_t*>(trvMalloc(*outLength ? *outLength : 1, "encryptString"));
  if (!out) return nullptr;
  uint8_t key[kSecFileKeyMax];
  const int keyLength = secObjectCipherKey(&save, method, objectNumber, generation, key);
  if (method == kSecRC4) {
    // A fresh state for each call starts the keystream anew, so every string or stream can be
    // deciphered alone.
    RC4State state;
    rc4Init(&state, key, keyLength);
    rc4Crypt(&state, bytes, out, static_cast<long>(length));
  } else if (!aes) {
    // The guard keeps a null `bytes` of length 0 away from memcpy, which does not allow null even
    // for zero bytes.
    if (length) std::memcpy(out, bytes, length);
  } else if (!secAesEncryptData(key, keyLength, bytes, length, out)) {
    std::free(out);
    trvSetError(kErrSystem, "AES enciphering failed");
    return nullptr;
  }
  return out;
}

uint8_t* encryptString(FPDoc* doc, const FPSTRING* string, int32_t objectNumber, int32_t generation,
                       uint32_t* length) {
  std::size_t outLength = 0;
  uint8_t* out = secEncryptBytes(doc, doc->saveSecurity.stringMethod, objectNumber, generation, string->bytes,
                                 string->length, &outLength);
  *length = static_cast<uint32_t>(outLength);
  return out;
}

const uint8_t* fpDocGetSaveFileId(FPDoc* doc, uint32_t* length) {
  // A null document is accepted and gives null with length 0; `length` itself may be null as well.
  const FPSecurity* save = doc ? &doc->saveSecurity : nullptr;
  if (length) *length = save && save->id ? save->idLength : 0;
  return save ? save->id : nullptr;
}
