// Printing to a PostScript file on an X display: two pages of a real
// document chosen in the print dialog come out as two pages, each the
// page's picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/shell/app_test_helpers.h"
#include "shell/sollex_doc.h"
#include "support/shell.h"
#include "support/test_paths.h"
#include "wx/view/page_printout.h"

namespace {

namespace fs = std::filesystem;
using folvo::test::runCommand;
using folvo::test::shellQuote;

// Counts the lines that begin with "%%Page:", the structuring comment that opens each page in
// PostScript. Searching with rfind from position 0 can match only at the start of a line, and the
// colon keeps a "%%Pages: 2" line out of the count. A file that cannot be opened gives 0.
int postScriptPages(const fs::path& file) {
  std::ifstream in(file);
  int pages = 0;
  for (std::string line; std::getline(in, line);) pages += line.rfind("%%Page:", 0) == 0;
  return pages;
}

class PrintToFile : public folvo::test::AppScratchTest {};

TEST_F(PrintToFile, TwoPagesOfARealDocumentAsChosen) {
  const fs::path pdf = folvo::test::corpusDir() / "pdfjs/tracemonkey_with_annotations.pdf";
  if (!fs::exists(pdf)) GTEST_SKIP() << "no corpus";
  folvo::test::ScriptedPrompt prompt;
  // Both ends of the range are printed, so 2 to 3 gives 3 - 2 + 1 = 2 pages, the number checked
  // below in the PostScript and again in the PDF made from it.
  prompt.printChoices.push_back([](CFolvoPrintDialog* dialog) {
    dialog->allPages = false;
    dialog->fromPage = 2;
    dialog->toPage = 3;
  });
  CSollexVantaDoc doc;
  ASSERT_EQ(doc.OnOpenDocument(pdf.string()), 0);
  const fs::path out = dir / "two.ps";
  ASSERT_TRUE(printDocumentToFile(nullptr, &doc, 0, out.string(), 72));
  doc.OnCloseDocument();
  EXPECT_EQ(postScriptPages(out), 2);
  EXPECT_TRUE(prompt.messages.empty());
  if (!folvo::test::programAvailable("ps2pdf") || !folvo::test::programAvailable("pdftoppm"))
    GTEST_SKIP() << "ps2pdf or pdftoppm is not installed";
  const fs::path printed = dir / "two.pdf";
  ASSERT_EQ(runCommand("ps2pdf " + shellQuote(out.string()) + " " + shellQuote(printed.string())).status, 0);
  const auto pages = runCommand("qpdf --show-npages " + shellQuote(printed.string()));
  EXPECT_EQ(pages.output, "2\n");
  // Each printed page holds its page's picture: ink where the text is.
  for (int page = 1; page <= 2; ++page) {
    // With -singlefile, pdftoppm adds only the extension to this name and no page number, hence
    // "page-1.pgm" below.
    const fs::path shot = dir / ("page-" + std::to_string(page));
    ASSERT_EQ(runCommand("pdftoppm -gray -r 20 -singlefile -f " + std::to_string(page) + " -l " + std::to_string(page) +
                         " " + shellQuote(printed.string()) + " " + shellQuote(shot.string()))
                  .status,
              0);
    std::ifstream in(shot.string() + ".pgm", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int dark = 0;
    // Each pixel is one byte, from 0 for black to 255 for white. Starting halfway skips the text
    // header, whose ASCII bytes would count as dark. The cast matters where char is signed: a
    // light 200 would otherwise read as -56 and pass for ink. A missing picture leaves the count
    // at 0 and fails the check.
    for (std::size_t i = bytes.size() / 2; i < bytes.size(); ++i) dark += static_cast<unsigned char>(bytes[i]) < 160;
    EXPECT_GT(dark, 50) << "page " << page << " is blank";
  }
}

// A cancelled dialog writes nothing.
TEST_F(PrintToFile, CancelledDialogWritesNothing) {
  // No print choice is queued here, which the test expects to act as a cancelled dialog.
  folvo::test::ScriptedPrompt prompt;
  CSollexVantaDoc doc;
  ASSERT_EQ(doc.OnOpenDocument(folvo::test::fixture("app/two-pages.pdf").string()), 0);
  const fs::path out = dir / "none.ps";
  EXPECT_FALSE(printDocumentToFile(nullptr, &doc, 0, out.string(), 72));
  doc.OnCloseDocument();
  EXPECT_FALSE(fs::exists(out));
}

}  // namespace
