// The public corpus: every file with classic tables that qpdf accepts opens
// with the pages qpdf counts, and each page has the boxes and rotation that
// poppler's pdfinfo reports; files qpdf calls damaged may fail, but cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/engine_settings.h"
#include "doc/page.h"
#include "open_test_support.h"
#include "support/encrypted_corpus.h"

namespace {

using folvo::test::corpusDir;

struct CorpusFile {
  std::string path;
  std::string check;     // qpdf --check: ok or warn
  std::string password;  // empty when none is needed
};

// Files whose objects the reader below the page tree cannot load yet, so
// pages that qpdf finds are missing: the table points at the wrong place
// (qpdf rebuilds it), and a name with a stray '#' stops its page's object.
const std::map<std::string, std::string> kKnownShortfalls = {
    {"qpdf/bad34.pdf", "object 3 is not at its table offset"},
    {"qpdf/name-pound-images.pdf", "a name with a stray '#' stops the page object"},
};

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

std::vector<CorpusFile> plainFiles(const std::filesystem::path& corpus) {
  std::vector<CorpusFile> files;
  std::ifstream in(corpus / "manifest.tsv");
  std::string line;
  std::getline(in, line);  // column names
  while (std::getline(in, line)) {
    auto f = splitTabs(line);
    if (f.size() < 9 || f[4] != "1" || f[5] != "0" || f[7] != "-") continue;
    if (f[8] == "ok" || f[8] == "warn") files.push_back({f[0], f[8], ""});
  }
  return files;
}

std::vector<CorpusFile> encryptedFiles() {
  std::vector<CorpusFile> files;
  for (const auto& file : folvo::test::encryptedCorpusFiles()) {
    if (!file.classicXref || (file.revision != "R2" && file.revision != "R3")) continue;
    std::string password = file.user != folvo::test::kUnknownPassword ? file.user : file.owner;
    if (password == folvo::test::kUnknownPassword) continue;
    files.push_back({file.path, "ok", password});
  }
  return files;
}

std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Standard output of a shell command (bounded in time and memory); nullopt
// when it fails.
std::optional<std::string> run(const std::string& command) {
  std::string bounded = "ulimit -v 2000000; timeout 30 " + command + " 2>/dev/null";
  FILE* pipe = popen(bounded.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string out;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  int status = pclose(pipe);
  if (status != 0 && out.empty()) return std::nullopt;
  return out;
}

bool toolsAvailable() {
  return std::system("command -v qpdf >/dev/null 2>&1 && command -v pdfinfo >/dev/null 2>&1") == 0;
}

struct PageFacts {
  float media[4] = {};
  float crop[4] = {};
  int rotate = 0;
};

// pdfinfo -box lines such as "Page    1 MediaBox:   0.00   0.00 612.00 792.00".
std::map<int, PageFacts> pdfinfoPages(const std::string& output) {
  std::map<int, PageFacts> pages;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    int number = 0;
    char what[16] = {};
    float v[4] = {};
    if (std::sscanf(line.c_str(), "Page %d %15[^:]: %f %f %f %f", &number, what, &v[0], &v[1], &v[2], &v[3]) < 3) {
      continue;
    }
    std::string key = what;
    if (key == "MediaBox") std::copy(v, v + 4, pages[number].media);
    if (key == "CropBox") std::copy(v, v + 4, pages[number].crop);
    if (key == "rot") pages[number].rotate = static_cast<int>(v[0]);
  }
  return pages;
}

// [left bottom right top] with the corners in order.
std::vector<float> normalised(float left, float bottom, float right, float top) {
  return {std::min(left, right), std::min(bottom, top), std::max(left, right), std::max(bottom, top)};
}

void expectNear(const std::vector<float>& ours, const float* theirs, const char* what) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(ours[i], theirs[i], 0.01) << what << " value " << i;
}

class PageCorpusTest : public folvo::test::OpenTest {
 protected:
  void SetUp() override {
    OpenTest::SetUp();
    corpus_ = corpusDir();
    if (corpus_.empty()) GTEST_SKIP() << "no corpus on this machine";
    if (!toolsAvailable()) GTEST_SKIP() << "qpdf or pdfinfo not installed";
  }

  // Opens the file and compares its pages with the oracles; returns whether it opened.
  bool check(const CorpusFile& file) {
    std::filesystem::path path = corpus_ / file.path;
    auto length = static_cast<int>(file.password.size());
    fpSetOpenPassword(file.password.data(), length);
    fpSetOpenOwnerPassword(file.password.data(), length);
    trvClearError();
    folvo::OpenDocPtr doc(fpDocOpen(path.c_str()));
    fpSetOpenPassword(nullptr, 0);
    fpSetOpenOwnerPassword(nullptr, 0);
    if (!doc) {
      EXPECT_NE(file.check, "ok") << trvGetErrorMsg();
      EXPECT_NE(trvGetError(), 0);
      return false;
    }
    std::string password = file.password.empty() ? "" : "--password=" + quoted(file.password) + " ";
    auto npages = run("qpdf " + password + "--show-npages " + quoted(path.string()));
    if (npages && !kKnownShortfalls.count(file.path)) {
      EXPECT_EQ(doc->pageCount, std::atoi(npages->c_str()));
    }
    if (doc->pageCount == 0) return true;
    std::string upw = file.password.empty() ? "" : "-upw " + quoted(file.password) + " ";
    auto info = run("pdfinfo " + upw + "-box -f 1 -l " + std::to_string(doc->pageCount) + " " + quoted(path.string()));
    if (!info) return true;  // pdfinfo gave up on it
    auto theirs = pdfinfoPages(*info);
    for (int32_t i = 0; i < doc->pageCount; ++i) {
      SCOPED_TRACE("page " + std::to_string(i + 1));
      FPPage* page = fpDocGetPage(doc.get(), i);
      if (!page) {
        ADD_FAILURE() << trvGetErrorMsg();
        continue;
      }
      const PageFacts& facts = theirs[i + 1];
      const FPRect& m = page->mediaBox;
      const FPRect& c = page->cropBox;
      auto media = normalised(m.left, m.bottom, m.right, m.top);
      auto crop = normalised(c.left, c.bottom, c.right, c.top);
      // pdfinfo shows the part of the CropBox that lies on the MediaBox.
      crop = {std::max(crop[0], media[0]), std::max(crop[1], media[1]), std::min(crop[2], media[2]),
              std::min(crop[3], media[3])};
      expectNear(media, facts.media, "MediaBox");
      expectNear(crop, facts.crop, "CropBox");
      EXPECT_EQ(page->rotation * 90, facts.rotate);
      fpPageRelease(page);
    }
    return true;
  }

  std::filesystem::path corpus_;
};

TEST_F(PageCorpusTest, ClassicFilesHaveThePagesAndBoxesTheOraclesSee) {
  int opened = 0;
  for (const CorpusFile& file : plainFiles(corpus_)) {
    SCOPED_TRACE(file.path);
    opened += check(file) ? 1 : 0;
  }
  EXPECT_GT(opened, 0);
}

TEST_F(PageCorpusTest, EncryptedFilesHaveThePagesAndBoxesTheOraclesSee) {
  int opened = 0;
  for (const CorpusFile& file : encryptedFiles()) {
    SCOPED_TRACE(file.path);
    opened += check(file) ? 1 : 0;
  }
  EXPECT_GT(opened, 0);
}

}  // namespace
