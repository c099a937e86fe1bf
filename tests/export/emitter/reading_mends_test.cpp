// Plain text of hand-made pages where reading went wrong: text under and
// over a page-sized picture, pages and text turned round, a table of wide
// gaps (as text and in layout), right-to-left words, form fields, captions,
// a two-column page and stories. Each page is exported as Export As does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "export/job/export_job.h"
#include "export/job/export_run.h"
#include "../job/export_job_fixture.h"
#include "support/pdf_builder.h"
#include "support/shell.h"

namespace folvo::test {
namespace {

const char kFontResources[] =
    "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> "
    "/F2 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /BaseEncoding /WinAnsiEncoding "
    "/Differences [65 /seenarabic /lamarabic /alefarabic /meemarabic /beharabic /noonarabic] >> >> "
    "/F3 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 65 /LastChar 70 "
    "/Widths [1000 1000 1000 1000 1000 1000] /Encoding << /Differences [65 /uni4E2D /uni6587 /uni5B57 /uni7B26 "
    "/uni884C /uni5C3E] >> >> >>";

struct PageSpec {
  std::string content;
  std::string entries;  // more of the page dictionary
};

class ReadingMendsTest : public ExportJobTest {
 protected:
  // A PDF of Letter pages with fonts F1 (Helvetica) and F2 (Helvetica whose
  // codes A to F name Arabic letters), extra objects from 30 on, streams
  // (dictionary, data) from 40 on.
  std::filesystem::path pagesPdf(const std::vector<PageSpec>& pages, const std::vector<std::string>& objects = {},
                                 const std::vector<std::pair<std::string, std::string>>& streams = {}) {
    PdfBuilder builder;
    for (std::size_t i = 0; i < streams.size(); ++i)
      builder.stream(40 + static_cast<int>(i), streams[i].first, streams[i].second);
    std::string kids;
    for (std::size_t i = 0; i < pages.size(); ++i) {
      const int page = 10 + 2 * static_cast<int>(i);
      kids += std::to_string(page) + " 0 R ";
      builder.object(page, "<< /Type /Page /Parent 2 0 R /Resources 3 0 R /Contents " + std::to_string(page + 1) +
                               " 0 R " + pages[i].entries + " >>");
      builder.stream(page + 1, "<< >>", pages[i].content);
    }
    for (std::size_t i = 0; i < objects.size(); ++i) builder.object(30 + static_cast<int>(i), objects[i]);
    pageCount_ = static_cast<int>(pages.size());
    builder.object(1, "<< /Type /Catalog /Pages 2 0 R" + catalogEntries_ + " >>")
        .object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) +
                       " /MediaBox [0 0 612 792] >>")
        .object(3, std::string("<< ") + kFontResources + " >>")
        .trailer("/Root 1 0 R");
    return builder.write(scratch_ / "mend.pdf");
  }

  std::string exportText(const std::filesystem::path& pdf, int layout = 0, int captions = 0, int articles = 0) {
    ExportJob job = textJob(pdf);
    job.lastPage = pageCount_ - 1;
    job.layout = layout;
    job.captions = captions;
    job.findArticles = articles;
    EXPECT_EQ(runJob(&job), 0) << trvGetErrorMsg();
    return readWhole(scratch_ / "out.txt");
  }

  std::string catalogEntries_;
  int pageCount_ = 1;
};

std::string shown(const std::string& text, float x, float y, const std::string& matrix = "1 0 0 1",
                  const std::string& font = "F1") {
  return "BT /" + font + " 12 Tf " + matrix + " " + std::to_string(x) + " " + std::to_string(y) + " Tm (" + text +
         ") Tj ET\n";
}

// The words of a text, one after another.
std::string words(const std::string& text) {
  std::istringstream in(text);
  std::string all, word;
  while (in >> word) all += (all.empty() ? "" : " ") + word;
  return all;
}

const char kSentence[] = "Hello world this is a sentence";

TEST_F(ReadingMendsTest, TextUnderAndOverAPageSizedPictureIsRead) {
  // A scan's text layer under its page image, and a slide's text over its
  // background: the picture matches the page zone, which must stay.
  const std::string image = "q 612 0 0 792 0 0 cm BI /W 1 /H 1 /BPC 8 /CS /G ID \xff EI Q\n";
  const auto pdf = pagesPdf({{shown(kSentence, 72, 700) + image, ""}, {image + shown("over the picture", 72, 700), ""}});
  const std::string text = words(exportText(pdf));
  EXPECT_NE(text.find(kSentence), std::string::npos) << text;
  EXPECT_NE(text.find("over the picture"), std::string::npos) << text;
}

TEST_F(ReadingMendsTest, TurnedPagesAndTurnedTextKeepTheirSpacesAndOrder) {
  // Three lines on pages turned 90, 180 and 270 degrees, and drawn at those
  // angles on an upright page: read along their own baselines.
  const std::string lines = shown(kSentence, 72, 700) + shown("and here is another line", 72, 686) +
                            shown("the third line ends it.", 72, 672);
  const std::string expected = std::string(kSentence) + " and here is another line the third line ends it.";
  for (int rotate : {90, 180, 270}) {
    const std::string text = words(exportText(pagesPdf({{lines, "/Rotate " + std::to_string(rotate)}})));
    EXPECT_EQ(text, expected) << "Rotate " << rotate;
  }
  const char* matrices[] = {"0 1 -1 0", "-1 0 0 -1", "0 -1 1 0"};
  for (const char* matrix : matrices) {
    // Each line one line height further along the page's turned "down".
    std::string turned;
    const std::string texts[] = {kSentence, "and here is another line", "the third line ends it."};
    for (int i = 0; i < 3; ++i) {
      const float step = 14.0f * static_cast<float>(i);
      const bool quarter = matrix[0] == '0';
      const float x = quarter ? 300 + (matrix[2] == '1' ? step : -step) : 300;
      const float y = quarter ? 400 : 400 + (matrix[0] == '-' ? step : -step);
      turned += shown(texts[i], x, y, matrix);
    }
    EXPECT_EQ(words(exportText(pagesPdf({{turned, ""}}))), expected) << matrix;
  }
}

// Three columns 140 points apart, four rows.
std::string wideTable() {
  std::string content;
  const char* cells[4][3] = {{"Name", "Town", "Age"}, {"Alice", "Leeds", "34"}, {"Bob", "York", "29"}, {"Carol", "Bath", "41"}};
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 3; ++column)
      content += shown(cells[row][column], 72 + 140.0f * static_cast<float>(column), 700 - 14.0f * static_cast<float>(row));
  return content;
}

std::vector<std::string> nonEmptyLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

TEST_F(ReadingMendsTest, ATableOfWideGapsKeepsItsRowsAndColumns) {
  const auto pdf = pagesPdf({{wideTable(), ""}});
  // As text: a row a line, not one paragraph of every cell.
  const std::vector<std::string> rows = nonEmptyLines(exportText(pdf));
  ASSERT_EQ(rows.size(), 4u) << ::testing::PrintToString(rows);
  EXPECT_EQ(words(rows[0]), "Name Town Age");
  EXPECT_EQ(words(rows[3]), "Carol Bath 41");
  // In layout: each column starts at one place in every row.
  const std::vector<std::string> grid = nonEmptyLines(exportText(pdf, 1));
  ASSERT_EQ(grid.size(), 4u) << ::testing::PrintToString(grid);
  for (const char* column : {"Town", "Age"}) {
    const std::size_t at = grid[0].find(column);
    ASSERT_NE(at, std::string::npos) << grid[0];
    EXPECT_NE(grid[1][at], ' ') << grid[1];
    EXPECT_EQ(grid[1][at - 1], ' ') << grid[1];
    EXPECT_NE(grid[3][at], ' ') << grid[3];
  }
}

TEST_F(ReadingMendsTest, ArabicWordsComeOutInReadingOrder) {
  // Glyphs drawn from the left as they stand: "\u0628\u0646" (FE) then
  // "\u0633\u0644\u0627\u0645" (DCBA), a number between them. Read right to
  // left: the last word drawn comes first, letters in their order, the
  // number's digits in theirs.
  const auto pdf = pagesPdf({{shown("FE 123 DCBA", 200, 700, "1 0 0 1", "F2"), ""}});
  EXPECT_EQ(words(exportText(pdf)), "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 123 \xD8\xA8\xD9\x86");
}

TEST_F(ReadingMendsTest, FormFieldValuesStandWhereTheirWidgetsAre) {
  // A text field (its value a UTF-16 text string) and a combo box between
  // two lines of text, drawn by no appearance (their values are in the
  // fields alone); the check box writes nothing. Fields drawn by an appearance are read from their drawing.
  catalogEntries_ = " /AcroForm << /Fields [30 0 R 31 0 R 32 0 R 33 0 R 34 0 R] /NeedAppearances true >>";
  const std::string content = shown("Name of applicant:", 72, 700) + shown("Signed and dated below.", 72, 600);
  const auto pdf = pagesPdf(
      {{content, "/Annots [30 0 R 31 0 R 32 0 R 33 0 R 34 0 R]"}},
      {"<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V <FEFF004A006F0068006E00200053006D006900740068> "
       "/Rect [200 690 400 712] /P 10 0 R >>",
       "<< /Type /Annot /Subtype /Widget /FT /Ch /Ff 131072 /T (town) /Opt [(Leeds) (York)] /V (York) "
       "/Rect [200 650 400 672] /P 10 0 R >>",
       "<< /Type /Annot /Subtype /Widget /FT /Btn /T (agree) /V /Yes /AS /Yes /Rect [72 620 84 632] /P 10 0 R "
       "/AP << /N << /Yes 40 0 R >> >> >>",
       "<< /Type /Annot /Subtype /Widget /FT /Tx /T (date) /V (3 May) /Rect [300 590 400 612] /P 10 0 R "
       "/AP << /N 41 0 R >> >>",
       "<< /Type /Annot /Subtype /Widget /FT /Tx /T (street) /V (Leeds Road) /Rect [72 540 300 562] /P 10 0 R "
       "/AP << /N 42 0 R >> >>"},
      {{"<< /Type /XObject /Subtype /Form /BBox [0 0 12 12] >>", "0 0 12 12 re f"},
       {"<< /Type /XObject /Subtype /Form /BBox [0 0 100 22] /Resources 3 0 R >>",
        "/Tx BMC BT /F1 12 Tf 2 10 Td (3 May) Tj ET EMC"},
       {"<< /Type /XObject /Subtype /Form /BBox [0 0 228 22] >>", "/Tx BMC EMC"}});
  const std::string text = words(exportText(pdf));
  // The last field's appearance is empty (the form asks viewers to make
  // them): its value is read from the field.
  EXPECT_EQ(text, "Name of applicant: John Smith York Signed and dated below. 3 May Leeds Road") << text;
}

TEST_F(ReadingMendsTest, ChineseLinesRunOnWithoutABlank) {
  // A paragraph of Chinese lines (F3's codes A to F name six ideographs)
  // under a line of English: where a line runs on between two ideographs
  // no blank is put in; between English words one still is.
  std::string content = shown("Two lines of English words", 72, 720) + shown("run on into one.", 72, 706);
  for (int i = 0; i < 4; ++i) content += shown("ABCDEFABCDEFABCDEF", 72, 680 - 14.0f * static_cast<float>(i), "1 0 0 1", "F3");
  const std::string text = exportText(pagesPdf({{content, ""}}));
  const std::string six = "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\xE7\xAC\xA6\xE8\xA1\x8C\xE5\xB0\xBE";
  EXPECT_NE(text.find(six + six + six + six + six + six + six + six + six + six + six + six), std::string::npos) << text;
  EXPECT_NE(words(text).find("English words run on"), std::string::npos) << text;
}

// Lines of running text from (x, top) down, 14 apart.
std::string paragraph(const std::string& tag, float x, float top, int lines) {
  std::string content;
  for (int i = 0; i < lines; ++i)
    content += shown(tag + " text runs on along its line " + std::to_string(i), x, top - 14.0f * static_cast<float>(i));
  return content;
}

TEST_F(ReadingMendsTest, AFigureCaptionFollowsItsFigure) {
  // A column: text, a figure with its caption below it, more text. With
  // captions the caption is read where the figure stands, between the two.
  const std::string image = "q 200 0 0 150 72 450 cm BI /W 2 /H 2 /BPC 8 /CS /G ID \x80\x80\x80\x80 EI Q\n";
  const std::string content =
      paragraph("above", 72, 700, 8) + image + shown("Figure 1. A hill", 72, 432) + paragraph("below", 72, 380, 8);
  const std::string text = words(exportText(pagesPdf({{content, ""}}), 0, 1));
  const std::size_t above = text.find("above text runs on along its line 7"), caption = text.find("Figure 1."),
                    below = text.find("below text runs on along its line 0");
  ASSERT_NE(caption, std::string::npos) << text;
  EXPECT_LT(above, caption) << text;
  EXPECT_LT(caption, below) << text;
}

TEST_F(ReadingMendsTest, ACaptionIsWrittenOnceThroughThePictureSection) {
  // HTML 4 with captions and no picture files: the picture section reads
  // "Image:" and the figure's caption through CAPTION; the caption galley is
  // written there and nowhere else. Without captions it follows the picture.
  const std::string image = "q 200 0 0 150 72 450 cm BI /W 2 /H 2 /BPC 8 /CS /G ID \x80\x80\x80\x80 EI Q\n";
  const std::string content =
      paragraph("above", 72, 700, 8) + image + shown("Figure 1. A hill", 72, 432) + paragraph("below", 72, 380, 8);
  const auto pdf = pagesPdf({{content, ""}});
  for (int captions : {1, 0}) {
    ExportJob job = textJob(pdf, "out.html");
    job.type = kExportHtml4Css;
    job.captions = captions;
    ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
    const std::string html = readWhole(scratch_ / "out.html");
    const std::size_t caption = html.find("Figure 1. A hill");
    ASSERT_NE(caption, std::string::npos) << html;
    EXPECT_EQ(html.find("Figure 1.", caption + 1), std::string::npos) << "written once\n" << html;
    EXPECT_LT(html.find("above text runs on along its line 7"), caption) << html;
    EXPECT_LT(caption, html.find("below text runs on along its line 0")) << html;
    if (captions) {
      // Inside the picture section's text, before the break that ends it.
      const std::size_t image = html.rfind("Image:", caption);
      ASSERT_NE(image, std::string::npos) << html;
      EXPECT_EQ(html.substr(image, caption - image).find("<br"), std::string::npos) << html;
    }
  }
}

TEST_F(ReadingMendsTest, AnArticlesStoryIsReadHeadlineFirstColumnByColumn) {
  std::string content = "BT /F1 24 Tf 1 0 0 1 72 740 Tm (Council votes) Tj ET\n";
  content += paragraph("first", 72, 690, 16) + paragraph("second", 322, 690, 16);
  const std::string text = words(exportText(pagesPdf({{content, ""}}), 0, 0, 1));
  const std::size_t headline = text.find("Council votes"), lastOfFirst = text.find("first text runs on along its line 15"),
                    second = text.find("second text runs on along its line 0");
  ASSERT_NE(headline, std::string::npos) << text;
  EXPECT_LT(headline, lastOfFirst) << text;
  EXPECT_LT(lastOfFirst, second) << text;
}

// The text without the invisible direction marks pdftotext puts around
// runs (U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069).
std::string withoutDirectionMarks(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    if (i + 2 < text.size() && byte(i) == 0xE2 &&
        ((byte(i + 1) == 0x80 && (byte(i + 2) == 0x8E || byte(i + 2) == 0x8F || (byte(i + 2) >= 0xAA && byte(i + 2) <= 0xAE))) ||
         (byte(i + 1) == 0x81 && byte(i + 2) >= 0xA6 && byte(i + 2) <= 0xA9))) {
      i += 2;
      continue;
    }
    out += text[i];
  }
  return out;
}

TEST_F(ReadingMendsTest, ATypeThreeFontOfSmallGlyphsInALargeEmKeepsItsSpaces) {
  // A Type 3 font whose FontBBox is all zero and whose glyphs fill a tenth
  // of its em (FontMatrix .0042, glyphs 27 units high, shown at 58): its
  // words stand 4 points apart, a space at the glyphs' size, none at the
  // em's. Read as pdftotext reads it.
  const std::string glyph = "21 0 0 0 20 27 d1 0 0 20 27 re f";
  std::string content = "BT /T3 58 Tf\n";
  const char* const kWords[] = {"abc", "cab", "bca", "acb"};
  const float advance = 3 * 21 * 0.0042f * 58;
  for (int i = 0; i < 4; ++i)
    content += "1 0 0 1 " + std::to_string(72 + i * (advance + 4)) + " 700 Tm (" + kWords[i] + ") Tj\n";
  content += "ET\n";
  PdfBuilder builder;
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [10 0 R] /Count 1 /MediaBox [0 0 612 792] >>")
      .object(10, "<< /Type /Page /Parent 2 0 R /Resources << /Font << /T3 20 0 R >> >> /Contents 11 0 R >>")
      .stream(11, "<< >>", content)
      .object(20, "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 0 0] /FontMatrix [.0042 0 0 .0042 0 0] "
                  "/FirstChar 97 /LastChar 99 /Widths [21 21 21] /CharProcs << /a 21 0 R /b 22 0 R /c 23 0 R >> "
                  "/Encoding << /Type /Encoding /Differences [97 /a /b /c] >> /Resources << >> >>")
      .stream(21, "<< >>", glyph)
      .stream(22, "<< >>", glyph)
      .stream(23, "<< >>", glyph)
      .trailer("/Root 1 0 R");
  const auto pdf = builder.write(scratch_ / "type3.pdf");
  pageCount_ = 1;
  EXPECT_EQ(words(exportText(pdf)), "abc cab bca acb");
  if (programAvailable("pdftotext")) {
    EXPECT_EQ(words(runCommand("pdftotext -q " + shellQuote(pdf.string()) + " -", 30).output), "abc cab bca acb");
  }
}

TEST_F(ReadingMendsTest, AnArabicPageReadsInItsReadingOrder) {
  // A page printed by a browser from an Arabic paragraph (its glyphs set by
  // a font with Arabic letters): read as pdftotext reads it, word for word.
  if (!programAvailable("chromium") || !programAvailable("pdftotext")) GTEST_SKIP() << "needs chromium and pdftotext";
  const auto html = scratch_ / "arabic.html";
  {
    std::ofstream out(html);
    out << "<html dir=rtl><meta charset=utf-8><body style='font-family:DejaVu Sans;font-size:20px'>"
           "<p>\u0645\u0631\u062d\u0628\u0627 \u0628\u0643\u0645 \u0641\u064a "
           "\u0627\u0644\u0645\u062f\u064a\u0646\u0629 2024</p></body></html>";
  }
  const auto pdf = scratch_ / "arabic.pdf";
  const CommandResult made = runCommand("chromium --headless --no-sandbox --disable-gpu --no-pdf-header-footer "
                                        "--print-to-pdf=" + shellQuote(pdf.string()) + " " + shellQuote(html.string()),
                                        120, false);
  if (made.status != 0 || !std::filesystem::exists(pdf)) GTEST_SKIP() << "chromium made no PDF: " << made.output;
  const CommandResult poppler = runCommand("pdftotext -q " + shellQuote(pdf.string()) + " -", 30);
  pageCount_ = 1;
  EXPECT_EQ(words(exportText(pdf)), words(withoutDirectionMarks(poppler.output)));
}

}  // namespace
}  // namespace folvo::test
