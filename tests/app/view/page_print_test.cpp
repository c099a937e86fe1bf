#include "view/page_print.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "shell/app_test_helpers.h"
#include "shell/progress_callbacks.h"
#include "shell/sollex_doc.h"
#include "shell/string_table.h"
#include "support/ink_compare.h"
#include "support/pnm.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

TEST(PrintPlacementTest, FittedAndCentred) {
  // A letter page on a wide area is limited by the height, on a tall one by the width.
  PrintPlacement place = printPlacement(2000, 1000, 612, 792);
  EXPECT_EQ(place.height, 1000);
  EXPECT_EQ(place.width, 772);
  EXPECT_EQ(place.left, (2000 - 772) / 2);
  EXPECT_EQ(place.top, 0);
  place = printPlacement(612, 2000, 612, 792);
  EXPECT_EQ(place.width, 612);
  EXPECT_EQ(place.height, 792);
  EXPECT_EQ(place.top, (2000 - 792) / 2);
  place = printPlacement(100, 100, 0, 0);
  EXPECT_GE(place.width, 0);
}

struct PngSize {
  int width = 0, height = 0;
};

// The size a PNG file's header gives; 0 x 0 for anything else.
PngSize pngSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char head[24] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof head) || head[1] != 'P' || head[2] != 'N' || head[3] != 'G')
    return {};
  auto be32 = [&](int at) { return int(head[at]) << 24 | int(head[at + 1]) << 16 | int(head[at + 2]) << 8 | head[at + 3]; };
  return {be32(16), be32(20)};
}

// A printer that records what it is asked to stretch (a copy of each
// picture, as the job deletes its file).
class RecordingPrinter : public PrinterDC {
 public:
  RecordingPrinter(int dpiX, int dpiY, fs::path keep) : dpiX_(dpiX), dpiY_(dpiY), keep_(std::move(keep)) {}
  int GetDeviceCaps(int index) const override { return index == LOGPIXELSX ? dpiX_ : dpiY_; }
  bool StretchPicture(const std::string& path, const PrintPlacement& place) override {
    places.push_back(place);
    sizes.push_back(pngSize(path));
    const fs::path copy = keep_ / ("page-" + std::to_string(places.size()) + ".png");
    fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
    pictures.push_back(copy);
    statusWhileStretching.push_back(getStatusText());
    return loads;
  }
  bool loads = true;
  std::vector<PrintPlacement> places;
  std::vector<PngSize> sizes;
  std::vector<fs::path> pictures;
  std::vector<std::string> statusWhileStretching;

 private:
  int dpiX_, dpiY_;
  fs::path keep_;
};

class Printing : public folvo::test::AppScratchTest {
 protected:
  void SetUp() override {
    AppScratchTest::SetUp();
    setUpToolkitData("");
    // Made once the toolkit's data is there.
    doc = std::make_unique<CSollexVantaDoc>();
    ASSERT_EQ(doc->OnOpenDocument(folvo::test::fixture("app/two-pages.pdf").string()), 0);
  }
  void TearDown() override {
    doc->OnCloseDocument();
    AppScratchTest::TearDown();
  }
  // Prints pages `from` to `to` (from 1; 0: all) on `printer`, the
  // printable area `width` x `height`; the job's print file as it was.
  std::string Print(ViewPrinting* job, RecordingPrinter* printer, int width, int height,
                    std::function<void(CFolvoPrintDialog*)> choose) {
    prompt.printChoices.push_back(std::move(choose));
    CPrintInfo info;
    if (!job->OnPreparePrinting(&info)) return {};
    const std::string file = job->GetPrintFile();
    info.drawRect = {0, 0, width, height};
    job->OnBeginPrinting(printer, &info);
    for (int page = info.dialog->fromPage; page <= info.dialog->toPage; ++page) {
      info.currentPage = page;
      job->OnPrepareDC(printer, &info);
      if (!info.continuePrinting) break;
      job->OnPrint(printer, &info);
    }
    job->OnEndPrinting(printer, &info);
    return file;
  }

  folvo::test::ScriptedPrompt prompt;
  std::unique_ptr<CSollexVantaDoc> doc;
};

TEST_F(Printing, EachPageOfTheRangeIsAPictureFittedAndCentred) {
  ViewPrinting job(doc.get(), 0);
  RecordingPrinter printer(72, 72, dir);
  const std::string file = Print(&job, &printer, 400, 500, [](CFolvoPrintDialog* d) {
    d->allPages = false;
    d->fromPage = 1;
    d->toPage = 2;
  });
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(fs::path(file).filename().string().rfind("trv", 0), 0u) << file;
  EXPECT_FALSE(fs::exists(file)) << "the temporary picture goes with the job";
  ASSERT_EQ(printer.places.size(), 2u);
  // A letter page (612 x 792) on 400 x 500 pixels is limited by the height.
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(printer.places[i].width, 386);
    EXPECT_EQ(printer.places[i].height, 500);
    EXPECT_EQ(printer.places[i].left, 7);
    EXPECT_EQ(printer.sizes[i].width, printer.places[i].width);
    EXPECT_EQ(printer.sizes[i].height, printer.places[i].height);
    EXPECT_EQ(printer.statusWhileStretching[i], loadStringA(kStrProcessing));
  }
  EXPECT_EQ(getStatusText(), loadStringA(kStrIdle));
  // The dialog offered the document's pages, on its own template.
  ASSERT_EQ(prompt.printOffers.size(), 1u);
  EXPECT_EQ(prompt.printOffers[0].maxPage, 2);
  EXPECT_TRUE(prompt.printOffers[0].flags & PD_ENABLEPRINTTEMPLATE);
  EXPECT_FALSE(prompt.printOffers[0].flags & PD_NOPAGENUMS);
  EXPECT_TRUE(prompt.messages.empty());
}

// The picture of a page equals poppler's render of the page at that size.
TEST_F(Printing, ThePrintedPictureIsThePage) {
  if (!folvo::test::programAvailable("pdftoppm") || !folvo::test::programAvailable("convert"))
    GTEST_SKIP() << "pdftoppm or ImageMagick is not installed";
  ViewPrinting job(doc.get(), 1);
  RecordingPrinter printer(72, 72, dir);
  Print(&job, &printer, 400, 400, [](CFolvoPrintDialog* d) { d->currentPage = 1; });
  ASSERT_EQ(printer.places.size(), 1u) << "the current page only";
  const PrintPlacement place = printer.places[0];
  EXPECT_EQ(place.height, 400);
  EXPECT_EQ(place.width, 309);
  EXPECT_EQ(place.left, (400 - 309) / 2);
  const fs::path ours = dir / "ours.pgm", theirs = dir / "theirs";
  ASSERT_EQ(folvo::test::runCommand("convert " + folvo::test::shellQuote(printer.pictures[0].string()) +
                                    " -colorspace gray " + folvo::test::shellQuote(ours.string()))
                .status,
            0);
  const std::string pdf = folvo::test::shellQuote(folvo::test::fixture("app/two-pages.pdf").string());
  ASSERT_EQ(folvo::test::runCommand("pdftoppm -aaVector no -hide-annotations -cropbox -gray -f 2 -l 2 -singlefile "
                                    "-scale-to-x 309 -scale-to-y 400 " + pdf + " " +
                                    folvo::test::shellQuote(theirs.string()))
                .status,
            0);
  const folvo::test::Picture mine = folvo::test::popplerPicture(folvo::test::readPnm(ours), 309, 400);
  const folvo::test::Picture poppler = folvo::test::popplerPicture(folvo::test::readPnm(theirs.string() + ".pgm"), 309, 400);
  ASSERT_EQ(mine.width, 309);
  ASSERT_EQ(poppler.width, 309);
  EXPECT_EQ(folvo::test::compareInk(mine, poppler, folvo::test::kTextInkTolerance), "");
}

TEST_F(Printing, UnfittedPagesTakeThePrintersResolution) {
  ViewPrinting job(doc.get(), 0);
  RecordingPrinter printer(60, 30, dir);
  Print(&job, &printer, 100, 100, [](CFolvoPrintDialog* d) {
    d->fitToPage = 0;
    d->allPages = false;
    d->fromPage = d->toPage = 2;
  });
  ASSERT_EQ(printer.places.size(), 1u);
  // 60 / 72 of the width, 30 / 72 of the height, centred (past the edges).
  EXPECT_EQ(printer.places[0].width, 510);
  EXPECT_EQ(printer.places[0].height, 330);
  EXPECT_EQ(printer.places[0].left, (100 - 510) / 2);
  EXPECT_EQ(printer.sizes[0].width, 510);
  EXPECT_EQ(printer.sizes[0].height, 330);
}

TEST_F(Printing, AFailedPageIsToldAndEndsTheJob) {
  ViewPrinting job(doc.get(), 0);
  RecordingPrinter printer(72, 72, dir);
  printer.loads = false;
  const std::string file = Print(&job, &printer, 200, 200, [](CFolvoPrintDialog*) {});
  EXPECT_EQ(printer.places.size(), 1u) << "no page after the failed one";
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text, loadStringA(kStrPrintFailed));
  EXPECT_FALSE(fs::exists(file));
  job.SystemFailed("Error while printing: gone");
  EXPECT_EQ(prompt.messages.size(), 1u) << "the job's failure was told already";
}

// A job the printing system failed is told with its reason, or, when it
// gave none (nothing, or a heading ending on its colon), the likely ones.
TEST_F(Printing, AJobTheSystemFailedIsToldWithWhy) {
  const struct {
    const char* said;
    const char* told;
  } rows[] = {{"Error while printing: Permission denied", "Error while printing: Permission denied"},
              {"Error while printing: ", "a folder that cannot be written"},
              {"", "a folder that cannot be written"},
              {" \n", "a folder that cannot be written"}};
  for (const auto& row : rows) {
    prompt.messages.clear();
    ViewPrinting job(doc.get(), 0);
    job.SystemFailed(row.said);
    ASSERT_EQ(prompt.messages.size(), 1u) << row.said;
    const std::string& text = prompt.messages[0].text;
    EXPECT_EQ(text.rfind(std::string(loadStringA(kStrPrintFailed)) + "\n\n", 0), 0u) << text;
    EXPECT_NE(text.find(row.told), std::string::npos) << text;
  }
}

TEST_F(Printing, CancelledOrRefusedJobsLeaveNoFile) {
  ViewPrinting job(doc.get(), 0);
  CPrintInfo info;
  EXPECT_FALSE(job.OnPreparePrinting(&info));  // no answer: Cancel
  EXPECT_TRUE(job.GetPrintFile().empty());
  ASSERT_EQ(prompt.printOffers.size(), 1u);
  ViewPrinting none(nullptr, 0);
  EXPECT_FALSE(none.OnPreparePrinting(&info));
  if (!folvo::test::programAvailable("qpdf")) GTEST_SKIP() << "no qpdf";
  const fs::path locked = dir / "no-print.pdf";
  ASSERT_EQ(folvo::test::runCommand("qpdf --allow-weak-crypto --encrypt '' owner 128 --print=none -- " +
                                    folvo::test::shellQuote(folvo::test::fixture("app/two-pages.pdf").string()) + " " +
                                    folvo::test::shellQuote(locked.string()))
                .status,
            0);
  CSollexVantaDoc lockedDoc;
  ASSERT_EQ(lockedDoc.OnOpenDocument(locked.string()), 0);
  EXPECT_FALSE(documentAllowsPrinting(lockedDoc.GetFPDoc()));
  ViewPrinting refused(&lockedDoc, 0);
  EXPECT_FALSE(refused.OnPreparePrinting(&info));
  EXPECT_TRUE(refused.GetPrintFile().empty());
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text, loadStringA(kStrPrintProtected));
  EXPECT_EQ(prompt.printOffers.size(), 1u) << "refused before the dialog";
  lockedDoc.OnCloseDocument();
}

// The job is the pages chosen, numbered from 1: all pages, the current one,
// a range. Outside the job there is no page.
TEST(PrintJobPages, TheChosenPagesNumberedFromOne) {
  const struct {
    int from, to, count;
    std::vector<int> pages;  // the document's page of job pages 1, 2, ...
  } rows[] = {{1, 3, 3, {1, 2, 3}}, {2, 2, 1, {2}}, {4, 6, 3, {4, 5, 6}}, {3, 2, 0, {}}};
  for (const auto& row : rows) {
    CFolvoPrintDialog dialog(false);
    dialog.fromPage = row.from;
    dialog.toPage = row.to;
    EXPECT_EQ(printJobPageCount(dialog), row.count) << row.from << "-" << row.to;
    for (std::size_t i = 0; i < row.pages.size(); ++i)
      EXPECT_EQ(printJobDocumentPage(dialog, static_cast<int>(i) + 1), row.pages[i]);
    EXPECT_EQ(printJobDocumentPage(dialog, 0), 0);
    EXPECT_EQ(printJobDocumentPage(dialog, row.count + 1), 0);
  }
}

// The current page chosen: the job is that page alone, and a job the
// printing system ended without printing a page says so.
TEST_F(Printing, TheCurrentPageIsTheJobAndAJobWithoutPagesIsTold) {
  ViewPrinting job(doc.get(), 1);
  prompt.printChoices.push_back([](CFolvoPrintDialog* d) { d->currentPage = 1; });
  CPrintInfo info;
  ASSERT_TRUE(job.OnPreparePrinting(&info));
  EXPECT_EQ(printJobPageCount(*info.dialog), 1);
  EXPECT_EQ(printJobDocumentPage(*info.dialog, 1), 2);
  EXPECT_FALSE(job.OnJobDone(info, true));
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text.rfind(loadStringA(kStrPrintFailed), 0), 0u);
  EXPECT_NE(prompt.messages[0].text.find("No page of the 1 chosen was printed."), std::string::npos);
  EXPECT_FALSE(job.OnJobDone(info, false)) << "a job that failed was told already";
  EXPECT_EQ(prompt.messages.size(), 1u);
  RecordingPrinter printer(72, 72, dir);
  info.drawRect = {0, 0, 200, 200};
  info.currentPage = 2;
  job.OnPrint(&printer, &info);
  EXPECT_TRUE(job.OnJobDone(info, true));
  EXPECT_EQ(prompt.messages.size(), 1u);
  job.OnEndPrinting(&printer, &info);
}

TEST(PrintDialogTest, OneProgressRecordAndTheDialogsDefaults) {
  CFolvoPrintDialog dialog(false);
  EXPECT_EQ(dialog.currentPage, 0);
  EXPECT_EQ(dialog.fitToPage, 1);
  EXPECT_TRUE(dialog.flags & PD_NOSELECTION);
  EXPECT_TRUE(dialog.flags & PD_HIDEPRINTTOFILE);
  EXPECT_FALSE(dialog.flags & PD_PRINTSETUP);
  ProgBar* first = dialog.GetProgressBar();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(dialog.GetProgressBar(), first);
  EXPECT_TRUE(CFolvoPrintDialog(true).flags & PD_PRINTSETUP);
}

}  // namespace
