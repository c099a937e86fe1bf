// The public corpus: every file with classic tables opens with the objects
// that qpdf finds; files qpdf calls damaged may fail, but only cleanly.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/engine_settings.h"
#include "core/xref.h"
#include "doc/document_raii.h"
#include "open_test_support.h"

namespace {

using folvo::test::corpusDir;

// Opens the PDFs that two tab-separated lists name and checks the outcome of each, with qpdf as
// the reference for object numbers. The manifest drives the tests on unencrypted files, the
// password list the one on encrypted files. Where numbers are compared, the set read from an
// opened document must equal the set parsed from qpdf's output. The engine's error is state shared
// by all opens, so it is cleared before an open and read before the next one.
struct ManifestRow {
  std::string path;
  bool classic = false;
  bool xrefStream = false;
  bool encrypted = false;
  std::string check;  // qpdf --check: ok, warn or bad
};

std::vector<ManifestRow> readManifest(const std::filesystem::path& corpus) {
  std::vector<ManifestRow> rows;
  std::ifstream in(corpus / "manifest.tsv");
  std::string line;
  std::getline(in, line);  // column names
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream columns(line);
    for (std::string field; std::getline(columns, field, '\t');) fields.push_back(field);
    // getline yields no field after a final tab, so a row whose ninth column is empty has eight
    // fields and is dropped too.
    if (fields.size() < 9) continue;
    rows.push_back({fields[0], fields[4] == "1", fields[5] == "1", fields[7] != "-", fields[8]});
  }
  return rows;
}

bool haveQpdf() { return std::system("command -v qpdf >/dev/null 2>&1") == 0; }

// The numbers of the objects qpdf lists in the file's cross-reference.
std::set<int> qpdfNumbers(const std::filesystem::path& file, const std::string& password = "") {
  std::set<int> numbers;
  std::string command = "qpdf --password='" + password + "' --show-xref '" + file.string() + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return numbers;
  char line[512];
  while (std::fgets(line, sizeof line, pipe)) {
    int number = 0;
    int generation = 0;
    // Both numbers must be read for a line to count: "12/0: ..." gives 12, while a line of plain
    // text gives no match.
    if (std::sscanf(line, "%d/%d:", &number, &generation) == 2) numbers.insert(number);
  }
  pclose(pipe);
  return numbers;
}

struct PasswordRow {
  std::string path;
  int revision = 0;  // 0 when unknown
  std::string user;  // "?" when unknown
  std::string owner;
};

std::vector<PasswordRow> readPasswords(const std::filesystem::path& corpus) {
  std::vector<PasswordRow> rows;
  std::ifstream in(corpus / "passwords.tsv");
  std::string line;
  std::getline(in, line);  // column names
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream columns(line);
    for (std::string field; std::getline(columns, field, '\t');) fields.push_back(field);
    // Short rows are padded, so an empty owner password at the end of a line reads as "" and the
    // indexes below stay in range.
    fields.resize(5);
    // The revision is the second of exactly two characters: "R3" gives 3, while "?" gives 0.
    int revision = fields[1].size() == 2 && std::isdigit(static_cast<unsigned char>(fields[1][1])) ? fields[1][1] - '0' : 0;
    rows.push_back({fields[0], revision, fields[3], fields[4]});
  }
  return rows;
}

// 1 when the last startxref of the file points at a classic "xref" table.
bool hasClassicTable(const std::filesystem::path& file) {
  std::string bytes = folvo::test::readFile(file);
  // An updated file may hold several startxref keywords; the search from the end takes the last.
  auto keyword = bytes.rfind("startxref");
  if (keyword == std::string::npos) return false;
  // Skips the nine letters of the keyword; strtol passes over the line break and returns 0 when no
  // digits follow, which the next line turns down.
  long offset = std::strtol(bytes.c_str() + keyword + 9, nullptr, 10);
  // The bounds test must come first, as compare throws when the offset lies past the end.
  return offset > 0 && static_cast<std::size_t>(offset) < bytes.size() && bytes.compare(offset, 4, "xref") == 0;
}

// Opens `file` with `password` tried as user and as owner password.
folvo::OpenDocPtr openWithPassword(const std::filesystem::path& file, const std::string& password) {
  fpSetOpenPassword(password.data(), static_cast<int>(password.size()));
  fpSetOpenOwnerPassword(password.data(), static_cast<int>(password.size()));
  trvClearError();
  folvo::OpenDocPtr doc(fpDocOpen(file.c_str()));
  // The passwords outlive the open, so they are reset here lest a later plain open use them. The
  // error is left alone for the caller to read.
  fpSetOpenPassword(nullptr, 0);
  fpSetOpenOwnerPassword(nullptr, 0);
  return doc;
}

std::set<int> ourNumbers(FPDoc* doc) {
  std::set<int> numbers;
  // Free entries are left out, and the set makes order and repeats irrelevant.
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
  // Without qpdf the expected set would be empty and the comparison meaningless.
  if (!haveQpdf()) GTEST_SKIP() << "qpdf not installed";
  int opened = 0;
  for (const ManifestRow& row : readManifest(corpus_)) {
    // Files that also have a cross-reference stream are left out, even when they have a classic
    // table.
    if (!row.classic || row.xrefStream || row.encrypted) continue;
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
    EXPECT_EQ(ourNumbers(doc.get()), qpdfNumbers(file));
  }
  // Keeps the test from passing when the manifest is empty or no file opens.
  EXPECT_GT(opened, 0);
}

TEST_F(XrefCorpusTest, CrossReferenceStreamsOpenOrFailCleanly) {
  for (const ManifestRow& row : readManifest(corpus_)) {
    if (!row.xrefStream || row.encrypted) continue;
    SCOPED_TRACE(row.path);
    trvClearError();
    folvo::OpenDocPtr doc(fpDocOpen((corpus_ / row.path).c_str()));
    if (!doc) {
      EXPECT_NE(trvGetError(), 0);
      EXPECT_STRNE(trvGetErrorMsg(), "");
    }
  }
}

}  // namespace

namespace {

TEST_F(XrefCorpusTest, RC4FilesOpenWithTheirPasswordsOnly) {
  int opened = 0;
  for (const PasswordRow& row : readPasswords(corpus_)) {
    std::filesystem::path file = corpus_ / row.path;
    if (!std::filesystem::exists(file)) continue;
    SCOPED_TRACE(row.path);
    if (row.revision >= 4) {
      // AES and crypt filters are refused as such, never as a wrong password.
      folvo::OpenDocPtr doc = openWithPassword(file, row.user == "?" ? "" : row.user);
      EXPECT_EQ(doc, nullptr);
      EXPECT_NE(trvGetError(), kErrMismatch) << trvGetErrorMsg();
      continue;
    }
    // Here either outcome is accepted, but a failure must set an error.
    if (row.revision == 0 || !hasClassicTable(file)) {
      folvo::OpenDocPtr doc = openWithPassword(file, row.user == "?" ? "" : row.user);
      if (!doc) {
        EXPECT_NE(trvGetError(), 0);
      }
      continue;
    }
    std::vector<std::string> passwords;
    // An empty user password is kept, since it opens the file like any other: user "" and owner
    // "abc" give two opens.
    if (row.user != "?") passwords.push_back(row.user);
    if (row.owner != "?" && !row.owner.empty()) passwords.push_back(row.owner);
    for (const std::string& password : passwords) {
      SCOPED_TRACE("password '" + password + "'");
      folvo::OpenDocPtr doc = openWithPassword(file, password);
      // Must stop the test on null, as the next line reads through the pointer.
      ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
      EXPECT_EQ(doc->openedSecurity.revision, row.revision);
      if (haveQpdf()) {
        EXPECT_EQ(ourNumbers(doc.get()), qpdfNumbers(file, password));
      }
      ++opened;
    }
    // With an empty user password the open below would rightly succeed, so only files with a
    // known, non-empty one are tried.
    if (row.user != "?" && !row.user.empty()) {
      EXPECT_EQ(openWithPassword(file, ""), nullptr);
      EXPECT_EQ(trvGetError(), kErrMismatch);
    }
  }
  EXPECT_GT(opened, 0);
}

}  // namespace
