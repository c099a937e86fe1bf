// Real files saved as the probe's save command saves them: what qpdf checks
// clean comes out clean, with the same pages, the same text and (for a
// sample) the same pictures, page by page and region by region; encrypted
// files come out encrypted with the same passwords. The same holds, for the
// first pages of every clean file, when the content of every page read
// whole is written anew from its display list, each written stream reading
// back as the list it was written from (the writer's check).
// The corpus is split in shards so that CTest runs them side by side.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "core/base/engine_settings.h"
#include "doc/model/object_walk.h"
#include "doc/write/page_rewrite.h"
#include "save_test_support.h"
#include "support/corpus_manifest.h"
#include "support/encrypted_corpus.h"
#include "support/page_oracle.h"
#include "support/pdf_oracle.h"

namespace {

using folvo::test::CorpusFile;
using folvo::test::quoted;

constexpr int kShards = 8;
constexpr int kRenderEvery = 9;  // about 40 files are compared picture by picture
constexpr int kRenderPages = 3;
// Rewriting content: every clean file, its first pages.
constexpr int kRewriteShards = 6;
constexpr int kRewritePages = kRenderPages;
// Pictures at 72 dpi, compared in squares of a third of an inch: a lost
// glyph, a line of half a point or a chart's bar changes more of its square
// than allowed, though hardly anything of the page. A pixel differs when no
// pixel at its place or beside it is within 48 of 255 in every sample, so
// an edge moved by a fraction of a pixel does not count. A plain save
// copies the content: nothing may differ. Rewritten content rounds
// coordinates to 1/1000 point and matrices to four places, and gives text
// at size 1 in a scaled matrix, which poppler hints otherwise: a glyph here
// and there lands on another fraction of a pixel, up to 3% of a square. A
// line of one pixel lost across a square is 4%.
constexpr int kRenderDpi = 72;
const folvo::test::RegionTolerance kPlainTolerance = {24, 48, 0};
const folvo::test::RegionTolerance kRewriteTolerance = {24, 48, 40};

// Files on which pdftotext and pdftoppm run into their time limits (20 and
// 60 seconds): only qpdf and the page count judge their rewrite.
const std::set<std::string> kPopplerStalls = {"qpdf/shared-unnamed-field.pdf"};

// Rewritten files whose pictures differ for a reason outside the writer.
const std::map<std::string, std::string> kRewriteRenderExceptions = {
    {"pdfjs/issue5747.pdf",
     "a 2480 x 1748 fax image shrunk to 72 dpi: poppler's 1-bit downsampling differs when the image matrix is "
     "written as one product (595.2 0 0 419.52) instead of 0.24 times 2480 x 1748, though both place it alike"},
};

// The standard output of a shell command, nullopt when it fails.
std::optional<std::string> commandOutput(const std::string& command) {
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string out;
  char block[4096];
  for (std::size_t got; (got = std::fread(block, 1, sizeof block, pipe)) > 0;) out.append(block, got);
  const int status = pclose(pipe);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

std::optional<std::string> pageCount(const std::filesystem::path& pdf, const std::string& password = "") {
  return commandOutput("timeout 60 qpdf --password=" + quoted(password) + " --show-npages " + quoted(pdf.string()));
}

std::optional<std::string> text(const std::filesystem::path& pdf, const std::string& password = "",
                                const std::string& pages = "") {
  return commandOutput("timeout 20 pdftotext -q " + pages + "-opw " + quoted(password) + " -upw " + quoted(password) +
                       " " + quoted(pdf.string()) + " -");
}

// The text of the first pages that the rewrite touches, as the sorted
// characters that are not white space: rewritten runs may merge and move by
// rounding, which changes pdftotext's reading order and word breaks but not
// what is written.
std::optional<std::string> rewrittenCharacters(const std::filesystem::path& pdf, const std::string& password = "") {
  auto all = text(pdf, password, "-l " + std::to_string(kRewritePages) + " ");
  if (!all) return all;
  std::string characters;
  for (char c : *all)
    if (!std::isspace(static_cast<unsigned char>(c))) characters += c;
  std::sort(characters.begin(), characters.end());
  return characters;
}

// The revision and crypt filter methods qpdf shows of an encrypted file.
std::string encryptionMethods(const std::filesystem::path& pdf, const std::string& password) {
  const auto shown = commandOutput("timeout 60 qpdf --show-encryption --password=" + quoted(password) + " " +
                                   quoted(pdf.string()));
  std::string kept;
  std::istringstream lines(shown.value_or(""));
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("R = ", 0) == 0 || line.find("encryption method") != std::string::npos) kept += line + "\n";
  return kept;
}

// Pictures of the first pages; false when the renderer fails.
bool render(const std::filesystem::path& pdf, const std::filesystem::path& prefix) {
  return folvo::test::renderPages(pdf, prefix, kRenderDpi, kRenderPages);
}

class SaveCorpusTest : public folvo::test::SaveTest, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    if (folvo::test::corpusDir().empty()) GTEST_SKIP() << "no corpus on this machine";
    if (!folvo::test::qpdfAvailable()) GTEST_SKIP() << "qpdf is not installed";
  }
  void TearDown() override {
    fpSetOpenPassword(nullptr, 0);
    fpSetOpenOwnerPassword(nullptr, 0);
    SaveTest::TearDown();
  }

  folvo::OpenDocPtr openFile(const std::filesystem::path& path, const std::string& password = "") {
    fpSetOpenPassword(password.data(), static_cast<int>(password.size()));
    fpSetOpenOwnerPassword(password.data(), static_cast<int>(password.size()));
    trvClearError();
    return folvo::OpenDocPtr(fpDocOpen(path.c_str()));
  }

  // A failed save is right only where the reader refuses one of the file's
  // objects: then the save reports that refusal and writes nothing.
  void expectReaderRefusal(const std::filesystem::path& source, int saveError, const std::filesystem::path& out,
                           const std::string& password = "") {
    EXPECT_FALSE(std::filesystem::exists(out)) << source;
    EXPECT_EQ(folvo::test::filesIn(out.parent_path()), std::vector<std::string>{}) << source;
    auto doc = openFile(source, password);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(fpDocForEachObject(doc.get(), [](FPObjKey, FPObj*, void*) { return 0; }, nullptr), saveError)
        << source << ": the save failed (" << saveError << ") where the reader loads every object";
  }

  void checkFile(const CorpusFile& file, bool renderToo) {
    const auto dir = dir_ / "file";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto out = dir / "out.pdf";
    auto doc = openFile(file.full());
    if (!doc) return;  // the open has its own tests
    const int rc = fpDocSave(out.c_str(), doc.get(), 0, 0, 0);
    doc.reset();
    if (rc != 0) return expectReaderRefusal(file.full(), rc, out);
    EXPECT_TRUE(folvo::test::qpdfChecks(out)) << file.path;
    EXPECT_EQ(pageCount(out), pageCount(file.full())) << file.path;
    if (auto before = text(file.full())) {
      EXPECT_EQ(text(out), before) << file.path;
    }
    if (!renderToo || !render(file.full(), dir / "in")) return;
    ASSERT_TRUE(render(out, dir / "out")) << file.path;
    EXPECT_EQ(folvo::test::compareRenderedPages(dir, kPlainTolerance), "") << file.path;
  }

  // The first pages are saved as edited ones, as fvprobe save
  // --rebuild-pages --check saves every page: those read whole get their
  // content written anew from their display lists, and each written stream
  // must read back as the list it was written from.
  static int rewriteAndSave(FPDoc* doc, const std::filesystem::path& out) {
    if (int rc = fpDocMarkPagesForRewrite(doc, kRewritePages)) return rc;
    fpSetCheckWrittenContent(1);
    const int rc = fpDocSave(out.c_str(), doc, 1, 0, 0);
    fpSetCheckWrittenContent(0);
    EXPECT_NE(rc, kErrMismatch) << trvGetErrorMsg();
    return rc;
  }

  void checkRewrite(const CorpusFile& file) {
    const auto dir = dir_ / "rewrite";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto out = dir / "out.pdf";
    auto doc = openFile(file.full());
    if (!doc) return;
    const int rc = rewriteAndSave(doc.get(), out);
    doc.reset();
    if (rc != 0) return expectReaderRefusal(file.full(), rc, out);
    EXPECT_TRUE(folvo::test::qpdfChecks(out)) << file.path;
    EXPECT_EQ(pageCount(out), pageCount(file.full())) << file.path;
    if (kPopplerStalls.count(file.path)) return;
    if (auto before = rewrittenCharacters(file.full())) {
      const auto after = rewrittenCharacters(out);
      EXPECT_TRUE(after == before) << file.path << ": the characters of the text differ (" << before->size()
                                   << " before, " << (after ? std::to_string(after->size()) : "none") << " after)";
    }
    if (kRewriteRenderExceptions.count(file.path) || !render(file.full(), dir / "in")) return;
    ASSERT_TRUE(render(out, dir / "out")) << file.path;
    EXPECT_EQ(folvo::test::compareRenderedPages(dir, kRewriteTolerance), "") << file.path;
  }
};

TEST_P(SaveCorpusTest, CleanFilesComeOutCleanWithTheSamePagesTextAndPictures) {
  int index = 0;
  int checked = 0;
  for (const CorpusFile& file : folvo::test::classicPlainFiles()) {
    if (file.check != "ok" || file.objectStreams) continue;
    const int position = index++;
    if (position % kShards != GetParam()) continue;
    SCOPED_TRACE(file.path);
    checkFile(file, position % kRenderEvery == 0);
    ++checked;
  }
  if (checked == 0) GTEST_SKIP() << "no clean classic files in the corpus";
}

INSTANTIATE_TEST_SUITE_P(Shards, SaveCorpusTest, testing::Range(0, kShards));

class RewriteCorpusTest : public SaveCorpusTest {};

TEST_P(RewriteCorpusTest, RewrittenContentKeepsTheFileCleanWithTheSameTextAndPictures) {
  int index = 0;
  int checked = 0;
  for (const CorpusFile& file : folvo::test::classicPlainFiles()) {
    if (file.check != "ok" || file.objectStreams) continue;
    if (index++ % kRewriteShards != GetParam()) continue;
    SCOPED_TRACE(file.path);
    checkRewrite(file);
    ++checked;
  }
  if (checked == 0) GTEST_SKIP() << "no clean classic files in the corpus";
}

INSTANTIATE_TEST_SUITE_P(Shards, RewriteCorpusTest, testing::Range(0, kRewriteShards));

// Saved plainly (false) or with the first pages' content written anew (true).
class SaveEncryptedCorpusTest : public SaveCorpusTest {};

TEST_P(SaveEncryptedCorpusTest, EncryptedFilesStayEncryptedWithTheirPasswords) {
  const bool rewrite = GetParam() != 0;
  int checked = 0;
  for (const auto& file : folvo::test::encryptedCorpusFiles()) {
    if (file.revision == "R?") continue;
    std::vector<std::string> passwords;
    for (const std::string& password : {file.user, file.owner})
      if (password != folvo::test::kUnknownPassword) passwords.push_back(password);
    if (passwords.empty()) continue;
    SCOPED_TRACE(file.path);
    const auto source = folvo::test::corpusDir() / file.path;
    auto doc = openFile(source, passwords[0]);
    if (!doc) continue;  // a password the reader does not take has its own tests
    const auto dir = dir_ / "encrypted";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto out = dir / "out.pdf";
    const int rc = rewrite ? rewriteAndSave(doc.get(), out) : fpDocSave(out.c_str(), doc.get(), 0, 0, 0);
    if (rc != 0) {
      expectReaderRefusal(source, rc, out, passwords[0]);
      continue;
    }
    EXPECT_EQ(doc->saveSecurity.revision, file.revision[1] - '0');
    EXPECT_EQ(encryptionMethods(out, passwords[0]), encryptionMethods(source, passwords[0]));
    EXPECT_FALSE(folvo::test::qpdfChecks(out, "not the password"));
    for (const std::string& password : passwords) EXPECT_TRUE(folvo::test::qpdfChecks(out, password)) << password;
    EXPECT_EQ(pageCount(out, passwords[0]), pageCount(source, passwords[0]));
    if (!rewrite) {
      if (auto plain = text(source, passwords[0])) {
        EXPECT_EQ(text(out, passwords[0]), plain);
      }
    } else if (auto before = rewrittenCharacters(source, passwords[0]); before && !before->empty()) {
      // pdftotext reads no text where the key length is damaged; only the
      // rewritten content can then be read.
      EXPECT_TRUE(rewrittenCharacters(out, passwords[0]) == before) << "the characters of the text differ";
    }
    ++checked;
  }
  if (checked == 0) GTEST_SKIP() << "no encrypted files with known passwords";
}

INSTANTIATE_TEST_SUITE_P(PlainAndRewritten, SaveEncryptedCorpusTest, testing::Values(0, 1));

}  // namespace
