// AES of the standard security handler: revision 4 (AES-128 through crypt
// filters) and revisions 5 and 6 (AES-256): passwords opening the file,
// SASLprep, long passwords, /Perms, and strings deciphered.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/base/error_status.h"
#include "core/objects/document_record.h"
#include "core/security/crypto.h"
#include "core/security/security.h"
#include "core/security/security_record.h"
#include "core/security/security_write.h"
#include "core/text/pdf_string.h"
#include "support/security_helpers.h"

using namespace folvo::test;

namespace {

// A file of `revision` (4: AES-128; 5, 6: AES-256) with these passwords.
EncryptSpec aesSpec(int revision, const std::string& user, const std::string& owner) {
  EncryptSpec spec;
  spec.revision = revision;
  spec.keyLength = revision >= 5 ? 32 : 16;
  spec.user = user;
  spec.owner = owner;
  spec.extra = revision >= 5 ? kAesV3Filters : kAesV2Filters;
  return spec;
}

struct AesOpenCase {
  const char* name;
  int revision;
  std::string open;
  int result;
};

const AesOpenCase kAesOpenCases[] = {
    {"R4User", 4, "view", 0},      {"R4Owner", 4, "boss", 0},      {"R4Wrong", 4, "guess", kErrMismatch},
    {"R5User", 5, "view", 0},      {"R5Owner", 5, "boss", 0},      {"R5Wrong", 5, "guess", kErrMismatch},
    {"R6User", 6, "view", 0},      {"R6Owner", 6, "boss", 0},      {"R6Wrong", 6, "guess", kErrMismatch},
    {"R6Nothing", 6, "", kErrMismatch},
};

class SecurityAesOpen : public SecurityTest, public testing::WithParamInterface<AesOpenCase> {};

TEST_P(SecurityAesOpen, PasswordsFitOrAskAgain) {
  const AesOpenCase& c = GetParam();
  const EncryptSpec spec = aesSpec(c.revision, "view", "boss");
  ASSERT_EQ(setup(spec, c.open), c.result) << trvGetErrorMsg();
  const FPSecurity& opened = doc->openedSecurity;
  EXPECT_EQ(opened.revision, c.revision);
  const int method = c.revision >= 5 ? kSecAESV3 : kSecAESV2;
  EXPECT_EQ(opened.streamMethod, method);
  EXPECT_EQ(opened.stringMethod, method);
  EXPECT_EQ(opened.keyLength, c.revision >= 5 ? 32 : 16);
  if (c.result != 0) {
    EXPECT_STREQ(trvGetErrorMsg(), "Invalid user password");
    return;
  }
  if (c.revision >= 5) {
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(opened.fileKey), 32), spec.fileKey) << "from /UE or /OE";
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, SecurityAesOpen, testing::ValuesIn(kAesOpenCases),
                         [](const auto& info) { return std::string(info.param.name); });

using SecurityAesFile = SecurityTest;

// Revisions 5 and 6 take the password through SASLprep: a soft hyphen is
// mapped to nothing and a compatibility character to its decomposition, so
// that the same text typed another way still opens; revision 4 takes the
// bytes as they are.
TEST_F(SecurityAesFile, SaslprepMapsThePassword) {
  const std::string softHyphen = "pass\xC2\xADword";
  EXPECT_EQ(setup(aesSpec(6, "password", "boss"), softHyphen), 0);
  SecurityTest::SetUp();
  EXPECT_EQ(setup(aesSpec(6, "IV", "boss"), "\xE2\x85\xA3"), 0) << "ROMAN NUMERAL FOUR";
  SecurityTest::SetUp();
  EXPECT_EQ(setup(aesSpec(5, "password", "boss"), softHyphen), 0);
  SecurityTest::SetUp();
  EXPECT_EQ(setup(aesSpec(4, "password", "boss"), softHyphen), kErrMismatch);
}

// Passwords of revision 6 count up to 127 bytes; those of revision 4 up to 32.
TEST_F(SecurityAesFile, LongPasswords) {
  const std::string longer = std::string(100, 'x') + "end";
  EXPECT_EQ(setup(aesSpec(6, longer, "boss"), longer), 0);
  SecurityTest::SetUp();
  EXPECT_EQ(setup(aesSpec(6, longer, "boss"), longer.substr(0, 32)), kErrMismatch);
  const std::string longest = std::string(127, 'y');
  SecurityTest::SetUp();
  EXPECT_EQ(setup(aesSpec(6, longest, "boss"), longest + "zzz"), 0) << "bytes past 127 do not count";
  SecurityTest::SetUp();
  EXPECT_EQ(setup(aesSpec(4, longer, "boss"), longer.substr(0, 32)), 0) << "revision 4 takes 32 bytes";
}

// /Perms holds the permissions enciphered: what it withholds stays
// withheld whatever /P grants; one that does not decipher leaves /P as it
// stands and the file opens.
TEST_F(SecurityAesFile, PermsGrantNoMoreThanP) {
  EncryptSpec spec = aesSpec(6, "view", "boss");
  spec.permsPermissions = static_cast<uint32_t>(-4) & ~0x10u;
  ASSERT_EQ(setup(spec, "view"), 0);
  EXPECT_EQ(doc->openedSecurity.permissions & 0x10u, 0u);
  EXPECT_EQ(doc->openedSecurity.permissions & 0x4u, 0x4u);

  SecurityTest::SetUp();
  spec = aesSpec(6, "view", "boss");
  spec.omit = "/Perms";
  spec.extra += " /Perms <00112233445566778899aabbccddeeff>";
  ASSERT_EQ(setup(spec, "view"), 0) << "a damaged /Perms does not keep the file shut";
  EXPECT_EQ(doc->openedSecurity.permissions, static_cast<uint32_t>(fpDocGetOpenedPermissions(doc)));
  EXPECT_EQ(doc->openedSecurity.permissions & 0x10u, 0x10u);

  SecurityTest::SetUp();
  spec.extra = kAesV3Filters;
  EXPECT_EQ(setup(spec, "view"), 0) << "nor a missing one";
}

// Strings of revisions 4 and 6 decipher in place, their IV and padding gone.
TEST_F(SecurityAesFile, StringsDecipher) {
  for (int revision : {4, 6}) {
    SCOPED_TRACE(revision);
    SecurityTest::SetUp();
    ASSERT_EQ(setup(aesSpec(revision, "view", "boss"), "view"), 0);
    for (const std::string& plain : {std::string(), std::string("secret text"), std::string(16, 's')}) {
      std::size_t length = 0;
      // Empty data may come without a buffer at all (an empty stream's).
      const uint8_t* bytes = plain.empty() ? nullptr : bytePtr(plain);
      uint8_t* cipher = secEncryptBytes(doc, kSecAESV2 + (revision >= 5), 12, 3, bytes, plain.size(), &length);
      ASSERT_NE(cipher, nullptr);
      EXPECT_EQ(length % 16, 0u);
      EXPECT_GT(length, plain.size() + 16) << "an IV and at least one byte of padding";
      FPSTRING* string = fpStringCreate(doc->mainChain, cipher, static_cast<uint32_t>(length));
      std::free(cipher);
      secStringDecrypt(doc, string, 12, 3);
      EXPECT_EQ(password(string->bytes, static_cast<int32_t>(string->length)), plain);
    }
  }
}

}  // namespace
