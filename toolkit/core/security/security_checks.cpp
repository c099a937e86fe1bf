// Password tests for the application: against the file while the password is
// the one the document was opened with, against the new one once it changed.
#include <cstring>

#include "core/objects/document_record.h"
#include "core/security/security.h"
#include "core/security/security_file.h"

namespace {

bool samePassword(const uint8_t* a, int32_t aLength, const uint8_t* b, int32_t bLength) {
  return aLength == bLength && (aLength == 0 || std::memcmp(a, b, aLength) == 0);
}

// A null or negative-length candidate is the empty password.
int candidateLength(const void* bytes, int length) { return bytes && length > 0 ? length : 0; }

// Tests through a copy of the opened settings, so that neither the key that
// deciphers the file nor any opened password changes.
int checkAgainstFile(FPDoc* doc, const uint8_t* password, int length, bool owner) {
  FPSecurity copy = doc->openedSecurity;
  if (!copy.encryptDict) return 1;
  const int rc = owner ? secCheckSettingsOwner(&copy, password, length) : secCheckSettingsUser(&copy, password, length);
  return rc == 0;
}

}  // namespace

int fpDocCheckUserPassword(FPDoc* doc, const void* bytes, int length) {
  if (!doc) return 0;
  length = candidateLength(bytes, length);
  const auto* password = static_cast<const uint8_t*>(bytes);
  const FPSecurity& opened = doc->openedSecurity;
  const FPSecurity& save = doc->saveSecurity;
  if (samePassword(save.userPassword, save.userPasswordLength, opened.userPassword, opened.userPasswordLength))
    return checkAgainstFile(doc, password, length, false);
  return samePassword(password, length, save.userPassword, save.userPasswordLength);
}

int fpDocCheckOwnerPassword(FPDoc* doc, const void* bytes, int length) {
  if (!doc) return 0;
  length = candidateLength(bytes, length);
  const auto* password = static_cast<const uint8_t*>(bytes);
  FPSecurity& opened = doc->openedSecurity;
  FPSecurity& save = doc->saveSecurity;
  if (!samePassword(save.ownerPassword, save.ownerPasswordLength, opened.ownerPassword, opened.ownerPasswordLength))
    return samePassword(password, length, save.ownerPassword, save.ownerPasswordLength);
  if (!checkAgainstFile(doc, password, length, true)) return 0;
  secStorePassword(opened.ownerPassword, &opened.ownerPasswordLength, bytes, length);
  secStorePassword(save.ownerPassword, &save.ownerPasswordLength, bytes, length);
  return 1;
}

int fpDocGetUserPassword(FPDoc* doc, char* buffer) {
  if (!doc || !buffer) return 0;
  const FPSecurity& save = doc->saveSecurity;
  const int length = fpDocCheckUserPassword(doc, "", 0) ? 0 : save.userPasswordLength;
  std::memcpy(buffer, save.userPassword, length);
  buffer[length] = '\0';
  return length;
}

int fpDocGetOwnerPassword(FPDoc* doc, char* buffer) {
  if (!doc || !buffer) return 0;
  const FPSecurity& save = doc->saveSecurity;
  const int length = fpDocCheckOwnerPassword(doc, "", 0) ? 0 : save.ownerPasswordLength;
  std::memcpy(buffer, save.ownerPassword, length);
  buffer[length] = '\0';
  return length;
}

int fpDocOwnerPasswordValid(FPDoc* doc) {
  char password[kSecPasswordMaxBytes + 1];
  const int length = fpDocGetOwnerPassword(doc, password);
  return fpDocCheckOwnerPassword(doc, password, length);
}
