// Real files saved as the probe's save command saves them: what qpdf checks
// clean comes out clean, with the same pages, the same text and (for a
// sample) the same pictures; encrypted files come out encrypted with the
// same passwords. The corpus is split in shards so that CTest runs them side
// by side.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "core/engine_settings.h"
#include "doc/object_walk.h"
#include "save_test_support.h"
#include "support/corpus_manifest.h"
#include "support/encrypted_corpus.h"
#include "support/pdf_oracle.h"
#include "support/pnm.h"

namespace {

using folvo::test::CorpusFile;
using folvo::test::quoted;

constexpr int kShards = 8;
constexpr int kRenderEvery = 9;  // about 40 files are compared picture by picture
constexpr int kRenderPages = 3;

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

std::optional<std::string> text(const std::filesystem::path& pdf, const std::string& password = "") {
  return commandOutput("timeout 20 pdftotext -q -opw " + quoted(password) + " -upw " + quoted(password) + " " + quoted(pdf.string()) + " -");
}

// Pictures of the first pages at 50 dpi; false when the renderer fails.
bool render(const std::filesystem::path& pdf, const std::filesystem::path& prefix) {
  return folvo::test::shellStatus("timeout 60 pdftoppm -q -r 50 -l " + std::to_string(kRenderPages) + " " +
                                  quoted(pdf.string()) + " " + quoted(prefix.string())) == 0;
}

// Empty when the pictures agree within a small tolerance, else what differs.
std::string comparePictures(const std::filesystem::path& dir) {
  for (const std::string& name : folvo::test::filesIn(dir)) {
    if (name.rfind("in-", 0) != 0) continue;
    const folvo::test::Pnm in = folvo::test::readPnm(dir / name);
    const folvo::test::Pnm out = folvo::test::readPnm(dir / ("out-" + name.substr(3)));
    if (out.width != in.width || out.height != in.height || out.components != in.components)
      return name + ": sizes differ";
    std::size_t differing = 0;
    for (std::size_t i = 0; i < in.samples.size(); ++i)
      if (std::abs(int(in.samples[i]) - int(out.samples[i])) > 24) ++differing;
    if (differing * 1000 > in.samples.size()) return name + ": " + std::to_string(differing) + " samples differ";
  }
  return "";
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
  void expectReaderRefusal(const CorpusFile& file, int saveError, const std::filesystem::path& out) {
    EXPECT_FALSE(std::filesystem::exists(out)) << file.path;
    EXPECT_EQ(folvo::test::filesIn(out.parent_path()), std::vector<std::string>{}) << file.path;
    auto doc = openFile(file.full());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(fpDocForEachObject(doc.get(), [](FPObjKey, FPObj*, void*) { return 0; }, nullptr), saveError)
        << file.path << ": the save failed (" << saveError << ") where the reader loads every object";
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
    if (rc != 0) return expectReaderRefusal(file, rc, out);
    EXPECT_TRUE(folvo::test::qpdfChecks(out)) << file.path;
    EXPECT_EQ(pageCount(out), pageCount(file.full())) << file.path;
    if (auto before = text(file.full())) {
      EXPECT_EQ(text(out), before) << file.path;
    }
    if (!renderToo || !render(file.full(), dir / "in")) return;
    ASSERT_TRUE(render(out, dir / "out")) << file.path;
    EXPECT_EQ(comparePictures(dir), "") << file.path;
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

class SaveEncryptedCorpusTest : public SaveCorpusTest {};

TEST_F(SaveEncryptedCorpusTest, EncryptedFilesStayEncryptedWithTheirPasswords) {
  int checked = 0;
  for (const auto& file : folvo::test::encryptedCorpusFiles()) {
    if (!file.classicXref || (file.revision != "R2" && file.revision != "R3")) continue;
    std::vector<std::string> passwords;
    for (const std::string& password : {file.user, file.owner})
      if (password != folvo::test::kUnknownPassword) passwords.push_back(password);
    if (passwords.empty()) continue;
    SCOPED_TRACE(file.path);
    const auto source = folvo::test::corpusDir() / file.path;
    auto doc = openFile(source, passwords[0]);
    if (!doc) continue;  // a password the reader does not take has its own tests
    const auto out = dir_ / "out.pdf";
    ASSERT_EQ(fpDocSave(out.c_str(), doc.get(), 0, 0, 0), 0) << trvGetErrorMsg();
    EXPECT_EQ(doc->saveSecurity.revision, file.revision == "R2" ? 2 : 3);
    EXPECT_FALSE(folvo::test::qpdfChecks(out, "not the password"));
    for (const std::string& password : passwords) EXPECT_TRUE(folvo::test::qpdfChecks(out, password)) << password;
    EXPECT_EQ(pageCount(out, passwords[0]), pageCount(source, passwords[0]));
    if (auto before = text(source, passwords[0])) {
      EXPECT_EQ(text(out, passwords[0]), before);
    }
    ++checked;
  }
  if (checked == 0) GTEST_SKIP() << "no encrypted classic files with known passwords";
}

}  // namespace
