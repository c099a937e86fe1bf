#pragma once
// Documents with hand-made encryption dictionaries for security tests: /O
// and /U are computed for chosen passwords, the dictionaries are read by the
// interpreter, and the set-up runs with chosen open passwords.
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/objects/dict.h"
#include "core/base/engine_settings.h"
#include "core/parser/interp_stacks.h"
#include "core/security/password_prep.h"
#include "core/security/security.h"
#include "core/security/security_aes_keys.h"
#include "core/security/security_keys.h"
#include "support/interp_helpers.h"

namespace folvo::test {

inline const uint8_t* bytePtr(const std::string& text) { return reinterpret_cast<const uint8_t*>(text.data()); }

inline std::string hexText(const uint8_t* bytes, std::size_t count) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (std::size_t k = 0; k < count; ++k) text += {kDigits[bytes[k] >> 4], kDigits[bytes[k] & 15]};
  return text;
}

inline std::string hexText(const std::string& bytes) { return hexText(bytePtr(bytes), bytes.size()); }

// What an encryption dictionary is made from.
struct EncryptSpec {
  int revision = 3;    // 2 to 4: RC4, or AES-128 under revision 4; 5 and 6: AES-256
  int keyLength = 16;  // bytes
  std::string user;
  std::string owner;
  int32_t permissions = -4;
  std::string id = "0123456789ABCDEF";  // first /ID element; empty: no /ID
  std::string extra;                    // more entries, e.g. "/CF << ... >>"
  std::string omit;                     // a key to leave out, e.g. "/O"
  // Revisions 5 and 6: the file key that /UE and /OE encipher, and the
  // permissions /Perms holds (those of /P unless set).
  std::string fileKey = std::string(32, '\x5A');
  std::optional<uint32_t> permsPermissions;
};

// The crypt filters of a revision 4 file enciphering everything with AES-128.
inline const std::string kAesV2Filters =
    "/CF << /StdCF << /CFM /AESV2 /AuthEvent /DocOpen /Length 16 >> >> /StmF /StdCF /StrF /StdCF";
inline const std::string kAesV3Filters =
    "/CF << /StdCF << /CFM /AESV3 /AuthEvent /DocOpen /Length 32 >> >> /StmF /StdCF /StrF /StdCF";

inline std::string prepared(const std::string& password) {
  uint8_t out[kSecPasswordMaxBytes];
  const int length = secPreparePassword(bytePtr(password), static_cast<int>(password.size()), out);
  return std::string(reinterpret_cast<const char*>(out), static_cast<std::size_t>(length));
}

// /O, /U, /OE, /UE and /Perms of revisions 5 and 6.
inline std::vector<std::pair<std::string, std::string>> aesEntries(const EncryptSpec& spec) {
  SecAesValues values = {};
  const std::string user = prepared(spec.user);
  const std::string owner = prepared(spec.owner.empty() ? spec.user : spec.owner);
  const auto* key = bytePtr(spec.fileKey);
  secAesMakeUser(spec.revision, bytePtr(user), static_cast<int>(user.size()), key, &values);
  secAesMakeOwner(spec.revision, bytePtr(owner), static_cast<int>(owner.size()), key, &values);
  secAesMakePerms(key, spec.permsPermissions.value_or(static_cast<uint32_t>(spec.permissions)), true, values.perms);
  return {{"/O", "<" + hexText(values.owner, kSecAesValueLength) + ">"},
          {"/U", "<" + hexText(values.user, kSecAesValueLength) + ">"},
          {"/OE", "<" + hexText(values.ownerKey, kSecAesKeyValueLength) + ">"},
          {"/UE", "<" + hexText(values.userKey, kSecAesKeyValueLength) + ">"},
          {"/Perms", "<" + hexText(values.perms, kSecAesPermsLength) + ">"}};
}

// /O and /U of revisions 2 to 4.
inline std::vector<std::pair<std::string, std::string>> rc4Entries(const EncryptSpec& spec) {
  uint8_t o[kSecPasswordLength], u[kSecPasswordLength], key[kSecMaxKeyLength];
  secComputeO(bytePtr(spec.owner), static_cast<int>(spec.owner.size()), bytePtr(spec.user),
              static_cast<int>(spec.user.size()), spec.revision, spec.keyLength, o);
  const SecKeyParams params = {spec.revision, spec.keyLength, o, spec.permissions,
                               spec.id.empty() ? nullptr : bytePtr(spec.id), static_cast<uint32_t>(spec.id.size())};
  secComputeU(bytePtr(spec.user), static_cast<int>(spec.user.size()), &params, key, u);
  return {{"/O", "<" + hexText(o, 32) + ">"}, {"/U", "<" + hexText(u, 32) + ">"}};
}

// The dictionary text with the values computed for the passwords.
inline std::string encryptDictText(const EncryptSpec& spec) {
  const int version = spec.revision >= 5 ? 5 : spec.revision == 4 ? 4 : spec.revision - 1;
  std::vector<std::pair<std::string, std::string>> entries = {
      {"/Filter", "/Standard"},
      {"/V", std::to_string(version)},
      {"/R", std::to_string(spec.revision)},
      {"/Length", std::to_string(spec.keyLength * 8)},
      {"/P", std::to_string(spec.permissions)},
  };
  for (const auto& entry : spec.revision >= 5 ? aesEntries(spec) : rc4Entries(spec)) entries.push_back(entry);
  std::string text = "<<";
  for (const auto& [key, value] : entries)
    if (key != spec.omit) text += " " + key + " " + value;
  return text + " " + spec.extra + " >>";
}

inline std::string trailerText(const EncryptSpec& spec) {
  if (spec.id.empty()) return "<< /Size 5 >>";
  return "<< /Size 5 /ID [<" + hexText(spec.id) + "> <" + hexText(spec.id) + ">] >>";
}

class SecurityTest : public InterpTest {
 protected:
  // The dictionary that `text` evaluates to; null (with a test failure) otherwise.
  FPDict* dictFrom(const std::string& text) {
    EXPECT_EQ(run(text), 0) << text;
    FPObj* object = fpOpStackPop(doc);
    EXPECT_TRUE(object && object->type == kObjDict) << text;
    return object && object->type == kObjDict ? object->v.dict : nullptr;
  }

  // Sets the open passwords and runs the set-up over the given texts.
  int setup(const std::string& trailer, const std::string& encrypt, const std::string& open,
            const std::string& openOwner = "") {
    FPDict* trailerDict = dictFrom(trailer);
    FPDict* encryptDict = dictFrom(encrypt);
    fpSetOpenPassword(open.data(), static_cast<int>(open.size()));
    fpSetOpenOwnerPassword(openOwner.data(), static_cast<int>(openOwner.size()));
    trvClearError();
    return fpDocSecuritySetup(doc, trailerDict, encryptDict);
  }

  int setup(const EncryptSpec& spec, const std::string& open, const std::string& openOwner = "") {
    return setup(trailerText(spec), encryptDictText(spec), open, openOwner);
  }

  static std::string password(const uint8_t* bytes, int32_t length) {
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
  }

  static std::string openPassword() {
    char buffer[kPasswordMaxLength + 1];
    const int length = fpGetOpenPassword(buffer);
    return std::string(buffer, static_cast<std::size_t>(length));
  }

  static std::string openOwnerPassword() {
    char buffer[kPasswordMaxLength + 1];
    const int length = fpGetOpenOwnerPassword(buffer);
    return std::string(buffer, static_cast<std::size_t>(length));
  }

  static std::string padded(const std::string& text) {
    uint8_t out[kSecPasswordLength];
    secPadPassword(bytePtr(text), static_cast<int>(text.size()), out);
    return password(out, kSecPasswordLength);
  }
};

}  // namespace folvo::test
