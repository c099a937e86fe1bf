// Image-box and table-box exports: the picture of a box matches poppler's
// render of the same area; the table under a table box is written alone in
// each table type (tab-separated text exactly, RTF as pandoc reads it, HTML
// through tidy), over the pages of the range and no further; the job's
// fields are as they were afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "doc/annotitems/annot_item.h"
#include "core/objects/document_raii.h"
#include "export/job/box_export.h"
#include "export/job/export_job.h"
#include "export/textstyle/encodings.h"
#include "export_job_fixture.h"
#include "support/file_io.h"
#include "support/growth.h"
#include "support/ink_compare.h"
#include "support/pnm.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

// Three rows of three cells on each page, and a line outside them.
const std::vector<std::vector<std::string>> kBoxTable = {
    {"Item", "Qty", "Price"}, {"Apples", "3", "1.20"}, {"Pears", "12", "9.50"}};

std::vector<TextAt> tablePage(const std::string& tail) {
  std::vector<TextAt> lines;
  for (std::size_t r = 0; r < kBoxTable.size(); ++r)
    for (std::size_t c = 0; c < kBoxTable[r].size(); ++c)
      lines.push_back({kBoxTable[r][c] + (r == 2 && c == 0 ? tail : ""), 72 + 130 * static_cast<float>(c),
                       700 - 14 * static_cast<float>(r)});
  lines.push_back({"Outside the table", 72, 600});
  return lines;
}

constexpr FPRect kTableBox = {715, 60, 660, 450};

std::size_t countOf(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
  return count;
}

struct AnnotListFree {
  void operator()(AnnotItem* list) const { trvAnnotFreeList(list); }
};

class BoxExportTest : public ExportJobTest {
 protected:
  // The user's table box over every page, as the box tool keeps it.
  ExportJob tableJob(const std::filesystem::path& pdf, int type) {
    const TRVRect rect = {kTableBox.top, kTableBox.bottom, kTableBox.left, kTableBox.right};
    items_.reset(trvAnnotCreate(kAnnotTableBox, "-1", &rect, 0, 0, nullptr));
    EXPECT_NE(items_, nullptr) << trvGetErrorMsg();
    ExportJob job = textJob(pdf);
    job.type = type;
    job.annotItems = items_.get();
    return job;
  }

  // The exports, the job's encodings table freed afterwards.
  static int imageBox(ExportJob* job, const FPRect* box, const std::filesystem::path& out) {
    const int rc = exportImageBoxFile(job, box, out.c_str());
    freeEncodings(job);
    return rc;
  }
  static int tableBox(ExportJob* job, const std::filesystem::path& out) {
    const int rc = exportTableBoxFile(job, &kTableBox, out.c_str());
    freeEncodings(job);
    return rc;
  }

  folvo::EngineScope engine_;  // the items' names need it
  std::unique_ptr<AnnotItem, AnnotListFree> items_;
};

TEST_F(BoxExportTest, AnImageBoxMatchesPopplersRenderOfTheArea) {
  const std::filesystem::path bench = benchDir();
  if (bench.empty()) GTEST_SKIP() << "no benchmark documents";
  if (!programAvailable("pdftoppm") || !programAvailable("convert")) GTEST_SKIP() << "pdftoppm or convert missing";
  ExportJob job = textJob(bench / "fancyhdr.pdf");
  job.firstPage = job.lastPage = 1;
  job.pictureKind = kPictureKindPng;
  const FPRect box = {500, 100, 300, 400};
  const std::filesystem::path out = scratch_ / "box.png";
  ASSERT_EQ(imageBox(&job, &box, out), 0) << trvGetErrorMsg();
  EXPECT_EQ(job.picturesOn, 0) << "the job's fields as they were";
  EXPECT_EQ(job.type, kExportPlainText);
  ASSERT_EQ(runCommand("convert " + shellQuote(out.string()) + " -colorspace Gray " +
                       shellQuote((scratch_ / "ours.pgm").string()))
                .status,
            0);
  const Picture ours = popplerPicture(readPnm(scratch_ / "ours.pgm"), 300, 200);
  // The box's top lies 841.89 - 500 points below the page's top.
  ASSERT_EQ(runCommand("pdftoppm -r 72 -aaVector no -hide-annotations -cropbox -gray -f 2 -l 2 -singlefile -x 100 -y 342 "
                       "-W 300 -H 200 " +
                       shellQuote((bench / "fancyhdr.pdf").string()) + " " + shellQuote((scratch_ / "theirs").string()))
                .status,
            0);
  const Picture theirs = popplerPicture(readPnm(scratch_ / "theirs.pgm"), 300, 200);
  ASSERT_EQ(ours.width, 300);
  ASSERT_EQ(ours.height, 200);
  EXPECT_EQ(compareInk(ours, theirs, {1, 1, 1, 5}), "");

  job.pictureKind = kPictureKindJpeg;
  const std::filesystem::path jpeg = scratch_ / "box.jpg";
  ASSERT_EQ(imageBox(&job, &box, jpeg), 0) << trvGetErrorMsg();
  const CommandResult decoded = runCommand("djpeg -pnm " + shellQuote(jpeg.string()) + " | head -c 16", 30);
  EXPECT_NE(decoded.output.find("300 200"), std::string::npos) << decoded.output;
}

TEST_F(BoxExportTest, ATableBoxWritesItsTableAlone) {
  const auto pdf = writePdf({tablePage(""), tablePage(" two"), tablePage(" three")});
  ExportJob job = tableJob(pdf, kExportPlainText);
  job.lastPage = 1;
  job.layout = 1;
  job.filePerPage = 1;
  const std::filesystem::path out = scratch_ / "table.txt";
  ASSERT_EQ(tableBox(&job, out), 0) << trvGetErrorMsg();
  const std::string rows = "Item\tQty\tPrice\t\r\nApples\t3\t1.20\t\r\n";
  EXPECT_EQ(readFile(out), rows + "Pears\t12\t9.50\t\r\n\r\n" + rows + "Pears two\t12\t9.50\t\r\n\r\n");
  EXPECT_EQ(job.layout, 1) << "the job's fields as they were";
  EXPECT_EQ(job.filePerPage, 1);
  EXPECT_EQ(job.type, kExportPlainText);
}

TEST_F(BoxExportTest, EachTableTypeReadsBack) {
  const auto pdf = writePdf({tablePage("")});
  if (programAvailable("pandoc")) {
    ExportJob rtf = tableJob(pdf, kExportRtf);
    const std::filesystem::path out = scratch_ / "table.rtf";
    ASSERT_EQ(tableBox(&rtf, out), 0) << trvGetErrorMsg();
    const std::string text = runCommand("pandoc -f rtf -t plain " + shellQuote(out.string()), 60).output;
    for (const auto& row : kBoxTable)
      for (const std::string& cell : row) EXPECT_NE(text.find(cell), std::string::npos) << cell << "\n" << text;
    EXPECT_EQ(text.find("Outside"), std::string::npos) << text;
  }
  if (!programAvailable("tidy")) return;
  for (int type : {kExportSimpleHtml, kExportHtml32, kExportHtml4, kExportHtml4Css}) {
    SCOPED_TRACE(type);
    ExportJob html = tableJob(pdf, type);
    const std::filesystem::path out = scratch_ / "table.html";
    ASSERT_EQ(tableBox(&html, out), 0) << trvGetErrorMsg();
    const CommandResult tidy = runCommand("tidy -q -e " + shellQuote(out.string()), 60);
    EXPECT_EQ(tidy.output.find("Error:"), std::string::npos) << tidy.output;
    const std::string text = readFile(out);
    for (const auto& row : kBoxTable)
      for (const std::string& cell : row) EXPECT_NE(text.find(cell), std::string::npos) << cell;
    EXPECT_EQ(text.find("Outside"), std::string::npos);
    // The grid of simple HTML opens its <PRE> once and closes it once.
    EXPECT_EQ(countOf(text, "<PRE>"), countOf(text, "</PRE>")) << text;
    EXPECT_LE(countOf(text, "<PRE>"), 1u) << text;
    std::filesystem::remove(out);
  }
}

// A table box costs about as much work and memory per cell at any size:
// every cell is a zone and a galley of its own, and a walk of every zone or
// galley for each one (finding a word's zone, ordering the page's galleys,
// filling the cells, following columns) made a box of 10,000 cells cost
// the square of its cells. Ten columns, n / 10 rows.
TEST_F(BoxExportTest, ATableBoxGrowsWithItsCells) {
  const TRVRect wholePage = {792, 0, 0, 612};
  std::unique_ptr<AnnotItem, AnnotListFree> box(trvAnnotCreate(kAnnotTableBox, "-1", &wholePage, 0, 0, nullptr));
  ASSERT_NE(box, nullptr) << trvGetErrorMsg();
  expectLinearGrowth(100, [&](int cells) {
    std::vector<TextAt> lines;
    for (int r = 0; r < cells / 10; ++r)
      for (int c = 0; c < 10; ++c)
        lines.push_back({std::to_string(r) + "." + std::to_string(c), 40 + 50 * static_cast<float>(c), 760 - 14 * static_cast<float>(r)});
    ExportJob job = textJob(writePdf({lines}, "grid.pdf"), "grid.txt");
    job.annotItems = box.get();
    ASSERT_EQ(runJob(&job), 0) << trvGetErrorMsg();
    const std::string text = readWhole(scratch_ / "grid.txt");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\t'), cells) << "a cell each, ended by a tab";
    std::filesystem::remove(scratch_ / "grid.txt");
  });
}

TEST(BoxFileName, NamesDocumentPageAndBox) {
  EXPECT_EQ(makeBoxFileName("/tmp/report.pdf", 0, 1), "report01-01");
  EXPECT_EQ(makeBoxFileName("report.pdf", 11, 12), "report12-12");
}

}  // namespace
}  // namespace folvo::test
