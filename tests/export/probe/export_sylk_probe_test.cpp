// SYLK export through fvprobe, read back by an independent reader
// (Gnumeric's ssconvert, into comma-separated rows): the cells of a table
// found in a table box must equal the table's cells.
#include <gtest/gtest.h>

#include <unicode/unistr.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "support/pdf_builder.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

using Row = std::vector<std::string>;

// Rows of comma-separated text: quoted fields with doubled quotes.
std::vector<Row> parseCsv(const std::string& text) {
  std::vector<Row> rows(1, Row(1));
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') rows.back().back() += text[++i];
      else if (c == '"') quoted = false;
      else rows.back().back() += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().emplace_back();
    } else if (c == '\n') {
      rows.emplace_back(1);
    } else if (c != '\r') {
      rows.back().back() += c;
    }
  }
  if (rows.back() == Row(1)) rows.pop_back();
  for (Row& row : rows)
    while (row.size() > 1 && row.back().empty()) row.pop_back();
  return rows;
}

// SYLK has no encoding: the reader takes its bytes as Latin-1. The file
// was written in Windows-1252, so the reader's text is turned back.
std::string fromWindows1252(const std::string& utf8Text) {
  const icu::UnicodeString latin = icu::UnicodeString::fromUTF8(utf8Text);
  std::string raw;
  for (int32_t i = 0; i < latin.length(); ++i) raw += static_cast<char>(latin.charAt(i) & 0xFF);
  std::string out;
  icu::UnicodeString(raw.data(), static_cast<int32_t>(raw.size()), "windows-1252").toUTF8String(out);
  return out;
}

// A line of layout text as cells: runs of two or more blanks part them; a
// line that starts with blanks has an empty first cell.
Row layoutCells(const std::string& line) {
  Row row;
  if (line[0] == ' ') row.emplace_back();
  for (std::size_t at = 0; (at = line.find_first_not_of(' ', at)) != std::string::npos;) {
    const std::size_t gap = line.find("  ", at);
    row.push_back(line.substr(at, gap == std::string::npos ? std::string::npos : gap - at));
    at = gap;
  }
  return row;
}

class SylkProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    if (probeProgram().empty()) GTEST_SKIP() << "needs fvprobe";
    if (!programAvailable("ssconvert")) GTEST_SKIP() << "needs ssconvert (Gnumeric)";
    scratch_ = scratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override {
    if (!scratch_.empty()) std::filesystem::remove_all(scratch_);
  }

  // The file's page exported as SYLK with a table box, read back as rows.
  std::vector<Row> exportRows(const std::filesystem::path& pdf, int page, const std::string& box,
                              const std::string& more = "") {
    const std::string pages = std::to_string(page) + "-" + std::to_string(page);
    return parseCsv(fromWindows1252(exportCsv(pdf, "--encoding windows-1252 --pages " + pages + " --table-box " + box + more)));
  }

  // The file exported as SYLK with `options`, as ssconvert reads it back
  // (comma-separated, UTF-8 of the bytes taken as Latin-1).
  std::string exportCsv(const std::filesystem::path& pdf, const std::string& options) {
    const std::filesystem::path sylk = scratch_ / "out.slk", csv = scratch_ / "out.csv";
    std::filesystem::remove(sylk);
    const CommandResult exported = runCommand(shellQuote(probeProgram().string()) + " export " + shellQuote(pdf.string()) +
                                                  " " + shellQuote(sylk.string()) + " --type sylk " + options,
                                              120, false);
    EXPECT_EQ(exported.status, 0) << exported.output;
    const CommandResult read = runCommand("ssconvert --import-type=Gnumeric_sylk:sylk -T Gnumeric_stf:stf_csv " +
                                          shellQuote(sylk.string()) + " " + shellQuote(csv.string()));
    EXPECT_EQ(read.status, 0) << "ssconvert could not read the file";
    std::ifstream in(csv, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path scratch_;
};

// Text shown at (x, y) in 10-point Helvetica.
std::string showAt(float x, float y, const std::string& text) {
  return "BT /F1 10 Tf 1 0 0 1 " + std::to_string(x) + " " + std::to_string(y) + " Tm (" + text + ") Tj ET\n";
}

const std::vector<Row> kTable = {
    {"Item", "Qty", "Price"},
    {"Apples", "3", "1.20"},
    {"Pears; ripe", "12", "\"big\""},
};

// The blank-separated words of a text.
std::vector<std::string> sylkWords(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// A Letter page showing kTable in three columns, and a line below it.
std::filesystem::path writeTablePdf(const std::filesystem::path& path) {
  std::string content;
  for (std::size_t r = 0; r < kTable.size(); ++r)
    for (std::size_t c = 0; c < kTable[r].size(); ++c)
      content += showAt(72 + 130 * static_cast<float>(c), 700 - 14 * static_cast<float>(r), kTable[r][c]);
  content += showAt(72, 600, "Outside the table");
  writeHelveticaPages(path.string(), {content});
  return path;
}

TEST_F(SylkProbe, TableCellsOfAHandMadePageComeBackWhole) {
  std::vector<Row> expected = kTable;
  expected.push_back({"Outside the table"});
  EXPECT_EQ(exportRows(writeTablePdf(scratch_ / "table.pdf"), 1, "60,660,450,715"), expected)
      << "the table's rows, then the text outside it as a row of its own";
}

// Text outside tables in the default (UTF-8) row: each galley one cell
// whose lines are parted by a blank, as a reader sees them in the page,
// and characters in single bytes a spreadsheet reader takes as they are,
// "[hex]" for those beyond them.
TEST_F(SylkProbe, GalleysReadBackWithTheirWordsApart) {
  std::string content = showAt(72, 700, "Price list") + showAt(72, 688, "Apples and pears") + showAt(72, 676, "Bananas");
  content += showAt(72, 600, "Caf\\351 au lait \\200 2");
  const struct {
    float y;
    const char* price;
    const char* item;
  } lines[] = {{500, "Price", "Item"}, {488, "1.50", "Bananas"}, {476, "2.00", "Apples"}};
  for (const auto& line : lines) content += showAt(300, line.y, line.price) + showAt(400, line.y, line.item);
  const std::filesystem::path pdf = scratch_ / "galleys.pdf";
  writeHelveticaPages(pdf.string(), {content});
  const std::vector<Row> rows = parseCsv(exportCsv(pdf, ""));
  const std::vector<Row> expected = {{"Price list Apples and pears Bananas"},
                                     {"Caf\xC3\xA9 au lait [20ac] 2"},
                                     {"Price Item 1.50 Bananas 2.00 Apples"}};
  EXPECT_EQ(rows, expected);
  // Every word of the page as pdftotext reads them, none lost or joined
  // (its reading order of the two columns is its own).
  std::string cells;
  for (const Row& row : rows)
    for (const std::string& cell : row) cells += cell + " ";
  const CommandResult text = runCommand("pdftotext " + shellQuote(pdf.string()) + " -");
  std::string theirs = text.output;
  const std::string euro = "\xE2\x82\xAC";
  theirs.replace(theirs.find(euro), euro.size(), "[20ac]");
  std::vector<std::string> ours = sylkWords(cells), words = sylkWords(theirs);
  std::sort(ours.begin(), ours.end());
  std::sort(words.begin(), words.end());
  EXPECT_EQ(ours, words);
}

// The table box exported on its own: its table and nothing else, on a
// hand-made page and on the label and value grids of a real document
// (their cells as pdftotext's layout text of the box shows them).
TEST_F(SylkProbe, ABoxAloneHoldsItsTableOnly) {
  EXPECT_EQ(exportRows(writeTablePdf(scratch_ / "table.pdf"), 1, "60,660,450,715", " --box-only"), kTable);
  const std::filesystem::path pdf = benchDir() / "encguide.pdf";
  if (benchDir().empty() || !std::filesystem::exists(pdf)) GTEST_SKIP() << "needs the benchmark documents";
  constexpr float kLeft = 120, kRight = 480, kHeight = 841.89f;
  for (const auto& [page, top, bottom] : {std::tuple{10, 122, 212}, std::tuple{9, 432, 521}}) {
    SCOPED_TRACE("page " + std::to_string(page));
    const CommandResult layout = runCommand(
        "pdftotext -layout -f " + std::to_string(page) + " -l " + std::to_string(page) + " -x " +
        std::to_string(static_cast<int>(kLeft)) + " -y " + std::to_string(top) + " -W " +
        std::to_string(static_cast<int>(kRight - kLeft)) + " -H " + std::to_string(bottom - top) + " " +
        shellQuote(pdf.string()) + " -");
    std::vector<Row> expected;
    std::istringstream lines(layout.output);
    for (std::string line; std::getline(lines, line);)
      if (line.find_first_not_of(" \f") != std::string::npos) expected.push_back(layoutCells(line));
    const std::string box = std::to_string(kLeft) + "," + std::to_string(kHeight - static_cast<float>(bottom)) + "," +
                            std::to_string(kRight) + "," + std::to_string(kHeight - static_cast<float>(top));
    EXPECT_EQ(exportRows(pdf, page, box, " --box-only"), expected);
  }
}

// Plain text writes a table row by row, its cells ended by tabs.
TEST(TableBoxProbe, PlainTextWritesTheTableRowByRow) {
  if (probeProgram().empty()) GTEST_SKIP() << "needs fvprobe";
  const std::filesystem::path scratch = scratchDir("TableBoxProbePlainText");
  const std::filesystem::path out = scratch / "out.txt";
  const CommandResult result =
      runCommand(shellQuote(probeProgram().string()) + " export " +
                     shellQuote(writeTablePdf(scratch / "table.pdf").string()) + " " + shellQuote(out.string()) +
                     " --table-box 60,660,450,715",
                 60, false);
  EXPECT_EQ(result.status, 0) << result.output;
  std::ifstream in(out, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str().substr(0, 56), "Item\tQty\tPrice\t\r\nApples\t3\t1.20\t\r\nPears; ripe\t12\t\"big\"\t\r\n");
  EXPECT_NE(text.str().find("Outside the table"), std::string::npos);
  std::filesystem::remove_all(scratch);
}

// The label and value grids of a real document: each box's cells against
// pdftotext's layout text of the same area, split at runs of blanks.
TEST_F(SylkProbe, GridsOfARealDocumentMatchTheLayoutText) {
  const std::filesystem::path pdf = benchDir() / "encguide.pdf";
  if (benchDir().empty() || !std::filesystem::exists(pdf)) GTEST_SKIP() << "needs the benchmark documents";
  const struct {
    int page;
    float top, bottom;  // of the box, from the page's top
  } boxes[] = {{10, 122, 212}, {9, 432, 521}, {9, 634, 723}, {12, 301, 402}};
  constexpr float kLeft = 120, kRight = 480, kHeight = 841.89f;
  for (const auto& box : boxes) {
    SCOPED_TRACE("page " + std::to_string(box.page) + " from " + std::to_string(box.top));
    const CommandResult layout = runCommand(
        "pdftotext -layout -f " + std::to_string(box.page) + " -l " + std::to_string(box.page) + " -x " +
        std::to_string(static_cast<int>(kLeft)) + " -y " + std::to_string(static_cast<int>(box.top)) + " -W " +
        std::to_string(static_cast<int>(kRight - kLeft)) + " -H " +
        std::to_string(static_cast<int>(box.bottom - box.top)) + " " + shellQuote(pdf.string()) + " -");
    std::vector<Row> expected;
    std::istringstream lines(layout.output);
    for (std::string line; std::getline(lines, line);)
      if (line.find_first_not_of(" \f") != std::string::npos) expected.push_back(layoutCells(line));
    ASSERT_FALSE(expected.empty());
    const std::string box4 = std::to_string(kLeft) + "," + std::to_string(kHeight - box.bottom) + "," +
                             std::to_string(kRight) + "," + std::to_string(kHeight - box.top);
    const std::vector<Row> rows = exportRows(pdf, box.page, box4);
    auto first = std::find(rows.begin(), rows.end(), expected.front());
    ASSERT_NE(first, rows.end()) << "no row " << expected.front()[0];
    const std::vector<Row> found(first, first + std::min<std::ptrdiff_t>(rows.end() - first, expected.size()));
    EXPECT_EQ(found, expected);
  }
}

}  // namespace
}  // namespace folvo::test
