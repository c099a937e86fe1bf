// A start without a main window: the job runs, its messages go to the
// standard error when it has no document (no window waits for a click
// nobody makes), and its status is the program's.
#include "shell/hidden_job.h"

#include <gtest/gtest.h>

#include <string>

#include "app_test_helpers.h"
#include "shell/app_context.h"
#include "shell/product_version.h"

namespace {

// The About box shows a window; so do the questions of a job on the
// document named with it, and only then.
TEST(HiddenJob, WindowsForTheAboutBoxAndTheJobsOfADocument) {
  const struct {
    AppAction action;
    bool takesDocument;
  } rows[] = {{AppAction::About, false}, {AppAction::Export, true}, {AppAction::Threads, true},
              {AppAction::Image, true},  {AppAction::Table, true},  {AppAction::NoJob, false}};
  for (const auto& row : rows) {
    EXPECT_EQ(hiddenJobTakesDocument(row.action), row.takesDocument) << int(row.action);
    EXPECT_EQ(hiddenJobShowsWindows(row.action, false), row.action == AppAction::About) << int(row.action);
    EXPECT_EQ(hiddenJobShowsWindows(row.action, true), row.action == AppAction::About || row.takesDocument)
        << int(row.action);
  }
}

// Without a document the export jobs are refused: the refusal on the
// standard error, status 1. The actions without a job end with 0 and say
// nothing.
TEST(HiddenJob, WithoutADocumentTheExportJobsAreRefusedOnTheStandardError) {
  const struct {
    AppAction action;
    int status;
    bool told;
  } rows[] = {{AppAction::Export, 1, true}, {AppAction::Threads, 1, true}, {AppAction::Image, 1, true},
              {AppAction::Table, 1, true}, {AppAction::NoJob, 0, false}};
  for (const auto& row : rows) {
    testing::internal::CaptureStderr();
    const int status = runHiddenJob(row.action, getAppContext());
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, row.status) << int(row.action);
    if (!row.told) {
      EXPECT_EQ(told, "") << int(row.action);
      continue;
    }
    EXPECT_EQ(told.rfind("Folvo: This document is copy-protected.", 0), 0u) << told;
    EXPECT_EQ(told.find('\r'), std::string::npos) << "a line break is a line feed";
    EXPECT_EQ(told.back(), '\n');
  }
}

TEST(HiddenJob, TheAboutBoxThroughThePrompt) {
  folvo::test::ScriptedPrompt prompt;
  EXPECT_EQ(runHiddenJob(AppAction::About, getAppContext()), 0);
  ASSERT_EQ(prompt.aboutVersions.size(), 1u);
  EXPECT_EQ(prompt.aboutVersions[0], getProductVersion());
}

TEST(StandardErrorMessages, EveryLineBreakIsALineFeed) {
  const struct {
    const char* text;
    const char* told;
  } rows[] = {{"one", "Folvo: one\n"},
              {"until the \rprotection", "Folvo: until the \nprotection\n"},
              {"a\r\nb\nc\r", "Folvo: a\nb\nc\n\n"}};
  for (const auto& row : rows) {
    testing::internal::CaptureStderr();
    tellOnStandardError({row.text, "Folvo"});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), row.told) << row.text;
  }
}

}  // namespace
