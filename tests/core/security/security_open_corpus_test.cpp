// Real encrypted files decrypted through the document: the set-up over the
// file's own /Encrypt dictionary, strings deciphered as objects load, and
// stream data deciphered at the stream's source. qpdf gives the cross-reference
// offsets, the trailer and the plain values to compare with.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/document_record.h"
#include "core/filters/feed.h"
#include "core/filters/stream.h"
#include "core/objects/object_table.h"
#include "core/security/security.h"
#include "support/encrypted_corpus.h"
#include "support/feed_helpers.h"
#include "support/pdf_oracle.h"
#include "support/security_helpers.h"
#include "support/test_paths.h"

using namespace folvo::test;

namespace {

class SecurityOpenCorpus : public SecurityTest {
 protected:
  void SetUp() override {
    SecurityTest::SetUp();
    if (corpusDir().empty() || !qpdfAvailable()) GTEST_SKIP() << "corpus or qpdf not on this machine";
  }

  // The file feed, the trailer as qpdf prints it, and the /Encrypt
  // dictionary read from the file before any decryption is set up.
  bool prepare(const std::filesystem::path& pdf, const std::string& password) {
    pdf_ = pdf;
    password_ = password;
    const auto xref = qpdf({"--show-xref"});
    const auto trailer = qpdf({"--show-object=trailer"});
    if (!xref || !trailer) return false;
    // qpdf counts offsets from the header, after any junk before it.
    const long header = static_cast<long>(readFile(pdf).find("%PDF-"));
    std::istringstream lines(*xref);
    for (std::string line; std::getline(lines, line);) {
      int number = 0, generation = 0;
      long offset = 0;
      if (std::sscanf(line.c_str(), "%d/%d: uncompressed; offset = %ld", &number, &generation, &offset) == 3)
        offsets_[number] = {generation, header + offset};
    }
    FPFeed* feed = fpFileFeedCreate(pdf.c_str(), 0, -1);
    if (!feed) return false;
    fpDocSetFileFeed(doc, feed);
    fpFeedReset(feed);
    trailer_ = dictFrom(*trailer);
    // /Encrypt by reference, or (as some writers put it) in the trailer itself.
    const auto number = pdfIntAfter(*trailer, "/Encrypt");
    const FPObj* encrypt = number ? load(static_cast<int>(*number))
                                  : trailer_ ? fpDictFindStored(trailer_, "Encrypt") : nullptr;
    encrypt_ = encrypt && encrypt->type == kObjDict ? encrypt->v.dict : nullptr;
    return trailer_ && encrypt_;
  }

  std::optional<std::string> qpdf(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "--password=" + password_);
    return runQpdf(arguments, pdf_);
  }

  const FPObj* load(int number) {
    const auto found = offsets_.find(number);
    if (found == offsets_.end()) return nullptr;
    const auto [generation, offset] = found->second;
    return fpDocLoadObjAt(doc, fpObjKeyMake(number, generation), doc->mainChain, offset);
  }

  // Where the data of stream `number` starts: after "stream" and its line end.
  long dataOffset(int number) {
    const std::string file = readFile(pdf_);
    std::size_t at = file.find("stream", static_cast<std::size_t>(offsets_[number].second));
    if (at == std::string::npos) return -1;
    at += 6;
    if (file.compare(at, 2, "\r\n") == 0) return static_cast<long>(at + 2);
    return static_cast<long>(at + 1);
  }

  // The length of the data from `offset` up to the line end before "endstream".
  long encodedLength(long offset) {
    const std::string file = readFile(pdf_);
    std::size_t end = file.find("endstream", static_cast<std::size_t>(offset));
    if (end == std::string::npos) return 0;
    if (end > 0 && file[end - 1] == '\n') --end;
    if (end > 0 && file[end - 1] == '\r') --end;
    return static_cast<long>(end) - offset;
  }

  std::filesystem::path pdf_;
  std::string password_;
  std::map<int, std::pair<int, long>> offsets_;
  FPDict* trailer_ = nullptr;
  FPDict* encrypt_ = nullptr;
};

int collectString(const char* key, FPObj* value, void* userData) {
  if (value->type == kObjString)
    (*static_cast<std::map<std::string, std::string>*>(userData))[key] =
        std::string(reinterpret_cast<const char*>(value->v.string->bytes), value->v.string->length);
  return 0;
}

// Every encrypted file (RC4, AES-128, AES-256) with a classic
// cross-reference table and a known password: the password opens it, and
// what loads equals what qpdf decrypts.
TEST_F(SecurityOpenCorpus, StringsAndStreamsDecrypt) {
  int opened = 0, stringsCompared = 0;
  for (const EncryptedCorpusFile& file : encryptedCorpusFiles()) {
    if (file.revision == "R?" || !file.classicXref) continue;
    const std::string password = file.user != kUnknownPassword ? file.user : file.owner;
    if (password == kUnknownPassword) continue;
    SCOPED_TRACE(file.path);
    SecurityTest::SetUp();
    offsets_.clear();
    ASSERT_TRUE(prepare(corpusDir() / file.path, password));
    fpSetOpenPassword(password.data(), static_cast<int>(password.size()));
    ASSERT_EQ(fpDocSecuritySetup(doc, trailer_, encrypt_), 0);
    ++opened;

    const auto trailer = qpdf({"--show-object=trailer"});
    if (const auto info = pdfIntAfter(*trailer, "/Info")) {
      const FPObj* dict = load(static_cast<int>(*info));
      ASSERT_TRUE(dict && dict->type == kObjDict);
      std::map<std::string, std::string> strings;
      fpDictForEach(dict->v.dict, collectString, &strings);
      const auto expected = qpdf({"--show-object=" + std::to_string(*info)});
      for (const auto& [key, value] : strings) {
        EXPECT_EQ(pdfStringAfter(*expected, "/" + key), value) << key;
        ++stringsCompared;
      }
    }

    const auto pages = qpdf({"--show-pages"});
    const auto at = pages ? pages->find("content:\n") : std::string::npos;
    ASSERT_NE(at, std::string::npos);
    // A first page without content has no stream to compare.
    const std::string first = pages->substr(at + 9, pages->find('\n', at + 9) - (at + 9));
    if (first.find(" 0 R") == std::string::npos) continue;
    const int content = std::stoi(first);
    const auto plain = qpdf({"--show-object=" + std::to_string(content), "--raw-stream-data"});
    ASSERT_TRUE(plain);
    const long offset = dataOffset(content);
    ASSERT_GT(offset, 0);
    // The stream as stored: its source feed over the enciphered data.
    FPStream stream = {};
    stream.owner = doc;
    stream.dataOffset = offset;
    stream.length = encodedLength(offset);
    ASSERT_EQ(secStreamDecrypt(doc, &stream, content, offsets_[content].first), 0);
    ASSERT_EQ(fpStreamOpen(doc, &stream, nullptr), 0);
    FPFeed* feed = stream.topFeed;
    ASSERT_EQ(fpFeedReset(feed), 0);
    EXPECT_EQ(readByGetc(feed), bytesOf(*plain));
    ASSERT_EQ(fpFeedReset(feed), 0);
    EXPECT_EQ(readByBlocks(feed, 7), bytesOf(*plain)) << "a reset restarts the cipher";
    fpStreamFreeFeeds(&stream);
  }
  EXPECT_GE(opened, 8);
  EXPECT_GE(stringsCompared, 10);
}

// A revision 3 file opened with its owner password as the open password.
TEST_F(SecurityOpenCorpus, OwnerPasswordOpensRevision3) {
  ASSERT_TRUE(prepare(corpusDir() / "qpdf/20-pages.pdf", "owner"));
  fpSetOpenPassword("owner", 5);
  ASSERT_EQ(fpDocSecuritySetup(doc, trailer_, encrypt_), 0);
  EXPECT_EQ(openOwnerPassword(), "owner");
  EXPECT_EQ(openPassword(), padded("user"));
  const FPSecurity& opened = doc->openedSecurity;
  EXPECT_EQ(password(opened.userPassword, opened.userPasswordLength), padded("user"));
  EXPECT_EQ(password(opened.ownerPassword, opened.ownerPasswordLength), "owner");
  EXPECT_EQ(opened.keyLength, 16);
  EXPECT_EQ(fpDocOwnerPasswordValid(doc), 1);
  const FPObj* info = load(static_cast<int>(pdfIntAfter(*qpdf({"--show-object=trailer"}), "/Info").value_or(0)));
  ASSERT_TRUE(info && info->type == kObjDict);
  const FPObj* producer = fpDictGetObj(info->v.dict, "Producer", kObjString);
  ASSERT_NE(producer, nullptr);
  EXPECT_EQ(password(producer->v.string->bytes, static_cast<int32_t>(producer->v.string->length)), "Apex PDFWriter");
}

TEST_F(SecurityOpenCorpus, WrongPasswordAsksAgain) {
  ASSERT_TRUE(prepare(corpusDir() / "qpdf/20-pages.pdf", "user"));
  fpSetOpenPassword("users", 5);
  EXPECT_EQ(fpDocSecuritySetup(doc, trailer_, encrypt_), kErrMismatch);
  EXPECT_STREQ(trvGetErrorMsg(), "Invalid user password");
}

// Strings are deciphered only while an object is read from the document's
// own file, not from a stream that delivers plain data already.
TEST_F(SecurityOpenCorpus, StringsOfOtherSourcesStayAsRead) {
  const auto pdf = corpusDir() / "qpdf/20-pages.pdf";
  ASSERT_TRUE(prepare(pdf, "user"));
  fpSetOpenPassword("user", 4);
  ASSERT_EQ(fpDocSecuritySetup(doc, trailer_, encrypt_), 0);
  doc->objNumber = 24;
  TextFile content(doc, "BT (plain words) Tj ET");
  FPObj* object = nullptr;
  while ((object = fpNextObject(doc, content.stream())) && object->type != kObjString) {
  }
  doc->objNumber = 0;
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(object->v.string->bytes), object->v.string->length),
            "plain words");
}

// Every AES file of the corpus (whatever its cross-reference) sets up with
// its password and refuses another with the wrong-password code.
TEST_F(SecurityOpenCorpus, AesFilesOpenWithTheirPasswordOnly) {
  int opened = 0;
  for (const EncryptedCorpusFile& file : encryptedCorpusFiles()) {
    if (file.method.rfind("AES", 0) != 0) continue;
    const std::string password = file.user != kUnknownPassword ? file.user : file.owner;
    if (password == kUnknownPassword) continue;
    SCOPED_TRACE(file.path);
    SecurityTest::SetUp();
    pdf_ = corpusDir() / file.path;
    password_ = password;
    const auto trailer = qpdf({"--show-object=trailer"});
    const auto number = trailer ? pdfIntAfter(*trailer, "/Encrypt") : std::nullopt;
    const auto encrypt = number ? qpdf({"--show-object=" + std::to_string(*number)}) : std::nullopt;
    if (!encrypt) continue;
    fpSetOpenPassword(password.data(), static_cast<int>(password.size()));
    EXPECT_EQ(fpDocSecuritySetup(doc, dictFrom(*trailer), dictFrom(*encrypt)), 0) << trvGetErrorMsg();
    ++opened;
    if (password.empty()) continue;
    SecurityTest::SetUp();
    fpSetOpenPassword("not it", 6);
    EXPECT_EQ(fpDocSecuritySetup(doc, dictFrom(*trailer), dictFrom(*encrypt)), kErrMismatch);
  }
  EXPECT_GE(opened, 3);
}

}  // namespace
