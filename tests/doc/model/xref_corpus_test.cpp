// The public corpus: every file with classic tables opens with the objects
// that qpdf finds; files qpdf calls damaged may fail, but only cleanly.
#include <gtest/gtest.h>

#include "support/pdf_oracle.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/engine_settings.h"
#include "core/parser/xref.h"
#include "doc/model/document_raii.h"
#include "open_test_support.h"
#include "support/corpus_manifest.h"
#include "support/encrypted_corpus.h"
#include "support/shell.h"

namespace {

using folvo::test::corpusDir;
using folvo::test::corpusFiles;
using folvo::test::CorpusFile;

// The numbers of the objects qpdf lists in the file's cross-reference.
std::set<int> qpdfNumbers(const std::filesystem::path& file, const std::string& password = "") {
  std::set<int> numbers;
  std::istringstream lines(folvo::test::runCommand("qpdf --password=" + folvo::test::shellQuote(password) +
                                                   " --show-xref " + folvo::test::shellQuote(file.string()))
                               .output);
  for (std::string line; std::getline(lines, line);) {
    int number = 0;
    int generation = 0;
    if (std::sscanf(line.c_str(), "%d/%d:", &number, &generation) == 2) numbers.insert(number);
  }
  return numbers;
}

// Opens `file` with `password` tried as user and as owner password.
folvo::OpenDocPtr openWithPassword(const std::filesystem::path& file, const std::string& password) {
  fpSetOpenPassword(password.data(), static_cast<int>(password.size()));
  fpSetOpenOwnerPassword(password.data(), static_cast<int>(password.size()));
  trvClearError();
  folvo::OpenDocPtr doc(fpDocOpen(file.c_str()));
  fpSetOpenPassword(nullptr, 0);
  fpSetOpenOwnerPassword(nullptr, 0);
  return doc;
}

std::set<int> ourNumbers(FPDoc* doc) {
  std::set<int> numbers;
  for (int32_t i = 0; i < doc->xref->count; ++i)
    if (doc->xref->entries[i].inUse) numbers.insert(doc->xref->entries[i].number);
  return numbers;
}

class XrefCorpusTest : public folvo::test::OpenTest {
 protected:
  void SetUp() override {
    OpenTest::SetUp();
    corpus_ = corpusDir();
    if (corpus_.empty()) GTEST_SKIP() << "no corpus on this machine";
  }
  std::filesystem::path corpus_;
};

TEST_F(XrefCorpusTest, ClassicTablesListTheObjectsQpdfFinds) {
  if (!folvo::test::qpdfAvailable()) GTEST_SKIP() << "qpdf not installed";
  int opened = 0;
  for (const CorpusFile& row : corpusFiles()) {
    if (!row.classic || row.xrefStream || row.encrypted()) continue;
    SCOPED_TRACE(row.path);
    std::filesystem::path file = corpus_ / row.path;
    trvClearError();
    folvo::OpenDocPtr doc(fpDocOpen(file.c_str()));
    if (!doc) {
      EXPECT_NE(row.check, "ok") << trvGetErrorMsg();
      EXPECT_NE(trvGetError(), 0);
      continue;
    }
    ++opened;
    // A directory rebuilt from the object headers lists what the file holds,
    // not what its table says; qpdf may not list a file it cannot read at all.
    std::set<int> theirs = qpdfNumbers(file);
    if (doc->xrefRepaired || theirs.empty()) continue;
    EXPECT_EQ(ourNumbers(doc.get()), theirs);
  }
  EXPECT_GT(opened, 0);
}

// Files qpdf reads with warnings that the open refuses for a reason of its own.
const std::map<std::string, std::string> kRefusedForOtherReasons = {
    {"qpdf/fuzz-16214.pdf", "no %PDF- header at all: the header scan refuses it before any cross-reference"},
};

// Files whose cross-reference is a stream (or holds one), object streams
// among them, open whenever qpdf accepts them, and list the objects qpdf
// finds, those inside object streams too.
TEST_F(XrefCorpusTest, CrossReferenceStreamsListTheObjectsQpdfFinds) {
  if (!folvo::test::qpdfAvailable()) GTEST_SKIP() << "qpdf not installed";
  int compared = 0;
  for (const CorpusFile& row : corpusFiles()) {
    if (!row.xrefStream || row.encrypted()) continue;
    SCOPED_TRACE(row.path);
    const std::filesystem::path file = corpus_ / row.path;
    trvClearError();
    folvo::OpenDocPtr doc(fpDocOpen(file.c_str()));
    if (!doc) {
      if (!kRefusedForOtherReasons.count(row.path)) {
        EXPECT_EQ(row.check, "bad") << trvGetErrorMsg();
      }
      EXPECT_NE(trvGetError(), 0);
      continue;
    }
    if (row.pages > 0) {  // the manifest knows the page count
      EXPECT_EQ(doc->pageCount, row.pages);
    }
    const std::set<int> theirs = qpdfNumbers(file);
    if (doc->xrefRepaired || theirs.empty() || folvo::test::listedOtherwiseThanQpdf().count(row.path)) continue;
    EXPECT_EQ(ourNumbers(doc.get()), theirs);
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

}  // namespace

namespace {

// Every encrypted file of the corpus (RC4, AES-128, AES-256, whatever its
// cross-reference) opens with each of its known passwords, lists the
// objects qpdf lists, and refuses the empty password when it has a user
// password.
TEST_F(XrefCorpusTest, EncryptedFilesOpenWithTheirPasswordsOnly) {
  int opened = 0;
  for (const folvo::test::EncryptedCorpusFile& row : folvo::test::encryptedCorpusFiles()) {
    std::filesystem::path file = corpus_ / row.path;
    SCOPED_TRACE(row.path);
    // "R2", "R3" ...; 0 when unknown
    const int revision = row.revision.size() == 2 && std::isdigit(static_cast<unsigned char>(row.revision[1]))
                             ? row.revision[1] - '0'
                             : 0;
    if (revision == 0) {
      folvo::OpenDocPtr doc = openWithPassword(file, row.user == "?" ? "" : row.user);
      if (!doc) {
        EXPECT_NE(trvGetError(), 0);
      }
      continue;
    }
    std::vector<std::string> passwords;
    if (row.user != "?") passwords.push_back(row.user);
    if (row.owner != "?" && !row.owner.empty()) passwords.push_back(row.owner);
    for (const std::string& password : passwords) {
      SCOPED_TRACE("password '" + password + "'");
      folvo::OpenDocPtr doc = openWithPassword(file, password);
      ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
      EXPECT_EQ(doc->openedSecurity.revision, revision);
      if (folvo::test::qpdfAvailable() && !doc->xrefRepaired) {
        EXPECT_EQ(ourNumbers(doc.get()), qpdfNumbers(file, password));
      }
      ++opened;
    }
    if (row.user != "?" && !row.user.empty()) {
      EXPECT_EQ(openWithPassword(file, ""), nullptr);
      EXPECT_EQ(trvGetError(), kErrMismatch);
    }
  }
  EXPECT_GT(opened, 0);
}

}  // namespace
