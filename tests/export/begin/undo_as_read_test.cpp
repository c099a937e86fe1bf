// A page whose every edit is undone is saved with its content as read:
// letters typed into a filled cell of a hand-made table and undone leave
// the page's content stream the source's to the byte, and its drawing at
// 72 dpi the source's to the pixel, through fvprobe edit. Redone, the
// letter is back; saved in between and then undone past that save, the
// page is written anew as the undo left it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "doc/probe_run.h"
#include "support/page_oracle.h"
#include "support/pdf_oracle.h"
#include "support/pnm.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

// The caret before "Apples", in the table's second row.
constexpr const char* kInCell = "caret-at=76.5,688 ";

// The bytes of page 1's content streams, decoded and joined, as qpdf reads
// them; empty when qpdf fails.
std::string pageOneContent(const std::filesystem::path& pdf) {
  const auto pages = runQpdf({"--show-pages"}, pdf);
  if (!pages) return "";
  std::istringstream in(*pages);
  std::string row, content;
  bool listing = false;
  while (std::getline(in, row)) {
    if (row.rfind("page 2:", 0) == 0) break;
    if (row.find("content:") != std::string::npos) {
      listing = true;
      continue;
    }
    int number = 0;
    if (!listing || std::sscanf(row.c_str(), " %d 0 R", &number) != 1) continue;
    const auto data = runQpdf({"--show-object=" + std::to_string(number), "--filtered-stream-data"}, pdf);
    if (!data) return "";
    content += *data;
  }
  return content;
}

class UndoAsReadTest : public testing::Test {
 protected:
  void SetUp() override {
    if (probeProgram().empty() || !qpdfAvailable() || !pageOraclesAvailable())
      GTEST_SKIP() << "needs fvprobe, qpdf and poppler";
    dir_ = scratchDir("UndoAsReadTest");
    source_ = fixture("app/table-text.pdf");
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  CommandResult edit(const std::filesystem::path& out, const std::string& steps) {
    return runProbe("edit " + shellQuote(source_.string()) + " " + shellQuote(out.string()) + " --page 1 " + steps);
  }

  std::vector<uint16_t> picture(const std::filesystem::path& pdf, const std::string& name) {
    const std::filesystem::path ppm = dir_ / (name + ".ppm");
    EXPECT_TRUE(renderPage(pdf, 1, 72, ppm)) << pdf;
    return readPnm(ppm).samples;
  }

  // The saved page's content is the source's and draws as it does.
  void expectAsRead(const std::filesystem::path& out) {
    EXPECT_EQ(pageOneContent(out), pageOneContent(source_));
    EXPECT_TRUE(picture(out, "saved") == picture(source_, "source")) << "the page draws other pixels";
  }

  std::filesystem::path dir_, source_;
};

TEST_F(UndoAsReadTest, TypingUndoneLeavesThePageAsRead) {
  for (const char* steps : {"type=x undo=1", "type=xyz backspace=2 undo=5", "type=x undo=1 redo=1 undo=1",
                            "type=x undo=1 caret-at=76.5,688 type=y undo=1"}) {
    SCOPED_TRACE(steps);
    const std::filesystem::path out = dir_ / "undone.pdf";
    const CommandResult r = edit(out, kInCell + std::string(steps));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("para 1: Apples\n"), std::string::npos) << r.output;
    expectAsRead(out);
  }
}

TEST_F(UndoAsReadTest, AnEditLeftStandingWritesThePageAnew) {
  const struct {
    const char* steps;
    const char* reads;  // the cell as pdftotext reads the saved page
  } rows[] = {
      {"type=x", "xApples"},
      {"type=x undo=1 redo=1", "xApples"},
      {"type=xy undo=1", "xApples"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.steps);
    const std::filesystem::path out = dir_ / "typed.pdf";
    const CommandResult r = edit(out, kInCell + std::string(row.steps));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(pageOneContent(out), pageOneContent(source_));
    const auto texts = pageTexts(out);
    ASSERT_TRUE(texts && !texts->empty());
    EXPECT_NE((*texts)[0].find(row.reads), std::string::npos) << (*texts)[0];
  }
}

// Saved with the letter typed, then undone: the file saved last holds the
// page without it (written anew, as the saved file no longer has the
// source's content), and the first save the letter.
TEST_F(UndoAsReadTest, UndoneAfterASaveWritesThePageAsUndone) {
  const std::filesystem::path between = dir_ / "between.pdf", out = dir_ / "after.pdf";
  const CommandResult r = edit(out, kInCell + std::string("type=x save=") + shellQuote(between.string()) + " undo=1");
  ASSERT_EQ(r.status, 0) << r.output;
  const auto typed = pageTexts(between), undone = pageTexts(out), source = pageTexts(source_);
  ASSERT_TRUE(typed && undone && source);
  EXPECT_NE((*typed)[0].find("xApples"), std::string::npos) << (*typed)[0];
  EXPECT_EQ((*undone)[0], (*source)[0]);
}

}  // namespace
}  // namespace folvo::test
