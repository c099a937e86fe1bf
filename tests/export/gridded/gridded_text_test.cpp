// Plain text in the page's layout: lines placed in a character grid by
// their centres and left edges. Hand-made pages show the grid's rules; real
// pages are held against `pdftotext -layout`: every word it finds on a page
// is in ours, and the columns it shows side by side on a line stand in the
// same order on one line of ours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "job/export_job_fixture.h"
#include "job/nfkc_text.h"
#include "support/corpus_manifest.h"
#include "support/pdf_builder.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

constexpr int kBenchGridPages = 4;
constexpr int kCorpusGridPages = 2;

using Lines = std::vector<std::string>;

Lines linesOf(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> tokensOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> tokens;
  for (std::string token; in >> token;) tokens.push_back(token);
  return tokens;
}

std::string withoutSpaces(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\t') out += c;
  return out;
}

// The words of `theirs` that ours lacks. A word ours holds as it stands is
// kept; one that ours joined to its neighbour (a footnote mark and its
// first word, a sign and a name) is kept when it stands inside one of
// our words not yet used up.
std::vector<std::string> lostWords(const std::string& theirs, const std::string& ours) {
  std::vector<std::string> left = tokensOf(ours), lost;
  std::vector<std::string> unmatched;
  for (const std::string& word : tokensOf(theirs)) {
    auto same = std::find(left.begin(), left.end(), word);
    if (same != left.end()) {
      left.erase(same);
    } else {
      unmatched.push_back(word);
    }
  }
  for (const std::string& word : unmatched) {
    auto holder = std::find_if(left.begin(), left.end(), [&](const std::string& w) { return w.find(word) != std::string::npos; });
    if (holder == left.end()) {
      lost.push_back(word);
    } else {
      holder->erase(holder->find(word), word.size());
    }
  }
  return lost;
}

// The columns of a pdftotext line: its runs of text between gaps of three
// spaces or more, each without its spaces.
std::vector<std::string> columnsOf(const std::string& line) {
  static const std::regex gap(" {3,}");
  std::vector<std::string> columns;
  for (std::sregex_token_iterator at(line.begin(), line.end(), gap, -1), end; at != end; ++at)
    if (std::string column = withoutSpaces(*at); !column.empty()) columns.push_back(column);
  return columns;
}

bool inOrder(const std::vector<std::string>& columns, const std::string& line) {
  std::size_t from = 0;
  for (const std::string& column : columns) {
    from = line.find(column, from);
    if (from == std::string::npos) return false;
    from += column.size();
  }
  return true;
}

// The pdftotext lines of several columns that no line of ours holds in
// their order.
Lines columnsOutOfOrder(const std::string& theirs, const std::string& ours) {
  Lines flat;
  for (const std::string& line : linesOf(ours)) flat.push_back(withoutSpaces(line));
  Lines wrong;
  for (const std::string& line : linesOf(theirs)) {
    const std::vector<std::string> columns = columnsOf(line);
    if (columns.size() < 2) continue;
    if (std::none_of(flat.begin(), flat.end(), [&](const std::string& ourLine) { return inOrder(columns, ourLine); }))
      wrong.push_back(line);
  }
  return wrong;
}

// `text` without the lines that hold any of `words`.
std::string withoutLinesOf(const std::string& text, const std::vector<std::string>& words) {
  std::string kept;
  for (const std::string& line : linesOf(text)) {
    const std::vector<std::string> tokens = tokensOf(line);
    const bool holds = std::any_of(tokens.begin(), tokens.end(), [&](const std::string& token) {
      return std::find(words.begin(), words.end(), token) != words.end();
    });
    if (!holds) kept += line + "\n";
  }
  return kept;
}

struct ExemptGridPage {
  const char* file;
  int page;
  const char* why;
};
constexpr ExemptGridPage kGridExempt[] = {
    {"babel.pdf", 1,
     "a title page of large lines beside small ones: a band reaches a third of the smallest line's height, so the "
     "small lines pair with other large ones than pdftotext's rows"},
    {"normalized/pypdf/026-latex-multicolumn/multicolumn.pdf", 1,
     "two columns whose baselines differ by more than a third of the page's smallest line (a footnote mark): their "
     "lines take bands of their own, where pdftotext pairs them"},
    {"pdfjs/bomb_giant.pdf", 1,
     "a decompression bomb: its content streams expand past the 1 GB a decoder may take, so the export refuses the "
     "page, and whether pdftotext finishes its gigabytes of garbage within the oracle's time limit depends on the "
     "machine"},
    {"pdfjs/Test-plusminus.pdf", 1, "a drawing's frame labels: the analysis makes one line of 'D' and 'D' a page apart"},
    {"qpdf/uo-6.pdf", 1, "pages overlaid at four rotations: lines of crossing directions share the grid"},
};

bool gridExempt(const std::string& name, int page) {
  return std::any_of(std::begin(kGridExempt), std::end(kGridExempt),
                     [&](const ExemptGridPage& e) { return name == e.file && page == e.page; });
}

class GriddedTextTest : public ExportJobTest {
 protected:
  std::string exportLayout(const std::vector<std::vector<TextAt>>& pages) {
    ExportJob job = textJob(writePdf(pages));
    job.layout = 1;
    EXPECT_EQ(runJob(&job), 0) << trvGetErrorMsg();
    return readWhole(scratch_ / "out.txt");
  }

  // The page exported as plain text, in layout or in reading order: the
  // text (NFKC), or empty with `*rc` set.
  std::string exportPage(const std::filesystem::path& pdf, int index, int layout, int* rc) {
    ExportJob job = textJob(pdf);
    job.layout = layout;
    job.firstPage = job.lastPage = index;
    *rc = runJob(&job);
    const std::string text = *rc == 0 ? nfkcText(readWhole(scratch_ / "out.txt")) : "";
    std::filesystem::remove(scratch_ / "out.txt");
    return text;
  }

  // One real page against pdftotext -layout; what differs goes to
  // `report`. With `againstReadingOrder` a word counts as lost only when
  // the reading-order export of the page has it: what the page's reading
  // does not find (fonts without Unicode, scripts pdftotext orders
  // otherwise) is not the grid's to keep, and lines holding such words are
  // not held to their columns.
  void comparePage(const std::filesystem::path& pdf, const std::string& name, int index, bool againstReadingOrder,
                   std::string* report) {
    const std::string p = std::to_string(index + 1);
    const CommandResult oracle =
        runCommand("pdftotext -q -layout -f " + p + " -l " + p + " " + shellQuote(pdf.string()) + " -", 30);
    if (oracle.status != 0) return;
    int rc = 0;
    const std::string ours = exportPage(pdf, index, 1, &rc);
    const std::string where = "\n  " + name + " page " + p + ": ";
    if (rc) *report += where + "export failed: " + trvGetErrorMsg();
    std::string theirs = nfkcText(oracle.output);
    if (againstReadingOrder) {
      int plainRc = 0;
      const std::string plain = exportPage(pdf, index, 0, &plainRc);
      theirs = withoutLinesOf(theirs, lostWords(theirs, plain));
    }
    ++pages_;
    for (const std::string& word : lostWords(theirs, ours)) *report += where + "lost '" + word + "'";
    for (const std::string& line : columnsOutOfOrder(theirs, ours)) *report += where + "columns apart: " + line;
  }

  int pages_ = 0;
};

TEST_F(GriddedTextTest, ColumnsOfOneLineShareItLeftToRight) {
  const std::string text = exportLayout({{{"right column", 320, 700}, {"left column", 72, 700}}});
  const Lines lines = linesOf(text);
  const auto row = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return !l.empty(); });
  ASSERT_NE(row, lines.end()) << text;
  const std::size_t left = row->find("left column"), right = row->find("right column");
  ASSERT_NE(left, std::string::npos) << text;
  ASSERT_NE(right, std::string::npos) << text;
  EXPECT_LT(left + 11, right) << "the gap between the columns is kept in spaces";
}

TEST_F(GriddedTextTest, LinesOfNearlyOneHeightShareAnOutputLine) {
  // Centres a point apart: well within a third of the line height.
  const std::string text = exportLayout({{{"high", 72, 700}, {"low", 300, 699}, {"below", 72, 660}}});
  const Lines lines = linesOf(text);
  const auto high = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("high") != std::string::npos; });
  ASSERT_NE(high, lines.end()) << text;
  EXPECT_NE(high->find("low"), std::string::npos) << text;
  EXPECT_EQ(high->find("below"), std::string::npos) << text;
  // The gap of 40 points below holds blank lines, as the page shows it.
  const auto below = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("below") != std::string::npos; });
  ASSERT_NE(below, lines.end());
  EXPECT_GE(below - high, 3) << text;
}

TEST_F(GriddedTextTest, StartsWithinHalfACharacterShareAColumn) {
  const std::string text = exportLayout({{{"first", 150, 700}, {"second", 151.5f, 680}, {"third", 200, 660}}});
  const Lines lines = linesOf(text);
  auto startOf = [&](const char* word) {
    for (const std::string& line : lines)
      if (std::size_t at = line.find(word); at != std::string::npos) return static_cast<long>(at);
    return -1L;
  };
  ASSERT_GE(startOf("first"), 0) << text;
  EXPECT_EQ(startOf("second"), startOf("first")) << text;
  EXPECT_GT(startOf("third"), startOf("first")) << text;
}

// A form's labels and the values of its text fields (which draw nothing
// of their own: the export writes their values), each value on the line of
// its label and after it, the same words the export in reading order writes.
TEST_F(GriddedTextTest, FormFieldValuesStandBesideTheirLabels) {
  PdfBuilder builder;
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [20 0 R 21 0 R] >> >>")
      .object(2, "<< /Type /Pages /Kids [10 0 R] /Count 1 /MediaBox [0 0 612 792] >>")
      .object(3, "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> >> >>")
      .object(10, "<< /Type /Page /Parent 2 0 R /Resources 3 0 R /Contents 11 0 R /Annots [20 0 R 21 0 R] >>")
      .stream(11, "<< >>", "BT /F1 10 Tf 72 700 Td (Name:) Tj ET\nBT /F1 10 Tf 72 670 Td (City:) Tj ET\n")
      .object(20, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (Jane Smith) /Rect [120 696 300 712] /P 10 0 R >>")
      .object(21, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (city) /V (Leeds) /Rect [120 666 300 682] /P 10 0 R >>")
      .trailer("/Root 1 0 R");
  const std::filesystem::path pdf = builder.write(scratch_ / "form.pdf");
  int rc = 0;
  const std::string ours = exportPage(pdf, 0, 1, &rc);
  ASSERT_EQ(rc, 0) << trvGetErrorMsg();
  for (const char* words : {"Name: Jane Smith", "City: Leeds"}) {
    const Lines lines = linesOf(ours);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return tokensOf(line) == tokensOf(words); }))
        << words << " in:\n" << ours;
  }
  std::vector<std::string> grid = tokensOf(ours), flow = tokensOf(exportPage(pdf, 0, 0, &rc));
  std::sort(grid.begin(), grid.end());
  std::sort(flow.begin(), flow.end());
  EXPECT_EQ(grid, flow);
  // Simple HTML in its grid and in reading order, as a reader sees it, keeps
  // the values where plain text has them.
  for (int layout : {1, 0}) {
    SCOPED_TRACE(layout ? "gridded simple HTML" : "simple HTML");
    ExportJob job = textJob(pdf, "form.html");
    job.type = kExportSimpleHtml;
    job.layout = layout;
    ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
    const std::filesystem::path script = sourceDir() / "tests/support/html_check.py";
    const std::string seen =
        runCommand("python3 " + shellQuote(script.string()) + " text " + shellQuote((scratch_ / "form.html").string()), 60).output;
    const Lines lines = linesOf(seen);
    for (const char* words : {"Name: Jane Smith", "City: Leeds"}) {
      const auto holds = [&](const std::string& line) {
        return layout ? tokensOf(line) == tokensOf(words) : line.find(words + std::string(words).find(' ') + 1) != std::string::npos;
      };
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), holds)) << words << " in:\n" << seen;
    }
  }
}

TEST_F(GriddedTextTest, APageWithoutTextWritesNothing) {
  EXPECT_EQ(exportLayout({{}}), "");
}

TEST_F(GriddedTextTest, BenchPagesKeepPdftotextsWordsAndColumns) {
  const std::filesystem::path bench = benchDir();
  if (bench.empty()) GTEST_SKIP() << "no benchmark documents";
  if (!programAvailable("pdftotext")) GTEST_SKIP() << "pdftotext missing";
  std::string report;
  for (const char* name : {"fancyhdr.pdf", "encguide.pdf", "babel.pdf", "interface3.pdf", "hyperref.pdf", "source2e.pdf"})
    for (int index = 0; index < kBenchGridPages; ++index)
      if (!gridExempt(name, index + 1)) comparePage(bench / name, name, index, false, &report);
  EXPECT_EQ(report, "");
  EXPECT_GT(pages_, 20);
}

TEST_F(GriddedTextTest, CorpusPagesKeepPdftotextsWordsAndColumns) {
  const auto files = classicPlainFiles(wholeCorpus());
  if (files.empty()) GTEST_SKIP() << "no corpus";
  if (!programAvailable("pdftotext")) GTEST_SKIP() << "pdftotext missing";
  const std::filesystem::path cmaps = assembledCMapDir();
  if (!cmaps.empty()) fpSetCMapDir(cmaps.c_str());
  std::string report;
  for (const CorpusFile& file : files)
    for (int index : corpusTextPages(file.full(), kCorpusGridPages))
      if (!gridExempt(file.path, index + 1)) comparePage(file.full(), file.path, index, true, &report);
  fpSetCMapDir(nullptr);
  EXPECT_EQ(report, "");
  EXPECT_GE(pages_, 12);
}

}  // namespace
}  // namespace folvo::test
