/*
 * Opens encrypted documents through the fixture's setup(), which takes either an EncryptSpec or
 * raw trailer and dictionary text plus the passwords offered, and checks what comes back. Results
 * show in three places: the return code, doc->openedSecurity with its copy doc->saveSecurity, and
 * the error status read through trvGetErrorMsg. Cases that differ in data alone are rows of
 * value-parameterised suites built on SecurityRows. The last suite goes further: it encrypts bytes
 * with the opened settings and reads them back through a stream's feeds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/objects/object_make.h"
#include "core/objects/document_record.h"
#include "core/filters/feed.h"
#include "core/base/error_status.h"
#include "core/security/security.h"
#include "core/security/security_write.h"
#include "core/filters/stream.h"
#include "support/feed_helpers.h"
#include "support/security_helpers.h"
#include "support/test_paths.h"

using namespace folvo::test;

namespace {

using SecuritySetup = SecurityTest;

// Each row runs on a document, engine settings and passwords of its own.
template <typename Row>
class SecurityRows : public SecurityTest, public testing::WithParamInterface<Row> {};

// Which open passwords fit which file, and what the set-up leaves behind.
struct OpenCase {
  const char* name;
  int revision;
  // user and owner are the passwords the file is made with; open and openOwner are the ones
  // offered when it is opened.
  std::string user, owner, open, openOwner;
  int result;
  bool openedByOwner;  // the opened settings then hold the user password from /O, padded, and the owner password
};

// An empty open password is still tried: it fits the first row, whose user password is empty, and
// fails in the last, whose user password is "view". Where the open password fits as user password,
// a correct owner password beside it goes unrecorded, so "user password, owner ignored" expects
// openedByOwner to be false.
const OpenCase kOpenCases[] = {
    {"empty user password, revision 2", 2, "", "boss", "", "", 0, false},
    {"user password", 3, "view", "boss", "view", "", 0, false},
    {"user password, owner ignored", 3, "view", "boss", "view", "boss", 0, false},
    {"owner as open password, revision 3", 3, "view", "boss", "boss", "", 0, true},
    {"owner as open password, revision 2", 2, "view", "boss", "boss", "", 0, true},
    {"open owner password", 3, "view", "boss", "", "boss", 0, true},
    {"wrong passwords", 3, "view", "boss", "guess", "guess", kErrMismatch, false},
    {"nothing given", 2, "view", "boss", "", "", kErrMismatch, false},
};

using SecurityOpenPasswords = SecurityRows<OpenCase>;

TEST_P(SecurityOpenPasswords, FitTheFileOrFail) {
  const OpenCase& c = GetParam();
  SCOPED_TRACE(c.name);
  EncryptSpec spec;
  spec.revision = c.revision;
  // Key lengths in the spec are bytes, while /Length in the dictionary is bits: 5 stands for 40
  // bits, 16 for 128.
  spec.keyLength = c.revision == 2 ? 5 : 16;
  spec.user = c.user;
  spec.owner = c.owner;
  ASSERT_EQ(setup(spec, c.open, c.openOwner), c.result);
  const FPSecurity& opened = doc->openedSecurity;
  // These two hold in the failing rows as well: after a wrong password the settings still say that
  // the file is encrypted and by which revision.
  EXPECT_EQ(opened.encrypted, 1);
  EXPECT_EQ(opened.revision, c.revision);
  // A failed open leaves no password behind. Opening as owner yields the padded user password,
  // because /O stores it in that form; opening as user keeps the text as it was typed. With user
  // "view" and owner "boss", opening with "boss" expects padded("view"), opening with "view"
  // expects plain "view".
  const std::string openedUser = c.result != 0 ? "" : c.openedByOwner ? padded(c.user) : c.open;
  EXPECT_EQ(password(opened.userPassword, opened.userPasswordLength), openedUser);
  EXPECT_EQ(password(opened.ownerPassword, opened.ownerPasswordLength), c.openedByOwner ? c.owner : "");
  if (c.result == 0) {
    // The comparison is bytewise, so pointer members must hold the same addresses. A deep copy of
    // the settings would fail here.
    EXPECT_EQ(std::memcmp(&doc->saveSecurity, &opened, sizeof opened), 0) << "the settings to save are a copy";
  } else {
    EXPECT_STREQ(trvGetErrorMsg(), "Invalid user password");
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, SecurityOpenPasswords, testing::ValuesIn(kOpenCases));

// Opening with the owner password hands the user password from /O on as the
// open password and keeps the owner password as the open owner password.
TEST_F(SecuritySetup, OwnerPasswordRewritesTheOpenPasswords) {
  EncryptSpec spec;
  spec.user = "view";
  spec.owner = "boss";
  // "other" fits nothing. It is there to show that the open owner password gets replaced by the
  // one that did fit, "boss", instead of staying as the caller gave it.
  ASSERT_EQ(setup(spec, "boss", "other"), 0);
  EXPECT_EQ(openOwnerPassword(), "boss");
  EXPECT_EQ(openPassword(), padded("view"));
  EXPECT_EQ(password(doc->openedSecurity.ownerPassword, doc->openedSecurity.ownerPasswordLength), "boss");
}

// Secrets stay out of messages, whichever check failed last.
TEST_F(SecuritySetup, PasswordsNeverReachTheErrorMessage) {
  EncryptSpec spec;
  spec.user = "view";
  spec.owner = "boss";
  // Both attempts contain the word "secret", so the single search below covers the open password
  // and the open owner password.
  ASSERT_EQ(setup(spec, "my-secret-1", "my-secret-2"), kErrMismatch);
  const std::string message = trvGetErrorMsg();
  EXPECT_EQ(message.find("secret"), std::string::npos) << message;
}

struct DictFault {
  std::string dict;
  int result;
  std::string message;
};

// Drops one key from an otherwise complete dictionary, so that the failure can be traced to that
// key alone.
std::string encryptDictWithout(const std::string& key) {
  EncryptSpec spec;
  spec.omit = key;
  return encryptDictText(spec);
}

// The type of a value counts as much as its presence. /Filter given as the string (Standard) is
// not taken as a name, which leaves the quoted name in the message empty, and /R given as the
// string (3) is reported as missing.
const DictFault kDictFaults[] = {
    {"<< /Filter /FOOBAR /R 2 >>", kErrInvalidArgument, "Encryption filter 'FOOBAR' not supported"},
    {"<< /Filter (Standard) /R 2 >>", kErrInvalidArgument, "Encryption filter '' not supported"},
    {"<< /Filter /Standard /O <00> /U <00> /P -4 >>", kErrMissingKey, "/R (Revision) missing from encryption"},
    {"<< /Filter /Standard /R (3) >>", kErrMissingKey, "/R (Revision) missing from encryption"},
    {encryptDictWithout("/O"), kErrMissingKey, "No owner key in encypt dict"},
    {encryptDictWithout("/P"), kErrMissingKey, "No permissions key in encypt dict"},
    {encryptDictWithout("/U"), kErrMissingKey, "/U Missing from dictionary"},
};

using SecurityDictionaryFaults = SecurityRows<DictFault>;

TEST_P(SecurityDictionaryFaults, FailWithTheirMessage) {
  const DictFault& c = GetParam();
  SCOPED_TRACE(c.dict);
  // The trailer is a regular one in each row, which leaves the dictionary as the sole source of
  // the error.
  EXPECT_EQ(setup(trailerText(EncryptSpec{}), c.dict, ""), c.result);
  EXPECT_EQ(trvGetErrorMsg(), c.message);
}

INSTANTIATE_TEST_SUITE_P(Rows, SecurityDictionaryFaults, testing::ValuesIn(kDictFaults));

// Key lengths outside 40..128 bits or not whole bytes are refused before
// any password is asked for; every allowed length opens.
using SecurityKeyLengths = SecurityRows<int>;

TEST_P(SecurityKeyLengths, OutsideTheRangeAreRefused) {
  const int bits = GetParam();
  // /O and /U hold one byte each, far less than real values. Whatever the handler would make of
  // them, the key length has to be the error that is reported.
  EXPECT_EQ(setup(trailerText(EncryptSpec{}),
                  "<< /Filter /Standard /R 3 /Length " + std::to_string(bits) + " /O <00> /U <00> /P -4 >>", ""),
            kErrInvalidArgument);
  EXPECT_EQ(trvGetErrorMsg(), "Encryption key length of " + std::to_string(bits) + " bits is not supported");
}

// 32 and 136 are the nearest whole-byte lengths on either side of the range. 41 lies inside it but
// is not a multiple of 8, and -40 checks that the sign survives into the message.
INSTANTIATE_TEST_SUITE_P(Bits, SecurityKeyLengths, testing::Values(0, 32, 41, 136, 256, -40));

using SecurityAllowedKeyLengths = SecurityRows<int>;

TEST_P(SecurityAllowedKeyLengths, Open) {
  EncryptSpec spec;
  spec.keyLength = GetParam();
  spec.user = "view";
  EXPECT_EQ(setup(spec, "view"), 0);
  EXPECT_EQ(doc->openedSecurity.keyLength, GetParam());
}

// testing::Range leaves out its end, so this runs 5 to 16 bytes, that is 40 to 128 bits in steps
// of 8.
INSTANTIATE_TEST_SUITE_P(Bytes, SecurityAllowedKeyLengths, testing::Range(5, 17));

// Without /Length revision 2 keys have 40 bits and revision 3 keys 128.
using SecurityDefaultKeyLengths = SecurityRows<int>;

TEST_P(SecurityDefaultKeyLengths, FollowTheRevision) {
  const int revision = GetParam();
  EncryptSpec spec;
  spec.revision = revision;
  // The dictionary will not name a length, but the file must still be made with the one the reader
  // is going to assume. Otherwise the empty password would not fit and the default could not be
  // observed.
  spec.keyLength = revision == 2 ? 5 : 16;
  spec.omit = "/Length";
  EXPECT_EQ(setup(spec, ""), 0);
  EXPECT_EQ(doc->openedSecurity.keyLength, revision == 2 ? 5 : 16);
}

INSTANTIATE_TEST_SUITE_P(Revisions, SecurityDefaultKeyLengths, testing::Values(2, 3));

// What this handler cannot decipher fails at once with its own message,
// never with the wrong-password code that would make the application ask
// for a password.
struct LaterRevision {
  // Spliced into the middle of a dictionary that already has /Filter, /Length, /O, /U and /P, so a
  // row lists just the version, the revision and the crypt filters.
  std::string entries;
  std::string message;
};

// The rows take the checks one by one: a filter whose method is /None, a filter name with no /CF
// entry behind it, AES methods paired with the wrong revision, a version and revision that
// disagree, and a revision beyond the supported ones. Each row expects the name or number at fault
// in its message.
const LaterRevision kLaterRevisions[] = {
    {"/V 4 /R 4 /CF << /StdCF << /CFM /None >> >> /StmF /StdCF /StrF /StdCF",
     "Crypt filter 'StdCF' is not supported"},
    {"/V 4 /R 4 /StmF /Mine /StrF /Identity", "Crypt filter 'Mine' is not supported"},
    {"/V 5 /R 6 " + kAesV2Filters, "Encryption method AESV2 does not fit revision 6"},
    {"/V 4 /R 4 " + kAesV3Filters, "Encryption method AESV3 does not fit revision 4"},
    {"/V 4 /R 5", "Encryption version 4 does not fit revision 5"},
    {"/V 6 /R 7", "Encryption revision 7 is not supported"},
};

using SecurityLaterRevisions = SecurityRows<LaterRevision>;

TEST_P(SecurityLaterRevisions, AreRefusedClearly) {
  const LaterRevision& c = GetParam();
  SCOPED_TRACE(c.entries);
  const std::string dict = "<< /Filter /Standard " + c.entries + " /Length 128 /O <00> /U <00> /P -4 >>";
  EXPECT_EQ(setup(trailerText(EncryptSpec{}), dict, ""), kErrInvalidArgument);
  EXPECT_EQ(trvGetErrorMsg(), c.message);
}

INSTANTIATE_TEST_SUITE_P(Rows, SecurityLaterRevisions, testing::ValuesIn(kLaterRevisions));

// A trailer without /ID: the keys are made without it and a note stays in
// the error status; a first element that is no string fails.
TEST_F(SecuritySetup, TrailerId) {
  EncryptSpec spec;
  spec.user = "view";
  // With no id in the spec the trailer carries no /ID, and the password values are computed
  // without one too.
  spec.id.clear();
  ASSERT_EQ(setup(spec, "view"), 0);
  // setup() has just returned 0, yet the error status is set. Success must therefore be judged by
  // the return value, not by trvGetError.
  EXPECT_EQ(trvGetError(), kErrMissingKey);
  EXPECT_STREQ(trvGetErrorMsg(), "/ID missing from trailer. Cannot decrypt");
  EXPECT_EQ(doc->openedSecurity.id, nullptr);

}

// An /ID that is no array of strings: an empty array or a string counts as
// none; a first element that is no string fails.
struct TrailerIdCase {
  const char* trailer;
  int result;
  const char* message;
};

using SecurityTrailerIds = SecurityRows<TrailerIdCase>;

TEST_P(SecurityTrailerIds, OfTheWrongShape) {
  const TrailerIdCase& c = GetParam();
  EncryptSpec spec;
  spec.user = "view";
  // The dictionary has to be made without an ID as well. In the rows that count as having none,
  // the reader derives its key without one, and "view" would not fit values computed from an ID.
  spec.id.clear();
  EXPECT_EQ(setup(c.trailer, encryptDictText(spec), "view"), c.result) << c.trailer;
  EXPECT_STREQ(trvGetErrorMsg(), c.message);
}

INSTANTIATE_TEST_SUITE_P(Rows, SecurityTrailerIds,
                         testing::Values(TrailerIdCase{"<< /ID [] >>", 0, "/ID missing from trailer. Cannot decrypt"},
                                         TrailerIdCase{"<< /ID (abc) >>", 0, "/ID missing from trailer. Cannot decrypt"},
                                         TrailerIdCase{"<< /ID [5 6] >>", kErrTypeCheck, "Expected string for ID[1]"}));

// Revisions below 2 are computed, and kept, as revision 2.
TEST_F(SecuritySetup, EarlyRevisionsCountAsRevision2) {
  EncryptSpec spec;
  spec.revision = 2;
  spec.keyLength = 5;
  spec.user = "view";
  std::string dict = encryptDictText(spec);
  // Only the revision number is patched; /O and /U remain those of revision 2. The file can open
  // only if the reader computes revision 1 by the same rules. Should the text "/R 2" be absent,
  // replace() throws instead of quietly testing nothing.
  dict.replace(dict.find("/R 2"), 4, "/R 1");
  ASSERT_EQ(setup(trailerText(spec), dict, "view"), 0);
  EXPECT_EQ(doc->openedSecurity.revision, 2);
}

// p is the /P value written to the file, expected the value after the reader has set the bits that
// the revision fixes.
struct PermissionCase {
  int revision;
  int32_t p;
  int32_t expected;
};

using SecurityOpenedPermissions = SecurityRows<PermissionCase>;

TEST_P(SecurityOpenedPermissions, SetTheBitsTheRevisionFixes) {
  const PermissionCase& c = GetParam();
  EncryptSpec spec;
  spec.revision = c.revision;
  spec.keyLength = 5;
  spec.permissions = c.p;
  ASSERT_EQ(setup(spec, ""), 0);
  EXPECT_EQ(fpDocGetOpenedPermissions(doc), c.expected) << c.p;
  EXPECT_EQ(doc->openedSecurity.permissions, static_cast<uint32_t>(c.expected));
  EXPECT_EQ(doc->saveSecurity.permissions, static_cast<uint32_t>(c.expected));
}

// Revision 2 sets 0xC0, so 4 becomes 0xC4. Revision 3 sets 0xF000 as well, so 4 becomes 0xF0C4.
// Values that already have these bits, such as -64 for revision 2 and -3904 for revision 3, come
// back unchanged, and 0x7FFF0000 shows that the clear top bit stays clear.
INSTANTIATE_TEST_SUITE_P(Rows, SecurityOpenedPermissions,
                         testing::Values(PermissionCase{2, -64, -64}, PermissionCase{2, 4, 0xC4},
                                         PermissionCase{3, 4, 0xF0C4},
                                         PermissionCase{3, -3904, static_cast<int32_t>(0xFFFFF0C0u)},
                                         PermissionCase{3, 0x7FFF0000, 0x7FFFF0C0}));

TEST_F(SecuritySetup, PermissionsWithoutEncryption) {
  // -1 has all bits set, so a document without encryption permits everything, whereas a null
  // document grants nothing.
  EXPECT_EQ(fpDocGetOpenedPermissions(doc), -1) << "a document without /Encrypt";
  EXPECT_EQ(fpDocGetOpenedPermissions(nullptr), 0);
}

// A stream of an encrypted document deciphers its data at its source with
// its own key and its method (RC4, AES-128, AES-256); in a document without
// encryption it stays as read.
struct StreamCipherCase {
  // Also the suffix of the test's name and of its scratch directory, so it must be unique and made
  // of characters that GoogleTest accepts in names.
  const char* name;
  int revision;  // 0: not encrypted
  std::string filters;
};

using SecurityStreamCipher = SecurityRows<StreamCipherCase>;

TEST_P(SecurityStreamCipher, StreamsOfEncryptedDocumentsDecipher) {
  const StreamCipherCase& c = GetParam();
  const std::string plain = "q 1 0 0 1 0 0 cm Q";
  std::string data = plain;
  if (c.revision) {
    EncryptSpec spec;
    spec.revision = c.revision;
    spec.keyLength = c.revision >= 5 ? 32 : 16;
    spec.user = "view";
    spec.extra = c.filters;
    ASSERT_EQ(setup(spec, "view"), 0);
    std::size_t length = 0;
    // The data is encrypted as object 7, generation 2. secStreamDecrypt below must get the same
    // pair, since RC4 and AES-128 derive the key from both numbers.
    uint8_t* cipher = secEncryptBytes(doc, doc->openedSecurity.streamMethod, 7, 2, bytePtr(plain), plain.size(), &length);
    ASSERT_NE(cipher, nullptr);
    // The returned length counts, not that of the plain text: RC4 keeps the 18 bytes, while AES
    // puts a 16-byte initialisation vector in front and pads the rest to 32, which makes 48.
    data.assign(reinterpret_cast<const char*>(cipher), length);
    std::free(cipher);
  }
  const auto dir = scratchDir(std::string("security-stream-") + c.name);
  writeFile(dir / "data", data);
  FPFeed* file = fpFileFeedCreate((dir / "data").c_str(), 0, -1);
  ASSERT_NE(file, nullptr);
  fpDocSetFileFeed(doc, file);
  FPStream stream = {};
  stream.owner = doc;
  // This is the stored size, ciphertext included, as /Length would give it.
  stream.length = static_cast<long>(data.size());
  ASSERT_EQ(secStreamDecrypt(doc, &stream, 7, 2), 0);
  ASSERT_EQ(fpStreamOpen(doc, &stream, nullptr), 0);
  ASSERT_EQ(fpFeedReset(stream.topFeed), 0);
  EXPECT_EQ(readByGetc(stream.topFeed), bytesOf(plain));
  ASSERT_EQ(fpFeedReset(stream.topFeed), 0);
  // The second pass begins after the first has read to the end, so the reset must restart the
  // cipher along with the file position. Blocks of 5 bytes do not line up with the 16-byte blocks
  // of AES, which exercises the buffering in between.
  EXPECT_EQ(readByBlocks(stream.topFeed, 5), bytesOf(plain)) << "a reset starts over";
  fpStreamFreeFeeds(&stream);
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Documents, SecurityStreamCipher,
                         testing::Values(StreamCipherCase{"Plain", 0, ""}, StreamCipherCase{"RC4", 3, ""},
                                         StreamCipherCase{"AES128", 4, kAesV2Filters},
                                         StreamCipherCase{"AES256", 6, kAesV3Filters}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
