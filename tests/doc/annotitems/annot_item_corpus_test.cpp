// Corpus files with links and notes: their annotation items read, written
// back unchanged and saved (fvprobe annots --rewrite) keep every link poppler
// sees, pass qpdf's check and read back as the same items.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "probe_run.h"
#include "save_test_support.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

// Each parameter is a path below the corpus directory, and each file gets a scratch directory of
// its own.
class AnnotItemCorpusTest : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (corpusDir().empty()) GTEST_SKIP() << "no corpus on this machine";
    if (probeProgram().empty() || !programAvailable("pdfinfo") || !programAvailable("qpdf"))
      GTEST_SKIP() << "needs fvprobe, pdfinfo and qpdf";
    // The parameter contains slashes, so its hash serves as a flat directory name. It is hashed as
    // a std::string, by its characters and not its address.
    dir_ = scratchDir(std::string("AnnotItemCorpus-") + std::to_string(std::hash<std::string>{}(GetParam())));
  }
  // GoogleTest calls this after a skip in SetUp too, when dir_ is still an empty path.
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;
};

std::string urls(const std::filesystem::path& pdf) {
  return runCommand("pdfinfo -url " + shellQuote(pdf.string())).output;
}

TEST_P(AnnotItemCorpusTest, RewrittenItemsKeepLinksAndNotes) {
  const std::filesystem::path in = corpusDir() / GetParam();
  const std::filesystem::path out = dir_ / "out.pdf";
  const CommandResult listed = runProbe("annots " + shellQuote(in.string()));
  ASSERT_EQ(listed.status, 0) << listed.output;
  // With an empty listing the comparison at the end would prove nothing.
  ASSERT_NE(listed.output, "");
  const CommandResult rewritten = runProbe("annots " + shellQuote(in.string()) + " --rewrite " + shellQuote(out.string()));
  ASSERT_EQ(rewritten.status, 0) << rewritten.output;
  // pdfinfo reads the links on its own, so a mistake shared by our reader and writer still shows.
  EXPECT_EQ(urls(out), urls(in));
  EXPECT_TRUE(qpdfChecks(out));
  // The listing of the rewritten file has to match the first one to the byte, order of items
  // included.
  EXPECT_EQ(runProbe("annots " + shellQuote(out.string())).output, listed.output);
}

INSTANTIATE_TEST_SUITE_P(Corpus, AnnotItemCorpusTest,
                         testing::Values("pdfjs/pdkids.pdf", "pdfjs/file_url_link.pdf", "pdfjs/alphatrans.pdf",
                                         "pypdf/016-libre-office-link/libre-office-link.pdf",
                                         "pypdf/024-annotations/annotated_pdf.pdf", "pdfjs/pr7352.pdf",
                                         "pdfjs/issue13447.pdf", "normalized/pdfjs/file_pdfjs_test.pdf"));

}  // namespace
}  // namespace folvo::test
