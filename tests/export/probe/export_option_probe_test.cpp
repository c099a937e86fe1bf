// fvprobe export's reading options: a story written through its scheme with
// --articles, and a right-to-left page read as pdftotext reads it, with and
// without --right-to-left.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/pdf_builder.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

class ExportOptionProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    if (probeProgram().empty()) GTEST_SKIP() << "needs fvprobe";
    scratch_ = scratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { std::filesystem::remove_all(scratch_); }

  // A Letter page of `content` in Helvetica (F1).
  std::filesystem::path letterPage(const std::string& content) {
    return PdfBuilder()
        .object(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 612 792] >>")
        .object(3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Resources << /Font << /F1 << /Type /Font "
                   "/Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> >> >> >>")
        .stream(4, "<< >>", content)
        .trailer("/Root 1 0 R")
        .write(scratch_ / "in.pdf");
  }

  // The probe's export of `pdf` to `name` with `options`: what it wrote
  // (the files of an earlier export replaced).
  std::string exported(const std::filesystem::path& pdf, const std::string& name, const std::string& options) {
    const std::filesystem::path out = scratch_ / name;
    const CommandResult result = runCommand(shellQuote(probeProgram().string()) + " export " +
                                                shellQuote(pdf.string()) + " " + shellQuote(out.string()) + " --overwrite " +
                                                options,
                                            120, false);
    EXPECT_EQ(result.status, 0) << options << ": " << result.output;
    std::ifstream in(out, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path scratch_;
};

// Lines of running text from (x, top) down, 14 apart.
std::string column(const std::string& tag, int x, int top, int lines) {
  std::string content;
  for (int i = 0; i < lines; ++i)
    content += "BT /F1 12 Tf 1 0 0 1 " + std::to_string(x) + " " + std::to_string(top - 14 * i) + " Tm (" + tag +
               " text runs on along its line " + std::to_string(i) + ") Tj ET\n";
  return content;
}

// A headline over a picture over two columns of text: read in the page's
// order the picture stands between the headline and the text; found as a
// story (--articles) it is written by the scheme's role macro "[Photo*]",
// which stands after "[Text*]".
TEST_F(ExportOptionProbe, ArticlesWriteAStoryThroughTheStoryScheme) {
  const auto pdf = letterPage("BT /F1 24 Tf 1 0 0 1 72 740 Tm (Council votes) Tj ET\n"
                              "q 200 0 0 120 72 590 cm BI /W 2 /H 2 /BPC 8 /CS /G ID \x80\x80\x80\x80 EI Q\n" +
                              column("first", 72, 560, 16) + column("second", 322, 560, 16));
  for (bool articles : {false, true}) {
    const std::string html =
        exported(pdf, "out.html", articles ? "--type html32 --pictures --articles" : "--type html32 --pictures");
    const std::size_t headline = html.find("Council votes"), picture = html.find("<IMG"),
                      first = html.find("first text runs on along its line 0"),
                      last = html.find("second text runs on along its line 15");
    ASSERT_NE(picture, std::string::npos) << html;
    ASSERT_NE(last, std::string::npos) << html;
    EXPECT_LT(headline, first) << html;
    if (articles) EXPECT_LT(last, picture) << "the scheme writes the story's pictures after its text\n" << html;
    else EXPECT_LT(picture, first) << "in the page's order\n" << html;
    EXPECT_EQ(html.find("Council votes", headline + 1), std::string::npos) << "written once\n" << html;
    EXPECT_EQ(html.find("<IMG", picture + 1), std::string::npos) << "written once\n" << html;
  }
}

// The words of a text, one after another, without the invisible direction
// marks pdftotext puts around runs (U+200E, U+200F, U+202A to U+202E) and
// without « and », which pdftotext puts beside the wrong words of a Latin
// run.
std::string words(const std::string& text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    if (i + 2 < text.size() && byte(i) == 0xE2 && byte(i + 1) == 0x80 &&
        (byte(i + 2) == 0x8E || byte(i + 2) == 0x8F || (byte(i + 2) >= 0xAA && byte(i + 2) <= 0xAE))) {
      i += 2;
      plain += ' ';  // a mark may stand between two words
      continue;
    }
    if (i + 1 < text.size() && byte(i) == 0xC2 && (byte(i + 1) == 0xAB || byte(i + 1) == 0xBB)) {
      ++i;
      continue;
    }
    plain += text[i];
  }
  std::istringstream in(plain);
  std::string all, word;
  while (in >> word) all += (all.empty() ? "" : " ") + word;
  return all;
}

// A Hebrew page printed by a browser, with Latin words, digits and « »
// marks in its lines: every word once, in the order pdftotext reads them,
// the marks around their run, whether or not the pages are read right to
// left.
TEST_F(ExportOptionProbe, ARightToLeftPageReadsAsPdftotextReadsIt) {
  if (!programAvailable("chromium") || !programAvailable("pdftotext")) GTEST_SKIP() << "needs chromium and pdftotext";
  const auto html = scratch_ / "hebrew.html";
  std::ofstream(html) << "<html dir=rtl><meta charset=utf-8><body style='font-family:DejaVu Sans;font-size:20px'>"
                         "<p>\u05e9\u05dc\u05d5\u05dd \u00abself test\u00bb \u05e2\u05d5\u05dc\u05dd</p>"
                         "<p>\u05e0\u05d5\u05dc\u05d3 \u05d1 14 april 1434 \u05d1\u05e2\u05d9\u05e8</p></body></html>";
  const auto pdf = scratch_ / "hebrew.pdf";
  const CommandResult made = runCommand("chromium --headless --no-sandbox --disable-gpu --no-pdf-header-footer "
                                        "--print-to-pdf=" + shellQuote(pdf.string()) + " " + shellQuote(html.string()),
                                        120, false);
  if (made.status != 0 || !std::filesystem::exists(pdf)) GTEST_SKIP() << "chromium made no PDF: " << made.output;
  const std::string poppler = words(runCommand("pdftotext -q " + shellQuote(pdf.string()) + " -", 30).output);
  for (const char* options : {"", "--right-to-left"}) {
    const std::string text = exported(pdf, "out.txt", options);
    EXPECT_EQ(words(text), poppler) << options;
    EXPECT_NE(text.find("\u00abself test\u00bb"), std::string::npos) << options << "\n" << text;
  }
  const std::string html32 = exported(pdf, "out.html", "--type html32 --right-to-left");
  EXPECT_NE(html32.find("<P dir=rtl>"), std::string::npos) << html32;
}

}  // namespace
}  // namespace folvo::test
