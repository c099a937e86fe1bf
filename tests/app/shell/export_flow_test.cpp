// Export As without a window: the questions it asks through the prompt, the
// job run under the progress dialog, what it writes, and the failures and
// stops that must leave nothing behind.
#include "shell/export_flow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <optional>

#include "app_test_helpers.h"
#include "core/base/error_status.h"
#include "doc/page/page.h"
#include "doc/page/page_display.h"
#include "edit/arrange/select_arrange.h"
#include "export/appcalls/app_calls.h"
#include "shell/app_context.h"
#include "shell/app_state.h"
#include "shell/export_progress.h"
#include "shell/export_runner.h"
#include "shell/sollex_doc.h"
#include "shell/spell_lookup.h"
#include "support/file_io.h"
#include "support/page_oracle.h"
#include "support/pdf_builder.h"
#include "support/shell.h"
#include "support/typewriter_paper.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

// Answers the Export As dialog and the save dialog from a script.
class ExportPrompt : public folvo::test::ScriptedPrompt {
 public:
  bool exportAs(int pageCount, const std::string& note, ExportAsChoice* choice) override {
    askedPageCount = pageCount;
    askedNote = note;
    if (!exportChoice) return false;
    *choice = *exportChoice;
    return true;
  }
  bool saveFile(SaveFileQuestion* question, std::string* path) override {
    saveQuestions.push_back(*question);
    if (savePath.empty()) return false;
    *path = savePath;
    return true;
  }
  std::optional<ExportAsChoice> exportChoice;
  std::string savePath;
  std::vector<SaveFileQuestion> saveQuestions;
  int askedPageCount = -1;
  std::string askedNote;
};

// A progress dialog whose first waiting message is a click on Stop.
class StoppedProgress : public ExportProgress {
 public:
  WaitingMessage TakeMessage() override { return {WaitingMessageKind::Other, false}; }
  void Dispatch(const WaitingMessage&) override { OnStop(); }
};

ExportProgress* gSeenDialog = nullptr;

int runStopped(AppContext* context, ExportDialogJob job) {
  StoppedProgress dialog;
  gSeenDialog = &dialog;
  return job(context, &dialog);
}

class ExportFlow : public folvo::test::AppScratchTest {
 protected:
  void SetUp() override {
    AppScratchTest::SetUp();
    setUpToolkitData("");
    installToolkitCalls();
    pdf = dir / "my report.pdf";
    writeDocument(pdf);
    // The document's engine starts with the parts the set-up adds.
    doc.emplace();
    ASSERT_EQ(doc->OnOpenDocument(pdf.string()), 0);
    setLastExportPath("");
  }
  void TearDown() override {
    trvSetAppCalls(nullptr);
    AppScratchTest::TearDown();
  }
  // Three pages, each with the words "page <n> words".
  static void writeDocument(const fs::path& path) {
    std::vector<std::string> pages;
    for (int i = 0; i < 3; ++i) pages.push_back("BT /F1 12 Tf 72 700 Td (page " + std::to_string(i + 1) + " words) Tj ET\n");
    folvo::test::writeHelveticaPages(path.string(), pages);
  }
  std::vector<std::string> writtenFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
      if (entry.path().extension() != ".pdf") names.push_back(entry.path().lexically_relative(dir).string());
    return names;
  }

  fs::path pdf;
  ExportPrompt prompt;
  std::optional<CSollexVantaDoc> doc;
  AppContext context;
};

// The program's word list (Folvo.dat among its data files) is the
// toolkit's from the first document on: the export of a window keeps the
// hyphen of a word the list holds in two and joins a word it holds whole,
// as fvprobe's export does.
class ExportFlowWordList : public ExportFlow {
 protected:
  void SetUp() override {
    words = folvo::test::assembledDataFile("Folvo.dat");
    if (words.empty()) GTEST_SKIP() << "the word list is not assembled";
    getAppContext()->dataFilePath = words.string();
    ExportFlow::SetUp();
  }
  void TearDown() override {
    if (words.empty()) return;
    doc.reset();
    getAppContext()->dataFilePath.clear();
    ExportFlow::TearDown();
  }
  fs::path words;
};

TEST_F(ExportFlowWordList, LineEndHyphensFollowTheWordList) {
  const fs::path hyphens = dir / "hyphens.pdf";
  folvo::test::writeHelveticaPages(hyphens.string(), {"BT /F1 10 Tf 72 700 Td (Some text after a well-) Tj ET\n"
                                                      "BT /F1 10 Tf 72 688 Td (known hyphen and an exam-) Tj ET\n"
                                                      "BT /F1 10 Tf 72 676 Td (ple to join.) Tj ET\n"});
  doc.emplace();
  ASSERT_EQ(doc->OnOpenDocument(hyphens.string()), 0);
  prompt.exportChoice = ExportAsChoice{0, kExportAllPages, 0, 0};
  prompt.savePath = (dir / "out.txt").string();
  EXPECT_EQ(exportWithDialog(&context), 0);
  const std::string text = folvo::test::readFile(dir / "out.txt");
  EXPECT_NE(text.find("Some text after a well-known hyphen and an example to join."), std::string::npos) << text;
}

TEST_F(ExportFlow, PlainTextOfAPageSpanGoesToTheChosenFile) {
  prompt.exportChoice = ExportAsChoice{0, kExportPageSpan, 2, 3};
  prompt.savePath = (dir / "out.txt").string();
  EXPECT_EQ(exportWithDialog(&context), 0);
  EXPECT_EQ(prompt.askedPageCount, 3);
  EXPECT_EQ(prompt.askedNote, "Test");
  ASSERT_EQ(prompt.saveQuestions.size(), 1u);
  const SaveFileQuestion& asked = prompt.saveQuestions[0];
  EXPECT_EQ(asked.title, "Save Content As");
  EXPECT_EQ(asked.filter, "TXT Document (*.txt)|*.txt||");
  EXPECT_EQ(asked.defaultExtension, "*.txt");
  EXPECT_EQ(asked.defaultName, "my report.txt");
  EXPECT_EQ(asked.folder, "");
  EXPECT_TRUE(prompt.messages.empty()) << prompt.messages[0].text;
  const std::string text = folvo::test::readFile(dir / "out.txt");
  EXPECT_EQ(text.find("page 1"), std::string::npos) << "[" << text << "]";
  EXPECT_NE(text.find("page 2 words"), std::string::npos) << text;
  EXPECT_NE(text.find("page 3 words"), std::string::npos) << text;
  EXPECT_EQ(getLastExportPath(), dir.string());
  EXPECT_STREQ(context.exportSettings.extension, ".txt");
  EXPECT_EQ(context.exportSettings.job.encodings, nullptr);
  // The next save dialog starts where this one ended.
  exportWithDialog(&context);
  ASSERT_EQ(prompt.saveQuestions.size(), 2u);
  EXPECT_EQ(prompt.saveQuestions[1].folder, dir.string());
}

TEST_F(ExportFlow, CancelledQuestionsExportNothing) {
  EXPECT_EQ(exportWithDialog(&context), kErrUserCancel);
  EXPECT_TRUE(prompt.saveQuestions.empty());
  prompt.exportChoice = ExportAsChoice{0, kExportAllPages, 0, 0};
  EXPECT_EQ(exportWithDialog(&context), kErrUserCancel);
  EXPECT_EQ(prompt.saveQuestions.size(), 1u);
  prompt.exportChoice = ExportAsChoice{7, kExportAllPages, 0, 0};
  EXPECT_EQ(exportWithDialog(&context), kErrUserCancel);
  ASSERT_EQ(prompt.questions.size(), 1u);
  EXPECT_EQ(prompt.questions[0], "Select folder into which content will be extracted.");
  EXPECT_TRUE(prompt.messages.empty());
  EXPECT_TRUE(writtenFiles().empty());
}

// Formats whose writers are not part of the program fail with the driver's
// error, shown to the user, and write nothing.
TEST_F(ExportFlow, FormatsWithoutWritersAreRefusedWithTheirError) {
  for (int format = 1; format < kExportFormatCount; ++format) {
    if (exportFormatWrites(format)) continue;
    prompt.exportChoice = ExportAsChoice{format, kExportAllPages, 0, 0};
    prompt.savePath = (dir / "out.html").string();
    prompt.texts.push_back((dir / "folder").string());
    fs::create_directories(dir / "folder");
    prompt.messages.clear();
    EXPECT_EQ(exportWithDialog(&context), kErrNotAvailable) << kExportPresets[format].name;
    ASSERT_EQ(prompt.messages.size(), 1u) << kExportPresets[format].name;
    EXPECT_EQ(prompt.messages[0].text.rfind("Folvo Error Processing Document: 26, ", 0), 0u)
        << prompt.messages[0].text;
    EXPECT_EQ(prompt.messages[0].caption, "Folvo");
    EXPECT_EQ(prompt.messages[0].icon, PromptIcon::Stop);
    EXPECT_EQ(writtenFiles(), std::vector<std::string>{"folder"}) << kExportPresets[format].name;
    prompt.texts.clear();
  }
}

// What the dialog offers is what Export As writes: each format run through
// the whole command writes its output exactly when the dialog lists it.
TEST_F(ExportFlow, TheDialogOffersTheFormatsThatWrite) {
  const std::vector<int> offered = exportAsFormatList().formats;
  for (int format = 0; format < kExportFormatCount; ++format) {
    const fs::path out = dir / ("out" + std::to_string(format));
    fs::create_directories(out);
    prompt.exportChoice = ExportAsChoice{format, kExportAllPages, 0, 0};
    prompt.savePath = (out / "doc.txt").string();
    prompt.texts.push_back(out.string());
    prompt.messages.clear();
    exportWithDialog(&context);
    const bool wrote = prompt.messages.empty() && !fs::is_empty(out);
    EXPECT_EQ(wrote, std::find(offered.begin(), offered.end(), format) != offered.end()) << kExportPresets[format].name;
    prompt.texts.clear();
  }
}

// A folder that holds the user's files is exported into without a
// question while no name clashes; an export that would replace files asks
// once, naming them: no leaves them as they are, yes replaces them.
TEST_F(ExportFlow, FilesOfTheFolderAreReplacedOnlyAfterAYes) {
  const fs::path out = dir / "site";
  fs::create_directories(out);
  folvo::test::writeFile(out / "notes.txt", "the user's notes");
  prompt.exportChoice = ExportAsChoice{4, kExportCurrentPage, 0, 0};
  prompt.texts.push_back(out.string());
  EXPECT_EQ(exportWithDialog(&context), 0);
  EXPECT_TRUE(prompt.messages.empty()) << prompt.messages[0].text;
  ASSERT_TRUE(fs::exists(out / "my report01.html"));
  EXPECT_TRUE(fs::exists(out / "my report01-00.png")) << "the page's picture";
  folvo::test::writeFile(out / "my report01.html", "the user's page");
  prompt.texts.push_back(out.string());
  prompt.answers.push_back(PromptAnswer::No);
  EXPECT_EQ(exportWithDialog(&context), kErrUserCancel);
  ASSERT_EQ(prompt.messages.size(), 1u) << "the user's No is no failure to tell";
  EXPECT_EQ(prompt.messages[0].buttons, PromptButtons::YesNo);
  for (const char* name : {"my report01.html", "my report01-00.png"})
    EXPECT_NE(prompt.messages[0].text.find(name), std::string::npos) << prompt.messages[0].text;
  EXPECT_EQ(prompt.messages[0].text.find("notes.txt"), std::string::npos);
  EXPECT_EQ(folvo::test::readFile(out / "my report01.html"), "the user's page");
  prompt.messages.clear();
  prompt.texts.push_back(out.string());
  prompt.answers.push_back(PromptAnswer::Yes);
  EXPECT_EQ(exportWithDialog(&context), 0);
  ASSERT_EQ(prompt.messages.size(), 1u) << "one question";
  EXPECT_NE(folvo::test::readFile(out / "my report01.html").find("page 1 words"), std::string::npos);
  EXPECT_EQ(folvo::test::readFile(out / "notes.txt"), "the user's notes");
}

// Every format the dialog offers, run through Export As while the first page
// of a two-column paper is held open with an edit on it (a rectangle above
// the title, as the user draws one): the document saved afterwards reads,
// page by page, as its source, the e-mail lines set from several fonts
// among it.
TEST_F(ExportFlow, AnExportLeavesTheOpenDocumentAsItWas) {
  if (!folvo::test::pageOraclesAvailable()) GTEST_SKIP() << "needs poppler";
  const fs::path paper = folvo::test::writeTypewriterPaper(dir / "paper.pdf");
  const auto sourceText = folvo::test::pageTexts(paper);
  ASSERT_TRUE(sourceText);
  ASSERT_EQ(doc->OnOpenDocument(paper.string()), 0);
  int round = 0;
  for (const int format : exportAsFormatList().formats) {
    SCOPED_TRACE(kExportPresets[format].name);
    FPPage* page = fpDocGetPage(doc->GetFPDoc(), 0);
    ASSERT_TRUE(page && fpPageGetVisList(page, nullptr));
    const FPRect rect = {760, 150, 745, 460};
    const ShapeTool tool = {1, {}, {}};
    ASSERT_NE(fpSelectAddRect(page, &rect, &tool, "add rectangle"), nullptr) << trvGetErrorMsg();
    const fs::path out = dir / ("export" + std::to_string(++round));
    fs::create_directories(out);
    prompt.exportChoice = ExportAsChoice{format, kExportAllPages, 0, 0};
    prompt.savePath = (out / "paper.out").string();
    prompt.texts.push_back(out.string());
    prompt.messages.clear();
    EXPECT_EQ(exportWithDialog(&context), 0);
    EXPECT_TRUE(prompt.messages.empty()) << prompt.messages[0].text;
    prompt.texts.clear();
    fpPageRelease(page);
    const fs::path saved = dir / ("saved" + std::to_string(round) + ".pdf");
    ASSERT_TRUE(doc->OnSaveDocument(saved.string()));
    const auto savedText = folvo::test::pageTexts(saved);
    ASSERT_TRUE(savedText);
    EXPECT_EQ(*savedText, *sourceText);
  }
  EXPECT_GE(round, 4);
}

TEST_F(ExportFlow, StopEndsTheJobWithoutOutput) {
  prompt.progressWindow = runStopped;
  prompt.exportChoice = ExportAsChoice{0, kExportAllPages, 0, 0};
  prompt.savePath = (dir / "out.txt").string();
  EXPECT_EQ(exportWithDialog(&context), kErrUserCancel);
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text.rfind("Folvo Error Processing Document: 31, ", 0), 0u) << prompt.messages[0].text;
  EXPECT_TRUE(writtenFiles().empty());
  EXPECT_NE(gSeenDialog, nullptr);
  EXPECT_EQ(currentExportProgress(), nullptr);
}

// The job's progress goes to the dialog the prompt's progress window made.
class RecordingProgress : public ExportProgress {
 public:
  std::vector<std::string> lines;

 protected:
  void ShowText(int, const std::string& text) override { lines.push_back(text); }
};

TEST_F(ExportFlow, TheJobReportsToTheHostsDialog) {
  prompt.progressWindow = [](AppContext* c, ExportDialogJob job) {
    RecordingProgress dialog;
    const int rc = job(c, &dialog);
    return dialog.lines.empty() ? -1 : rc;
  };
  prompt.exportChoice = ExportAsChoice{0, kExportCurrentPage, 0, 0};
  prompt.savePath = (dir / "one.txt").string();
  exportWithDialog(&context);
  EXPECT_TRUE(prompt.messages.empty()) << prompt.messages[0].text;
  const std::string text = folvo::test::readFile(dir / "one.txt");
  EXPECT_NE(text.find("page 1 words"), std::string::npos) << text;
  EXPECT_EQ(text.find("page 2"), std::string::npos) << text;
}

// A floating-point exception raised by the job does not end it, even when
// its trap was on before; the trap is on again afterwards.
TEST_F(ExportFlow, FloatingPointExceptionsDoNotEndTheJob) {
  prompt.progressWindow = [](AppContext*, ExportDialogJob) {
    std::feraiseexcept(FE_DIVBYZERO);
    return 7;
  };
  feenableexcept(FE_DIVBYZERO);
  const int rc = runExportJob(&context);
  const int traps = fegetexcept();
  fedisableexcept(FE_DIVBYZERO);
  EXPECT_EQ(rc, 7);
  EXPECT_TRUE(traps & FE_DIVBYZERO);
}

TEST_F(ExportFlow, ADocumentThatForbidsExtractionIsRefusedFirst) {
  if (!folvo::test::programAvailable("qpdf")) GTEST_SKIP() << "qpdf missing";
  const fs::path locked = dir / "locked.pdf";
  const auto made = folvo::test::runCommand("qpdf --allow-weak-crypto --encrypt '' owner 128 --extract=n --use-aes=n -- " +
                                            folvo::test::shellQuote(pdf.string()) + " " +
                                            folvo::test::shellQuote(locked.string()));
  ASSERT_EQ(made.status, 0);
  ASSERT_EQ(doc->OnOpenDocument(locked.string()), 0);
  prompt.exportChoice = ExportAsChoice{0, kExportAllPages, 0, 0};
  prompt.savePath = (dir / "out.txt").string();
  EXPECT_EQ(startExportAs(&context), kErrPermissionDenied);
  EXPECT_EQ(prompt.askedPageCount, -1);
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text.rfind("This document is copy-protected.", 0), 0u);
  EXPECT_TRUE(writtenFiles().empty());
  // The open document allows it: Export As goes on to its dialog.
  ASSERT_EQ(doc->OnOpenDocument(pdf.string()), 0);
  EXPECT_EQ(startExportAs(&context), 0);
  EXPECT_EQ(prompt.askedPageCount, 3);
  EXPECT_TRUE(fs::exists(dir / "out.txt"));
}

// One page of two columns and one article thread that reads the right
// column before the left one.
fs::path writeThreadDocument(const fs::path& path) {
  folvo::test::PdfBuilder builder;
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R /Threads [20 0 R] >>")
      .object(2, "<< /Type /Pages /Kids [10 0 R] /Count 1 /MediaBox [0 0 612 792] >>")
      .object(3, "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
                 "/Encoding /WinAnsiEncoding >> >> >>")
      .object(10, "<< /Type /Page /Parent 2 0 R /Resources 3 0 R /Contents 11 0 R /B [21 0 R 22 0 R] >>")
      .stream(11, "<< >>",
              "BT /F1 10 Tf 72 700 Td (Leftcolumn alphaword starts here) Tj ET\n"
              "BT /F1 10 Tf 350 700 Td (Rightcolumn bravoword comes first) Tj ET\n")
      .object(20, "<< /F 21 0 R /I << /Title (The story) >> >>")
      .object(21, "<< /T 20 0 R /N 22 0 R /V 22 0 R /P 10 0 R /R [340 660 600 720] >>")
      .object(22, "<< /T 20 0 R /N 21 0 R /V 21 0 R /P 10 0 R /R [60 660 320 720] >>")
      .trailer("/Root 1 0 R");
  return builder.write(path);
}

// Export Articles asks what Export As asks and writes the article threads
// in their beads' order; a document without threads says so and leaves
// nothing behind.
TEST_F(ExportFlow, ArticlesFollowTheirBeads) {
  ASSERT_EQ(doc->OnOpenDocument(writeThreadDocument(dir / "threads.pdf").string()), 0);
  prompt.exportChoice = ExportAsChoice{0, kExportAllPages, 0, 0};
  prompt.savePath = (dir / "story.txt").string();
  ASSERT_EQ(startExportArticles(&context), 0) << (prompt.messages.empty() ? "" : prompt.messages[0].text);
  EXPECT_EQ(prompt.askedPageCount, 1);
  const std::string text = folvo::test::readFile(dir / "story.txt");
  const std::size_t right = text.find("bravoword"), left = text.find("alphaword");
  ASSERT_NE(right, std::string::npos) << text;
  ASSERT_NE(left, std::string::npos) << text;
  EXPECT_LT(right, left) << "the thread's order, not the page's:\n" << text;
  ASSERT_EQ(doc->OnOpenDocument(pdf.string()), 0);
  prompt.savePath = (dir / "none.txt").string();
  EXPECT_NE(startExportArticles(&context), 0);
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_NE(prompt.messages[0].text.find("no article threads"), std::string::npos) << prompt.messages[0].text;
  EXPECT_FALSE(fs::exists(dir / "none.txt"));
}

// Export Articles with the format whose output is a folder (the one the
// dialog offers first) writes a file per article into the folder, as
// Export As writes its pages there; the folder itself is never a file to
// replace. Again, the files written are asked about: No is no failure.
TEST_F(ExportFlow, ArticlesIntoAFolderAreFilesOfTheFolder) {
  ASSERT_EQ(doc->OnOpenDocument(writeThreadDocument(dir / "threads.pdf").string()), 0);
  const fs::path out = dir / "articles";
  fs::create_directories(out);
  prompt.exportChoice = ExportAsChoice{4, kExportAllPages, 0, 0};
  prompt.texts.push_back(out.string());
  ASSERT_EQ(startExportArticles(&context), 0) << (prompt.messages.empty() ? "" : prompt.messages[0].text);
  EXPECT_TRUE(prompt.messages.empty()) << prompt.messages[0].text;
  const std::string text = folvo::test::readFile(out / "threads_T01.html");
  EXPECT_NE(text.find("bravoword"), std::string::npos) << text;
  prompt.texts.push_back(out.string());
  prompt.answers.push_back(PromptAnswer::No);
  EXPECT_EQ(startExportArticles(&context), kErrUserCancel);
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_NE(prompt.messages[0].text.find("threads_T01.html"), std::string::npos) << prompt.messages[0].text;
  EXPECT_EQ(prompt.messages[0].text.find(out.string() + "\n"), std::string::npos) << "the folder is not asked about";
  EXPECT_EQ(folvo::test::readFile(out / "threads_T01.html"), text);
}

TEST_F(ExportFlow, ANameTooLongForTheSettingIsReported) {
  prompt.exportChoice = ExportAsChoice{0, kExportAllPages, 0, 0};
  prompt.savePath = (dir / std::string(300, 'x')).string();
  exportWithDialog(&context);
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_NE(prompt.messages[0].text.find("too long"), std::string::npos) << prompt.messages[0].text;
  EXPECT_TRUE(writtenFiles().empty());
}

}  // namespace
