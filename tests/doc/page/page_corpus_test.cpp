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

#include "core/base/engine_settings.h"
#include "doc/page/page.h"
#include "open_test_support.h"
#include "support/corpus_manifest.h"
#include "support/encrypted_corpus.h"
#include "support/shell.h"

namespace {

using folvo::test::corpusDir;

struct PageCase {
  std::string path;
  std::string check;     // qpdf --check: ok or warn
  std::string password;  // empty when none is needed
};

std::vector<PageCase> plainFiles() {
  std::vector<PageCase> files;
  for (const folvo::test::CorpusFile& file : folvo::test::classicPlainFiles())
    if (file.check == "ok" || file.check == "warn") files.push_back({file.path, file.check, ""});
  return files;
}

std::vector<PageCase> encryptedFiles() {
  std::vector<PageCase> files;
  for (const auto& file : folvo::test::encryptedCorpusFiles()) {
    if (!file.classicXref || (file.revision != "R2" && file.revision != "R3")) continue;
    std::string password = file.user != folvo::test::kUnknownPassword ? file.user : file.owner;
    if (password == folvo::test::kUnknownPassword) continue;
    files.push_back({file.path, "ok", password});
  }
  return files;
}

// Standard output of a tool (bounded in time and memory); nullopt when it
// failed without output.
std::optional<std::string> run(const std::string& command) {
  folvo::test::CommandResult result = folvo::test::runCommand(command, 30);
  if (result.status != 0 && result.output.empty()) return std::nullopt;
  return result.output;
}

bool toolsAvailable() { return folvo::test::programAvailable("qpdf") && folvo::test::programAvailable("pdfinfo"); }

// The page count pdfinfo reports, or -1.
int popplerPageCount(const std::filesystem::path& path, const std::string& password) {
  std::string upw = password.empty() ? "" : "-upw " + folvo::test::shellQuote(password) + " ";
  auto info = run("pdfinfo " + upw + folvo::test::shellQuote(path.string()));
  if (!info) return -1;
  auto at = info->find("\nPages:");
  return at == std::string::npos ? -1 : std::atoi(info->c_str() + at + 7);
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
  bool check(const PageCase& file) {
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
    std::string password = file.password.empty() ? "" : "--password=" + folvo::test::shellQuote(file.password) + " ";
    auto npages = run("qpdf " + password + "--show-npages " + folvo::test::shellQuote(path.string()));
    if (npages) {
      // Where qpdf and poppler disagree on a malformed tree (a /Pages root
      // that is itself a page), either count is a reader's answer.
      int qpdfCount = std::atoi(npages->c_str());
      if (doc->pageCount != qpdfCount) {
        EXPECT_EQ(doc->pageCount, popplerPageCount(path, file.password));
      }
    }
    if (doc->pageCount == 0) return true;
    std::string upw = file.password.empty() ? "" : "-upw " + folvo::test::shellQuote(file.password) + " ";
    auto info = run("pdfinfo " + upw + "-box -f 1 -l " + std::to_string(doc->pageCount) + " " + folvo::test::shellQuote(path.string()));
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
  for (const PageCase& file : plainFiles()) {
    SCOPED_TRACE(file.path);
    opened += check(file) ? 1 : 0;
  }
  EXPECT_GT(opened, 0);
}

TEST_F(PageCorpusTest, EncryptedFilesHaveThePagesAndBoxesTheOraclesSee) {
  int opened = 0;
  for (const PageCase& file : encryptedFiles()) {
    SCOPED_TRACE(file.path);
    opened += check(file) ? 1 : 0;
  }
  EXPECT_GT(opened, 0);
}

}  // namespace
