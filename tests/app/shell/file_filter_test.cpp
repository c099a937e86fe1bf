// The program's file-dialog filters as the framework takes them: pairs of
// a name and its pattern, none left without one.
#include "shell/file_filter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "shell/commands/app_file_commands.h"

namespace {

TEST(FileFilter, PairsWithoutTheClosingBarsAndNoNameWithoutAPattern) {
  const struct {
    const char* program;
    const char* framework;
  } rows[] = {
      {"PDF Document (*.pdf)|*.pdf|All Files (*.*)|*.*||", "PDF Document (*.pdf)|*.pdf|All Files (*.*)|*.*"},
      {"All Files (*.*)|*.*|PDF (*.PDF)||", "All Files (*.*)|*.*|PDF (*.PDF)|*.PDF"},
      {"Pictures||", "Pictures|*"},
      {"Odd ()|", "Odd ()|*"},
      {"", ""},
  };
  for (const auto& row : rows) EXPECT_EQ(frameworkFilter(row.program), row.framework) << row.program;
  // The insert dialogs' own filters.
  for (const char* filter : {kImageFilter, kPdfInsertFilter}) {
    const std::string made = frameworkFilter(filter);
    EXPECT_EQ(std::count(made.begin(), made.end(), '|') % 2, 1) << made;
  }
}

}  // namespace
