// The key computations against the real encrypted files of the corpus: the
// values of each file's /Encrypt and /ID, and the file key, come from qpdf.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "core/security/security_keys.h"
#include "security_bytes.h"
#include "support/encrypted_corpus.h"
#include "support/pdf_oracle.h"
#include "support/test_paths.h"

using namespace folvo::test;

namespace {

// One corpus file with the facts the tests compare against. The strings o, u, id and fileKey hold
// raw bytes, not the hex digits qpdf may print.
struct EncryptedFile {
  std::string path;
  std::string user, owner;  // kUnknownPassword when not known
  std::string o, u, id, fileKey;
  // Keeps a missing /ID apart from an empty one: describe() passes a null pointer in the
  // parameters when it is false.
  bool hasId = false;
  SecKeyParams params{};
};

// Reads the encryption values of one file through qpdf; false when qpdf
// cannot open it with the known password or it is no RC4 file of revision 2 or 3.
bool describe(EncryptedFile& file) {
  const auto pdf = corpusDir() / file.path;
  // The user password is preferred and the owner password stands in for it. encryptedFiles() has
  // already dropped rows where neither is known.
  const std::string password = "--password=" + (file.user != kUnknownPassword ? file.user : file.owner);
  const auto trailer = runQpdf({password, "--show-object=trailer"}, pdf);
  const auto key = runQpdf({password, "--show-encryption", "--show-encryption-key"}, pdf);
  if (!trailer || !key) return false;
  // Reads the object number of the reference, so "/Encrypt 5 0 R" gives 5 and a third qpdf run
  // prints object 5. Without a number there is no dictionary to read and the file is left out.
  const auto number = pdfIntAfter(*trailer, "/Encrypt");
  const auto dict = number ? runQpdf({password, "--show-object=" + std::to_string(*number)}, pdf) : std::nullopt;
  if (!dict) return false;
  const auto revision = pdfIntAfter(*dict, "/R");
  const auto o = pdfStringAfter(*dict, "/O");
  const auto u = pdfStringAfter(*dict, "/U");
  const auto p = pdfIntAfter(*dict, "/P");
  // Longer /O and /U strings are accepted because the tests compare just their first 32 bytes.
  // Shorter ones would leave those comparisons without enough data.
  if (!revision || *revision < 2 || *revision > 3 || !o || !u || !p || o->size() < 32 || u->size() < 32) return false;
  file.o = *o;
  file.u = *u;
  const auto id = pdfFirstArrayString(*trailer, "/ID");
  file.hasId = id.has_value();
  file.id = id.value_or("");
  const std::size_t at = key->find("Encryption key = ");
  if (at == std::string::npos) return false;
  // The label is 17 characters long, so the digits start at `at` + 17 and run to the line end.
  // With the label at 100 and the line end at 127, 127 - 100 - 17 gives 10 digits, a key of 5
  // bytes.
  file.fileKey = bytesFromHex(key->substr(at + 17, key->find('\n', at) - at - 17));
  // /Length counts bits and the parameters count bytes. Without it revision 2 takes 40 / 8 = 5
  // bytes and revision 3 takes 128 / 8 = 16.
  const int keyLength = static_cast<int>(pdfIntAfter(*dict, "/Length").value_or(*revision == 2 ? 40 : 128) / 8);
  file.params = {static_cast<int>(*revision), keyLength, bytes(file.o), static_cast<int32_t>(*p),
                 file.hasId ? bytes(file.id) : nullptr, static_cast<uint32_t>(file.id.size())};
  return true;
}

// The RC4 files of revisions 2 and 3 whose user or owner password is known.
std::vector<EncryptedFile> encryptedFiles() {
  std::vector<EncryptedFile> files;
  for (const EncryptedCorpusFile& row : encryptedCorpusFiles()) {
    if (row.revision != "R2" && row.revision != "R3") continue;
    if (row.user == kUnknownPassword && row.owner == kUnknownPassword) continue;
    EncryptedFile file;
    file.path = row.path;
    file.user = row.user;
    file.owner = row.owner;
    // A file that qpdf cannot describe is dropped without a message; SetUp() notices when too few
    // remain.
    if (describe(file)) files.push_back(std::move(file));
  }
  return files;
}

// Builds the file list once for the whole suite, because describing a file takes up to three qpdf
// runs. The tests share the list and must leave it unchanged.
class SecurityCorpus : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A null list means corpus or qpdf is absent and makes SetUp() skip. A list that was built but
    // came out short fails there instead.
    if (!corpusDir().empty() && qpdfAvailable()) files_ = new std::vector<EncryptedFile>(encryptedFiles());
  }
  static void TearDownTestSuite() {
    delete files_;
    files_ = nullptr;
  }
  void SetUp() override {
    if (!files_) GTEST_SKIP() << "corpus or qpdf not on this machine";
    ASSERT_GE(files_->size(), 10u) << "the corpus should hold a dozen RC4 files with known passwords";
  }
  static std::vector<EncryptedFile>* files_;
};
std::vector<EncryptedFile>* SecurityCorpus::files_ = nullptr;

// The buffers have room for the longest key, but a file's key fills just keyLength bytes, such as
// 5 for 40 bits. The rest must stay out of the comparison.
std::string keyOf(const uint8_t* key, const EncryptedFile& file) {
  return std::string(reinterpret_cast<const char*>(key), file.params.keyLength);
}

TEST_F(SecurityCorpus, UserPasswordGivesTheFileKey) {
  for (const EncryptedFile& file : *files_) {
    if (file.user == kUnknownPassword) continue;
    SCOPED_TRACE(file.path);
    uint8_t fileKey[kSecMaxKeyLength];
    // fileKey is uninitialised until the check succeeds, so a failure has to stop the test before
    // the key is read.
    ASSERT_EQ(secCheckUserPassword(bytes(file.user), length(file.user), &file.params, bytes(file.u), fileKey), 0);
    EXPECT_EQ(keyOf(fileKey, file), file.fileKey);
    // Under revision 3 only the first 16 bytes of /U are computed and the rest is arbitrary
    // filler, so a full comparison of 32 bytes works for revision 2 alone.
    if (file.params.revision == 2) {
      uint8_t u[kSecPasswordLength];
      secComputeU(bytes(file.user), length(file.user), &file.params, fileKey, u);
      EXPECT_EQ(std::string(reinterpret_cast<char*>(u), 32), file.u.substr(0, 32));
    }
  }
}

TEST_F(SecurityCorpus, OwnerPasswordRecoversTheUserPassword) {
  for (const EncryptedFile& file : *files_) {
    if (file.owner == kUnknownPassword) continue;
    SCOPED_TRACE(file.path);
    uint8_t fileKey[kSecMaxKeyLength];
    uint8_t user[kSecPasswordLength];
    ASSERT_EQ(secCheckOwnerPassword(bytes(file.owner), length(file.owner), &file.params, bytes(file.u), fileKey,
                                    user),
              0);
    EXPECT_EQ(keyOf(fileKey, file), file.fileKey);
    // The key could be compared without the user password, but the padded form and /O below are
    // both made from it.
    if (file.user == kUnknownPassword) continue;
    uint8_t padded[kSecPasswordLength];
    secPadPassword(bytes(file.user), length(file.user), padded);
    // The owner check hands back the user password as recovered from /O, in its padded 32-byte
    // form, so it is compared with the padded password and not the plain one.
    EXPECT_EQ(std::memcmp(user, padded, kSecPasswordLength), 0);
    uint8_t o[kSecPasswordLength];
    secComputeO(bytes(file.owner), length(file.owner), bytes(file.user), length(file.user), file.params.revision,
                file.params.keyLength, o);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(o), 32), file.o.substr(0, 32));
  }
}

TEST_F(SecurityCorpus, WrongPasswordsFail) {
  for (const EncryptedFile& file : *files_) {
    SCOPED_TRACE(file.path);
    for (const std::string wrong : {"wrong", "x", "master-not"}) {
      // A candidate that happens to be one of the file's own passwords would rightly pass.
      if (wrong == file.user || wrong == file.owner) continue;
      uint8_t fileKey[kSecMaxKeyLength];
      uint8_t user[kSecPasswordLength];
      // The exact code matters: it tells a refused password from other failures.
      EXPECT_EQ(secCheckUserPassword(bytes(wrong), length(wrong), &file.params, bytes(file.u), fileKey), kErrMismatch);
      EXPECT_EQ(secCheckOwnerPassword(bytes(wrong), length(wrong), &file.params, bytes(file.u), fileKey, user),
                kErrMismatch);
    }
  }
}

}  // namespace
