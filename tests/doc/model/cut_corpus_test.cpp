// Copies of the corpus's clean classic files cut short, as an interrupted
// download leaves them, in the build's scratch folder at test time. Cut
// where the newest cross-reference table starts (every object whole, the
// table, trailer and startxref gone), each reads as the whole file: pages,
// fonts, outline and (for every third file) first page; saved, qpdf checks
// it and pdftotext finds the whole file's text. Cut halfway and near the
// end, it opens wherever mutool finds pages; saved, qpdf checks it and
// counts the pages it showed. The sweep is split in shards.
#include <gtest/gtest.h>

#include <cctype>
#include <charconv>
#include <filesystem>
#include <set>
#include <string>

#include "core/base/error_status.h"
#include "doc/model/document_access.h"
#include "doc/write/save.h"
#include "open_test_support.h"
#include "probe_readings.h"
#include "support/corpus_manifest.h"
#include "support/file_io.h"
#include "support/pdf_oracle.h"
#include "support/shell.h"

namespace folvo::test {
namespace {

constexpr int kCutShards = 4;
constexpr int kCutRenderEvery = 3;
constexpr int kCutPermille[] = {500, 900};

// As in the converted sweep: pdftotext stalls over this file.
const std::set<std::string> kCutTextStalls = {"qpdf/shared-unnamed-field.pdf"};

// Where the newest table of `bytes` starts (startxref counts from the
// header), or npos when startxref names no table or objects follow it (a
// linearized file's newest table stands before its objects).
std::size_t newestTable(const std::string& bytes) {
  const std::size_t header = bytes.find("%PDF-");
  const std::size_t keyword = bytes.rfind("startxref");
  if (header == std::string::npos || keyword == std::string::npos) return std::string::npos;
  const char* at = bytes.data() + keyword + 9;
  const char* end = bytes.data() + bytes.size();
  while (at < end && std::isspace(static_cast<unsigned char>(*at))) ++at;
  long offset = 0;
  if (std::from_chars(at, end, offset).ec != std::errc() || offset <= 0) return std::string::npos;
  const std::size_t start = header + static_cast<std::size_t>(offset);
  if (start >= bytes.size() || bytes.compare(start, 4, "xref") != 0) return std::string::npos;
  return bytes.rfind("endobj") < start ? start : std::string::npos;
}

// The pages `mutool info` lists, 0 when it finds none or fails.
int mutoolPages(const std::filesystem::path& pdf) {
  const CommandResult info = runCommand("mutool info " + shellQuote(pdf.string()), 60);
  const std::size_t at = info.output.find("\nPages: ");
  return at == std::string::npos ? 0 : std::atoi(info.output.c_str() + at + 8);
}

class CutCorpusTest : public OpenTest, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    OpenTest::SetUp();
    if (corpusDir().empty()) GTEST_SKIP() << "no corpus on this machine";
    if (!qpdfAvailable() || probeProgram().empty()) GTEST_SKIP() << "qpdf or the probe missing";
  }

  // Saves `doc` and checks the file with qpdf; its page count, or -1.
  int saveChecked(FPDoc* doc) {
    const auto out = dir_ / "saved.pdf";
    std::filesystem::remove(out);
    EXPECT_EQ(fpDocSave(out.c_str(), doc, 0, 0, 0), 0) << trvGetErrorMsg();
    const CommandResult check = runCommand("qpdf --check " + shellQuote(out.string()), 120);
    EXPECT_TRUE(check.status == 0 || check.status == 3) << check.output;
    return std::atoi(runQpdf({"--show-npages"}, out).value_or("-1").c_str());
  }

  // Cut before its newest table, the file reads and saves as the whole one.
  void expectTailCutAsWhole(const CorpusFile& file, const std::string& bytes, bool render) {
    const std::size_t table = newestTable(bytes);
    if (table == std::string::npos) return;
    SCOPED_TRACE("cut before the newest table");
    auto doc = open(bytes.substr(0, table), "cut.pdf");
    ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
    const ProbeReading whole = probeReading(file.full(), "", render ? dir_ / "whole.png" : std::filesystem::path());
    expectReadsAs(probeReading(dir_ / "cut.pdf", "", whole.firstPage ? dir_ / "cut.png" : std::filesystem::path()),
                  whole);
    EXPECT_EQ(saveChecked(doc.get()), fpDocGetPageCount(doc.get()));
    if (!kCutTextStalls.count(file.path)) {
      EXPECT_TRUE(pdfText(dir_ / "saved.pdf", "") == pdfText(file.full(), "")) << "the text differs";
    }
  }

  // Cut at `permille` of its length, the file opens wherever mutool finds
  // pages in it, and saves whole with the pages it shows.
  void expectCutOpens(const std::string& bytes, int permille) {
    SCOPED_TRACE("cut at " + std::to_string(permille) + "/1000");
    auto doc = open(bytes.substr(0, bytes.size() * permille / 1000), "cut.pdf");
    if (!doc) {
      EXPECT_EQ(mutoolPages(dir_ / "cut.pdf"), 0) << trvGetErrorMsg();
      return;
    }
    EXPECT_EQ(saveChecked(doc.get()), fpDocGetPageCount(doc.get()));
  }
};

TEST_P(CutCorpusTest, CutCopiesOpenWhatTheyHoldAndSaveWhole) {
  int checked = 0;
  for (const auto& [position, file] : cleanClassicShard(GetParam(), kCutShards)) {
    SCOPED_TRACE(file.path);
    // The whole file is the measure: one the reader refuses or cannot save
    // has its own tests.
    {
      auto whole = open(readFile(file.full()), "whole.pdf");
      if (!whole || fpDocSave((dir_ / "whole-saved.pdf").c_str(), whole.get(), 0, 0, 0) != 0) continue;
    }
    const std::string bytes = readFile(file.full());
    expectTailCutAsWhole(file, bytes, position % kCutRenderEvery == 0);
    for (int permille : kCutPermille) expectCutOpens(bytes, permille);
    ++checked;
  }
  if (checked == 0) GTEST_SKIP() << "no clean classic files in this shard";
}

INSTANTIATE_TEST_SUITE_P(Shards, CutCorpusTest, testing::Range(0, kCutShards));

}  // namespace
}  // namespace folvo::test
