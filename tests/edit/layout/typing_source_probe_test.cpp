// fvprobe edit on real pages, for what typing owes the source: a blank
// typed where the font's subset has no blank glyph still parts the words,
// and a page whose every edit is undone is saved with its content as it
// was read, to the byte, and draws as the file drew.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "doc/open_test_support.h"
#include "doc/probe_run.h"
#include "support/page_oracle.h"
#include "support/pdf_oracle.h"
#include "support/pnm.h"
#include "support/shell.h"
#include "support/test_paths.h"
#include "support/text_oracle.h"

namespace folvo::test {
namespace {

// The decoded bytes of page `page`'s content streams, in order; empty when
// qpdf cannot give them.
std::string pageContent(const std::filesystem::path& pdf, int page) {
  const std::optional<std::string> pages = runQpdf({"--show-pages"}, pdf);
  if (!pages) return "";
  std::istringstream in(*pages);
  std::string row, content;
  int at = 0;
  while (std::getline(in, row)) {
    if (row.rfind("page ", 0) == 0) {
      at = std::stoi(row.substr(5));
      continue;
    }
    int object = 0;
    if (at != page || std::sscanf(row.c_str(), " %d 0 R", &object) != 1) continue;
    const std::optional<std::string> data =
        runQpdf({"--show-object=" + std::to_string(object), "--filtered-stream-data"}, pdf);
    if (!data) return "";
    content += *data;
  }
  return content;
}

struct UndoneEdit {
  const char* file;  // under the corpus or the benchmark folder
  bool bench;
  int page;
  const char* steps;  // every one undone after them
};

// A paragraph grown by a line (a word wrapped and hyphenated), a
// paragraph end, deletions both ways; a title set in a subset without a
// blank, its letters drawn partly in a stand-in font.
constexpr UndoneEdit kUndoneEdits[] = {
    {"encguide.pdf", true, 3, "caret=1:5 'type=fresh words here\\nand more ' backspace=3 'type=xy z' delete=2"},
    {"fancyhdr.pdf", true, 3, "caret-at=227.5,709.1 'type=several new words typed ' backspace=4"},
    {"normalized/pypdf/003-pdflatex-image/pdflatex-image.pdf", false, 1, "caret=1:7 'type=fresh words here '"},
};

class TypingSourceProbeTest : public OpenTest {
 protected:
  bool ready() const { return !probeProgram().empty() && !benchDir().empty() && pageOraclesAvailable(); }

  Pnm picture(const std::filesystem::path& pdf, int page, const std::string& name) {
    const std::filesystem::path ppm = dir_ / (name + ".ppm");
    EXPECT_TRUE(renderPage(pdf, page, 72, ppm)) << pdf;
    return readPnm(ppm);
  }
};

TEST_F(TypingSourceProbeTest, APageWhoseEveryEditIsUndoneIsSavedAsItWasRead) {
  if (!ready()) GTEST_SKIP() << "needs fvprobe, the benchmark documents, qpdf and poppler";
  for (const UndoneEdit& e : kUndoneEdits) {
    SCOPED_TRACE(e.file);
    const std::filesystem::path source = (e.bench ? benchDir() : corpusDir()) / e.file;
    const std::filesystem::path out = dir_ / "undone.pdf";
    const CommandResult r = runProbe("edit " + shellQuote(source.string()) + " " + shellQuote(out.string()) +
                                         " --page " + std::to_string(e.page) + " " + e.steps + " undo=9999",
                                     300);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("undo depth: 0\n"), std::string::npos) << r.output;
    const std::string read = pageContent(source, e.page);
    ASSERT_FALSE(read.empty());
    EXPECT_TRUE(pageContent(out, e.page) == read) << "the page's content written anew";
    EXPECT_TRUE(picture(source, e.page, "source").samples == picture(out, e.page, "undone").samples)
        << "the page draws otherwise than the file";
  }
}

TEST_F(TypingSourceProbeTest, ABlankTypedWhereTheSubsetHasNoneStillPartsTheWords) {
  if (!ready() || !programAvailable("pdftotext")) GTEST_SKIP() << "needs fvprobe and pdftotext";
  // The chapter title's font (CMSSBX10) holds no blank and lacks "f", "s",
  // "w" and "d", drawn in a stand-in font.
  const std::filesystem::path source = corpusDir() / "normalized/pypdf/003-pdflatex-image/pdflatex-image.pdf";
  const std::filesystem::path out = dir_ / "typed.pdf";
  const CommandResult r = runProbe("edit " + shellQuote(source.string()) + " " + shellQuote(out.string()) +
                                   " --page 1 caret=1:7 'type=fresh words here '");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("1 Your fresh words here  Chapter"), std::string::npos) << r.output;
  const auto pages = pdftotextWords(out, 1, 1);
  ASSERT_TRUE(pages);
  std::string words;
  for (const OracleWord& w : pages->front()) words += w.text + " ";
  EXPECT_NE(words.find("Your fresh words here "), std::string::npos) << words;
}

}  // namespace
}  // namespace folvo::test
