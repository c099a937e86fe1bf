// The public corpus: every file with classic tables opens with the objects
// that qpdf finds; files qpdf calls damaged may fail, but only cleanly.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/xref.h"
#include "doc/document_raii.h"
#include "open_test_support.h"

namespace {

using folvo::test::corpusDir;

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
    if (fields.size() < 9) continue;
    rows.push_back({fields[0], fields[4] == "1", fields[5] == "1", fields[7] != "-", fields[8]});
  }
  return rows;
}

bool haveQpdf() { return std::system("command -v qpdf >/dev/null 2>&1") == 0; }

// The numbers of the objects qpdf lists in the file's cross-reference.
std::set<int> qpdfNumbers(const std::filesystem::path& file) {
  std::set<int> numbers;
  std::string command = "qpdf --show-xref '" + file.string() + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return numbers;
  char line[512];
  while (std::fgets(line, sizeof line, pipe)) {
    int number = 0;
    int generation = 0;
    if (std::sscanf(line, "%d/%d:", &number, &generation) == 2) numbers.insert(number);
  }
  pclose(pipe);
  return numbers;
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
  if (!haveQpdf()) GTEST_SKIP() << "qpdf not installed";
  int opened = 0;
  for (const ManifestRow& row : readManifest(corpus_)) {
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
