// The image-box and table-box exports without a window: the file and
// format asked through the prompt under the default name, the box written
// alone, failures shown, cancels quiet, the settings as they were.
#include "shell/box_exports.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <memory>
#include <optional>

#include "app_test_helpers.h"
#include "core/base/error_status.h"
#include "core/geometry/geometry_types.h"
#include "export/appcalls/app_calls.h"
#include "shell/app_context.h"
#include "shell/app_state.h"
#include "shell/command_line.h"
#include "shell/export_progress.h"
#include "shell/export_runner.h"
#include "shell/export_settings.h"
#include "shell/hidden_job.h"
#include "shell/sollex_doc.h"
#include "support/file_io.h"
#include "support/pdf_builder.h"
#include "support/shell.h"

namespace {

namespace fs = std::filesystem;

// Answers the save dialogs from a script: the path and the filter entry.
class BoxPrompt : public folvo::test::ScriptedPrompt {
 public:
  bool saveFile(SaveFileQuestion* question, std::string* path) override {
    questions.push_back(*question);
    if (savePath.empty()) return false;
    *path = savePath;
    if (entry) question->filterEntry = entry;
    return true;
  }
  std::string savePath;
  int entry = 0;
  std::vector<SaveFileQuestion> questions;
};

constexpr FPRect kBox = {715, 60, 660, 450};

class BoxExports : public folvo::test::AppScratchTest {
 protected:
  void SetUp() override {
    AppScratchTest::SetUp();
    setUpToolkitData("");
    installToolkitCalls();
    pdf = dir / "sales.pdf";
    writeDocument(pdf);
    doc.emplace();
    ASSERT_EQ(doc->OnOpenDocument(pdf.string()), 0);
    setLastExportPath("");
  }
  void TearDown() override {
    doc.reset();
    trvSetAppCalls(nullptr);
    AppScratchTest::TearDown();
  }
  // Three pages, each a table of three rows ("Item Qty", "Apples <n>",
  // "Pears <n>") and a line below it.
  static void writeDocument(const fs::path& path) {
    std::vector<std::string> pages;
    for (int i = 0; i < 3; ++i) {
      const std::string n = std::to_string(i + 1);
      std::string content;
      const char* cells[3][2] = {{"Item", "Qty"}, {"Apples", ""}, {"Pears", ""}};
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
          content += "BT /F1 10 Tf 1 0 0 1 " + std::to_string(72 + 130 * c) + " " + std::to_string(700 - 14 * r) +
                     " Tm (" + (c == 1 && r > 0 ? n + std::to_string(r) : std::string(cells[r][c])) + ") Tj ET\n";
      content += "BT /F1 10 Tf 72 600 Td (Outside the table) Tj ET\n";
      pages.push_back(content);
    }
    folvo::test::writeHelveticaPages(path.string(), pages);
  }

  fs::path pdf;
  BoxPrompt prompt;
  std::optional<CSollexVantaDoc> doc;
  AppContext context;
};

TEST_F(BoxExports, ATableBoxWritesTheTablesOfItsPagesInTheChosenFormat) {
  prompt.savePath = (dir / "table.txt").string();
  context.exportSettings.job.type = kExportHtml4;
  EXPECT_EQ(exportTableBox(&context, &kBox, 3, 2), 0) << trvGetErrorMsg();
  ASSERT_EQ(prompt.questions.size(), 1u);
  EXPECT_EQ(prompt.questions[0].title, "Copy table to file");
  EXPECT_EQ(prompt.questions[0].defaultName, "sales01-03.html") << "the extension of the entry shown";
  EXPECT_EQ(prompt.questions[0].filterEntry, 4) << "HTML 4 offered first";
  EXPECT_TRUE(prompt.messages.empty());
  const std::string html = folvo::test::readFile(dir / "table.txt");
  for (const char* cell : {"Apples", "11", "21", "22"}) EXPECT_NE(html.find(cell), std::string::npos) << cell;
  EXPECT_EQ(html.find("31"), std::string::npos) << "two pages only";
  EXPECT_EQ(html.find("Outside"), std::string::npos);
  EXPECT_EQ(context.exportSettings.job.type, kExportHtml4) << "the settings as they were";

  // Tabbed text, to the last page of the document.
  prompt.entry = 1;
  EXPECT_EQ(exportTableBox(&context, &kBox, 3, INT_MAX), 0) << trvGetErrorMsg();
  const std::string text = folvo::test::readFile(dir / "table.txt");
  EXPECT_EQ(text.substr(0, 32), "Item\tQty\t\r\nApples\t11\t\r\nPears\t12\t");
  EXPECT_NE(text.find("Pears\t32\t"), std::string::npos) << text;
}

TEST_F(BoxExports, AnImageBoxWritesThePictureOfTheArea) {
  if (!folvo::test::programAvailable("pngcheck")) GTEST_SKIP() << "pngcheck missing";
  prompt.savePath = (dir / "box.png").string();
  prompt.entry = 5;
  context.exportSettings.job.pictureKind = kPictureKindJpeg;
  EXPECT_EQ(exportImageBox(&context, &kBox, 2), 0) << trvGetErrorMsg();
  ASSERT_EQ(prompt.questions.size(), 1u);
  EXPECT_EQ(prompt.questions[0].title, "Copy image to file");
  EXPECT_EQ(prompt.questions[0].defaultName, "sales01-02.jpg");
  const folvo::test::CommandResult check = folvo::test::runCommand("pngcheck " + folvo::test::shellQuote((dir / "box.png").string()), 30);
  EXPECT_NE(check.output.find("(390x55,"), std::string::npos) << check.output;
  EXPECT_EQ(context.exportSettings.job.pictureKind, kPictureKindJpeg) << "the settings as they were";
}

// The hidden image and table jobs of the command line export the box it
// gives (16.16 fixed point, "/top=46858240" is 715) on the current page,
// the link id in the file's name, the table over /nofPages= pages.
TEST_F(BoxExports, HiddenJobsExportTheCommandLinesBox) {
  AppCommandLineInfo info;
  for (const char* option : {"top=46858240", "left=3932160", "bottom=43253760", "right=29491200", "linkid=4",
                             "nofPages=2"})
    info.ParseParam(option, true, false);
  const HiddenJobBox box = hiddenJobBox(info);
  EXPECT_EQ(box.rect.top, kBox.top);
  EXPECT_EQ(box.rect.left, kBox.left);
  EXPECT_EQ(box.rect.bottom, kBox.bottom);
  EXPECT_EQ(box.rect.right, kBox.right);
  prompt.savePath = (dir / "table.txt").string();
  prompt.entry = 1;
  EXPECT_EQ(runHiddenJob(AppAction::Table, &context, box), 0) << trvGetErrorMsg();
  ASSERT_EQ(prompt.questions.size(), 1u);
  EXPECT_EQ(prompt.questions[0].defaultName, "sales01-04.dif");
  const std::string text = folvo::test::readFile(dir / "table.txt");
  EXPECT_NE(text.find("Pears\t22\t"), std::string::npos) << text;
  EXPECT_EQ(text.find("Pears\t32\t"), std::string::npos) << "two pages";
  prompt.savePath = (dir / "box.png").string();
  prompt.entry = 5;
  EXPECT_EQ(runHiddenJob(AppAction::Image, &context, box), 0) << trvGetErrorMsg();
  EXPECT_TRUE(fs::exists(dir / "box.png"));
  EXPECT_TRUE(prompt.messages.empty());
  EXPECT_EQ(hiddenJobBox(AppCommandLineInfo{}).pageCount, 1) << "no count: one page";
}

// A progress dialog that is gone once its job has ended, as the window's is.
int runInPassingDialog(AppContext* context, ExportDialogJob job) {
  auto dialog = std::make_unique<ExportProgress>();
  return job(context, dialog.get());
}

// The job record outlives the dialog that ran Export As: the box exports
// after it report to no dialog (the sanitizer sees a report to a dialog
// that is gone) and the record keeps no callback of it.
TEST_F(BoxExports, BoxExportsAfterADialogJobReportToNoDialog) {
  prompt.progressWindow = runInPassingDialog;
  setExportPreset(&context, 0);
  ASSERT_TRUE(takeExportFile(&context.exportSettings, (dir / "sales.txt").string()));
  ASSERT_EQ(runExportJob(&context), 0) << trvGetErrorMsg();
  const ExportJob& job = context.exportSettings.job;
  EXPECT_EQ(job.progressData, nullptr);
  EXPECT_EQ(job.progressMessage, nullptr);
  EXPECT_EQ(job.progressPercent, nullptr);
  EXPECT_EQ(job.progressCancel, nullptr);
  EXPECT_EQ(currentExportProgress(), nullptr);
  prompt.savePath = (dir / "table.html").string();
  EXPECT_EQ(exportTableBox(&context, &kBox, 1, 1), 0) << trvGetErrorMsg();
  prompt.savePath = (dir / "box.png").string();
  prompt.entry = 5;
  EXPECT_EQ(exportImageBox(&context, &kBox, 1), 0) << trvGetErrorMsg();
  EXPECT_TRUE(prompt.messages.empty()) << prompt.messages[0].text;
  EXPECT_TRUE(fs::exists(dir / "table.html"));
  EXPECT_TRUE(fs::exists(dir / "box.png"));
}

TEST_F(BoxExports, CancelsAreQuietAndFailuresShown) {
  EXPECT_EQ(exportTableBox(&context, &kBox, 1, 1), 0);
  EXPECT_EQ(exportImageBox(&context, &kBox, 1), kErrUserCancel);
  EXPECT_TRUE(prompt.messages.empty());
  // A folder that cannot be made: a file of its name stands there.
  std::ofstream(dir / "plain") << "the user's file";
  prompt.savePath = (dir / "plain" / "table.txt").string();
  EXPECT_EQ(exportTableBox(&context, &kBox, 1, 1), kErrCreateFailed);
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text, "Could not write table to file " + prompt.savePath);
  prompt.savePath = (dir / "plain" / "box.png").string();
  EXPECT_NE(exportImageBox(&context, &kBox, 1), 0);
  ASSERT_EQ(prompt.messages.size(), 2u);
  EXPECT_EQ(prompt.messages[1].text.rfind("Image extraction failed: ", 0), 0u) << prompt.messages[1].text;
  EXPECT_TRUE(fs::is_regular_file(dir / "plain"));
}

}  // namespace
