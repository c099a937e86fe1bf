// The name a save writes for the name typed, and the question before a
// file of that name is replaced: asked about the name written, not the
// one typed.
#include "shell/save_target.h"

#include <gtest/gtest.h>

#include "app_test_helpers.h"
#include "support/file_io.h"

namespace {

namespace fs = std::filesystem;

TEST(SavedFileName, AddsTheExtensionUnlessTheNameEndsInIt) {
  struct Row {
    const char* typed;
    const char* extension;
    const char* written;
  };
  const Row rows[] = {
      {"report", ".pdf", "report.pdf"},       {"Report.PDF", ".pdf", "Report.PDF"},
      {"a.pdf.bak", ".pdf", "a.pdf.bak.pdf"}, {".pdf", ".pdf", ".pdf"},
      {"table", ".html", "table.html"},       {"table.txt", ".html", "table.txt.html"},
      {"notes", "", "notes"},                 {"/tmp/x", ".pdf", "/tmp/x.pdf"},
  };
  for (const Row& row : rows) EXPECT_EQ(savedFileName(row.typed, row.extension), row.written) << row.typed;
  const std::string longName(400, 'x');
  EXPECT_EQ(savedFileName("/tmp/" + longName, ".pdf"), "/tmp/" + longName + ".pdf");
}

TEST(SavedFileName, ADefaultExtensionGoesOnlyToANameWithoutOne) {
  EXPECT_EQ(withDefaultExtension("/tmp/t", ".dif"), "/tmp/t.dif");
  EXPECT_EQ(withDefaultExtension("/tmp/t.txt", ".dif"), "/tmp/t.txt");
  EXPECT_EQ(withDefaultExtension("/tmp/a.b/t", ".rtf"), "/tmp/a.b/t.rtf");
}

class SaveTarget : public folvo::test::AppScratchTest {
 protected:
  void SetUp() override {
    AppScratchTest::SetUp();
    question.title = "Select filename to save extracted pages to";
  }
  SaveFileQuestion question;
  folvo::test::ScriptedPrompt prompt;
};

// "report" typed where report.pdf is: the question names report.pdf; No
// keeps it, Yes gives the name to write. A name that is free asks nothing.
TEST_F(SaveTarget, TheFileWrittenIsTheOneAskedAbout) {
  folvo::test::writeFile(dir / "report.pdf", "the user's report");
  std::string path;
  prompt.texts = {(dir / "report").string(), (dir / "report").string(), (dir / "other").string()};
  prompt.answers = {PromptAnswer::No, PromptAnswer::Yes};
  EXPECT_FALSE(askSaveTarget(&question, ".pdf", &path));
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text, (dir / "report.pdf").string() + " already exists.\nDo you want to replace it?");
  EXPECT_EQ(prompt.messages[0].caption, "Confirm Save As");
  EXPECT_EQ(prompt.messages[0].buttons, PromptButtons::YesNo);
  EXPECT_TRUE(path.empty());
  EXPECT_TRUE(askSaveTarget(&question, ".pdf", &path));
  EXPECT_EQ(path, (dir / "report.pdf").string());
  EXPECT_TRUE(askSaveTarget(&question, ".pdf", &path));
  EXPECT_EQ(path, (dir / "other.pdf").string());
  EXPECT_EQ(prompt.messages.size(), 2u) << "other.pdf is not there: no question";
  EXPECT_EQ(folvo::test::readFile(dir / "report.pdf"), "the user's report");
}

// The extension may follow the entry the user chose in the dialog; the
// dialog cancelled asks nothing.
TEST_F(SaveTarget, TheExtensionFollowsTheEntryChosen) {
  folvo::test::writeFile(dir / "t.rtf", "kept");
  const WrittenName byEntry = [](const SaveFileQuestion& answered, const std::string& typed) {
    return typed + (answered.filterEntry == 2 ? ".rtf" : ".dif");
  };
  std::string path;
  question.filterEntry = 1;
  prompt.texts = {(dir / "t").string()};
  EXPECT_TRUE(askSaveTarget(&question, byEntry, &path));
  EXPECT_EQ(path, (dir / "t.dif").string());
  EXPECT_TRUE(prompt.messages.empty());
  question.filterEntry = 2;
  prompt.texts = {(dir / "t").string()};
  prompt.answers = {PromptAnswer::No};
  EXPECT_FALSE(askSaveTarget(&question, byEntry, &path));
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_NE(prompt.messages[0].text.find("t.rtf"), std::string::npos);
  EXPECT_FALSE(askSaveTarget(&question, byEntry, &path)) << "cancelled";
  EXPECT_EQ(prompt.messages.size(), 1u);
}

}  // namespace
