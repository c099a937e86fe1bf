/*
 * Checks password padding, the /O, /U and file key computations and the password checks on values
 * made on the spot, then has qpdf read a file built from them. protect() plays the writer: it
 * computes /O first and from it the file key and /U. The tests hand that set back to the checks
 * with right and wrong candidates, or compare sets that differ in one input. For the qpdf test,
 * encipher() goes one step further and derives a key for each object from the file key.
 */
#include "core/security/security_keys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "core/security/rc4.h"
#include "security_bytes.h"
#include "support/pdf_builder.h"
#include "support/pdf_oracle.h"
#include "support/test_paths.h"

using namespace folvo::test;

namespace {

// The 32 bytes that fill up a short password. They are spelled out here so that the expected
// values do not come from the code under test.
const std::string kPadding = bytesFromHex("28BF4E5E4E758A4164004E56FFFA01082E2E00B6D0683E802F0CA9FE6453697A");
// Fixed, so results repeat. The qpdf test must write these same bytes into its trailer, since the
// /ID enters the file key.
const std::string kId = bytesFromHex("0123456789abcdeffedcba9876543210");

// A consistent set of /O, /U and file key for two passwords, as a writer
// would make them.
struct Protected {
  uint8_t o[kSecPasswordLength];
  uint8_t u[kSecPasswordLength];
  uint8_t fileKey[kSecMaxKeyLength];
  SecKeyParams params;
};

// Does the work of a writer for one pair of passwords. A null id stands for a file without /ID and
// goes into the parameters as a null pointer of length 0.
Protected protect(const std::string& user, const std::string& owner, int revision, int keyLength,
                  const std::string* id = &kId) {
  Protected p{};
  // /O has to exist before the next two steps, because the parameters carry it into the file key,
  // and /U is made with that key.
  secComputeO(bytes(owner), length(owner), bytes(user), length(user), revision, keyLength, p.o);
  // The -4 is the /P value. It enters the file key, so the dictionary written in the qpdf test
  // must say /P -4 as well.
  p.params = {revision, keyLength, p.o, -4, id ? bytes(*id) : nullptr, id ? static_cast<uint32_t>(id->size()) : 0};
  secComputeU(bytes(user), length(user), &p.params, p.fileKey, p.u);
  return p;
}

std::string hexOf(const std::string& data) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  // The unsigned type keeps bytes from 0x80 up from becoming negative indexes. Byte 0xA5 gives "a"
  // from the high four bits, then "5" from the low ones.
  for (unsigned char c : data) text += {kDigits[c >> 4], kDigits[c & 15]};
  return text;
}

// Works in place on its own copy of the data. The object key depends on number and generation, so
// the same text enciphers differently for object 4 0 and object 6 3.
std::string encipher(const uint8_t* fileKey, int keyLength, int number, int generation, std::string data) {
  RC4State state;
  secObjectKey(&state, fileKey, keyLength, number, generation);
  rc4Crypt(&state, bytes(data), reinterpret_cast<uint8_t*>(data.data()), length(data));
  return data;
}

TEST(SecurityKeys, PadPassword) {
  const std::string long40(40, 'x');
  // A null password or a negative length counts as empty and gives the bare padding. "user" keeps
  // its 4 bytes and takes the first 28 of the padding, 32 in all; 40 bytes are cut to 32 and leave
  // no room for padding.
  struct Case {
    const uint8_t* password;
    int length;
    std::string expected;
  } const cases[] = {
      {nullptr, 5, kPadding},
      {bytes(""), 0, kPadding},
      {bytes("user"), 4, "user" + kPadding.substr(0, 28)},
      {bytes(long40), 32, std::string(32, 'x')},
      {bytes(long40), 40, std::string(32, 'x')},
      {bytes("abc"), -1, kPadding},
  };
  for (const Case& c : cases) {
    uint8_t padded[kSecPasswordLength];
    secPadPassword(c.password, c.length, padded);
    // The length is given because the padding contains zero bytes, which would end a C string
    // early.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(padded), 32), c.expected) << "length " << c.length;
  }
}

// Each row: the passwords and which candidates pass which check.
TEST(SecurityKeys, PasswordChecks) {
  struct Case {
    int revision, keyLength;
    std::string user, owner, candidate;
    bool userPasses, ownerPasses;
  } const cases[] = {
      {2, 5, "", "boss", "", true, false},
      {2, 5, "", "boss", "boss", false, true},
      {2, 5, "view", "boss", "view", true, false},
      {2, 5, "view", "boss", "wrong", false, false},
      {3, 16, "view", "boss", "boss", false, true},
      {3, 16, "view", "boss", "view", true, false},
      {3, 16, "view", "boss", "View", false, false},
      {3, 7, "view", "boss", "boss", false, true},
      // Without an owner password the user password protects /O too.
      {2, 5, "view", "", "view", true, true},
      {3, 16, "view", "", "view", true, true},
      // Passwords past 32 bytes count by their first 32.
      {3, 16, std::string(32, 'a') + "tail", "boss", std::string(32, 'a') + "other", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("revision " + std::to_string(c.revision) + " user '" + c.user + "' candidate '" + c.candidate + "'");
    const Protected p = protect(c.user, c.owner, c.revision, c.keyLength);
    uint8_t fileKey[kSecMaxKeyLength] = {};
    // Clears what an earlier row left behind, so the message compared below stems from this row.
    trvClearError();
    EXPECT_EQ(secCheckUserPassword(bytes(c.candidate), length(c.candidate), &p.params, p.u, fileKey) == 0,
              c.userPasses);
    if (c.userPasses) {
      // Compared before the owner check runs, because that call is given the same key buffer.
      EXPECT_EQ(std::memcmp(fileKey, p.fileKey, c.keyLength), 0);
    }
    uint8_t user[kSecPasswordLength];
    const int owner = secCheckOwnerPassword(bytes(c.candidate), length(c.candidate), &p.params, p.u, fileKey, user);
    EXPECT_EQ(owner == 0, c.ownerPasses);
    if (c.ownerPasses) {
      uint8_t padded[kSecPasswordLength];
      secPadPassword(bytes(c.user), length(c.user), padded);
      // The password comes back padded: "view" returns as its 4 bytes and 28 bytes of padding.
      EXPECT_EQ(std::memcmp(user, padded, kSecPasswordLength), 0);
      EXPECT_EQ(std::memcmp(fileKey, p.fileKey, c.keyLength), 0);
    } else {
      EXPECT_EQ(owner, kErrMismatch);
      // A refused owner password is reported with the text about the user password too.
      EXPECT_STREQ(trvGetErrorMsg(), "Invalid user password");
    }
  }
}

// Without /ID the keys are made without it, and a password still checks;
// the /ID changes the key.
TEST(SecurityKeys, MissingIdIsLeftOut) {
  for (int revision : {2, 3}) {
    // Both sets share passwords, revision and key length, so a difference between their file keys
    // can only come from the /ID.
    const Protected without = protect("view", "boss", revision, 16, nullptr);
    const Protected with = protect("view", "boss", revision, 16);
    uint8_t fileKey[kSecMaxKeyLength];
    EXPECT_EQ(secCheckUserPassword(bytes("view"), 4, &without.params, without.u, fileKey), 0) << revision;
    EXPECT_NE(std::memcmp(without.fileKey, with.fileKey, 16), 0) << revision;
  }
}

// Revisions below 2 take the steps of revision 2; revision 4 those of
// revision 3, with four 0xFF bytes more in the file key when it leaves
// metadata plain.
TEST(SecurityKeys, OtherRevisionsComputeAsRevision2Or3) {
  const Protected two = protect("view", "boss", 2, 5);
  for (int revision : {0, 1}) {
    const Protected other = protect("view", "boss", revision, 5);
    EXPECT_EQ(std::memcmp(other.o, two.o, 32), 0) << revision;
    EXPECT_EQ(std::memcmp(other.u, two.u, 32), 0) << revision;
  }
  const Protected three = protect("view", "boss", 3, 16);
  const Protected four = protect("view", "boss", 4, 16);
  EXPECT_EQ(std::memcmp(four.o, three.o, 32), 0);
  // From revision 3 on only the first 16 bytes of /U carry the computed value, hence 16 here and
  // 32 for the low revisions above.
  EXPECT_EQ(std::memcmp(four.u, three.u, 16), 0);
  EXPECT_EQ(std::memcmp(four.fileKey, three.fileKey, 16), 0);
  // A copy that differs in this one flag, so that a different key can be blamed on nothing else.
  SecKeyParams plainMetadata = four.params;
  plainMetadata.plainMetadata = true;
  uint8_t padded[kSecPasswordLength];
  secPadPassword(bytes("view"), 4, padded);
  uint8_t key[kSecMaxKeyLength];
  secFileKey(padded, &plainMetadata, key);
  EXPECT_NE(std::memcmp(key, four.fileKey, 16), 0);
}

// qpdf reads a file whose /O, /U and enciphered strings and streams were
// made by these functions, with either password.
TEST(SecurityKeys, QpdfDecryptsWhatTheKeysEncrypt) {
  if (!qpdfAvailable()) GTEST_SKIP() << "qpdf not installed";
  struct Case {
    int revision, keyLength;
  } const cases[] = {{2, 5}, {3, 16}, {3, 5}, {3, 10}};
  const auto dir = scratchDir("security-keys-oracle");
  for (const Case& c : cases) {
    SCOPED_TRACE("revision " + std::to_string(c.revision) + " key length " + std::to_string(c.keyLength));
    const Protected p = protect("u-pw", "o-pw", c.revision, c.keyLength);
    // The parentheses need no escaping, as the enciphered bytes are written as a hex string.
    const std::string text = "Secret text (with parentheses)";
    const std::string data = "BT /F1 12 Tf (Hello) Tj ET";
    // Each string and stream is enciphered for the very object that holds it, and object 6 has
    // generation 3 so that a key ignoring the generation would fail. The /Encrypt strings
    // themselves stay plain. /V is the revision minus 1, and /Length is in bits: 5 bytes become
    // 40.
    PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .object(2, "<< /Type /Pages /Kids [] /Count 0 >>")
        .object(4, "<< /Secret <" + hexOf(encipher(p.fileKey, c.keyLength, 4, 0, text)) + "> >>")
        .object(6, "<< /Secret <" + hexOf(encipher(p.fileKey, c.keyLength, 6, 3, text)) + "> >>", 3)
        .stream(7, "<< >>", encipher(p.fileKey, c.keyLength, 7, 0, data))
        .object(5, "<< /Filter /Standard /V " + std::to_string(c.revision - 1) + " /R " +
                       std::to_string(c.revision) + " /Length " + std::to_string(c.keyLength * 8) + " /O <" +
                       hexOf(std::string(reinterpret_cast<const char*>(p.o), 32)) + "> /U <" +
                       hexOf(std::string(reinterpret_cast<const char*>(p.u), 32)) + "> /P -4 >>")
        .trailer("/Root 1 0 R /Encrypt 5 0 R /ID [<" + hexOf(kId) + "> <" + hexOf(kId) + ">]");
    const auto path = pdf.write(dir / "protected.pdf");
    for (const std::string password : {"u-pw", "o-pw"}) {
      // qpdf takes "6,3" as object 6 of generation 3; a bare number means generation 0.
      for (const std::string object : {"4", "6,3"}) {
        const auto shown = runQpdf({"--password=" + password, "--show-object=" + object}, path);
        ASSERT_TRUE(shown) << password;
        EXPECT_EQ(pdfStringAfter(*shown, "/Secret"), text) << password << " object " << object;
      }
      EXPECT_EQ(runQpdf({"--password=" + password, "--show-object=7", "--raw-stream-data"}, path), data);
    }
    // Shows that the file is really protected, so the matches above depend on the password.
    EXPECT_FALSE(runQpdf({"--password=wrong", "--show-object=4"}, path));
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
