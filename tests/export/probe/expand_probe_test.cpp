// fvprobe expand: templates through the program, its maps and its failures.
#include <gtest/gtest.h>

#include <string>

#include "support/shell.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

// A skip in SetUp keeps the test body from running, so expand can count on a program path that is
// not empty.
class ExpandProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    if (probeProgram().empty()) GTEST_SKIP() << "needs fvprobe";
  }
  // Only the program path is quoted here. The arguments reach the shell as given, so each case
  // quotes its own template and leaves options such as --map bare.
  static CommandResult expand(const std::string& arguments) {
    return runCommand(shellQuote(probeProgram().string()) + " expand " + arguments, 60, false);
  }
};

// The expansion and exit 0, or "error <code>: <message>" and exit 1.
TEST_F(ExpandProbe, PrintsTheExpansionOrTheError) {
  // In the last row HTTP_SAFE turns the tab into 09 and the backslash and quote into 5c22, while
  // the space and < stay as they are.
  const struct {
    std::string arguments;
    int status;
    std::string output;
  } cases[] = {
      {shellQuote("a [[b] <[NESTING 4]>"), 0, "a [b] <04>\n"},
      {shellQuote("caf\xc3\xa9 & [NESTING]") + " --map html --case upper", 0, "caf\xc3\xa9 & 00\n"},
      {shellQuote("\\{[NESTING]}") + " --map rtf", 0, "\\{00}\n"},
      {shellQuote("[ NESTING \"\" ]") + " --map sylk", 0, "00\n"},
      {shellQuote("[NOPE]"), 1, "error 9: Macro Unknown macro encountered: NOPE in [NOPE]\n"},
      {shellQuote("[NESTING"), 1, "error 2: Macro Missing ']' from 'NESTING' macro in [NESTING\n"},
      {shellQuote("[PAGENUM]"), 1, "error 25: Macro PAGENUM macro out of scope, no active document in [PAGENUM]\n"},
      {shellQuote("[REPEAT 3 ab]|[HTTP_SAFE 'a\tb c<\\\"']|[PLUS 2 3]"), 0, "ababab|a09b c<5c22|5\n"},
  };
  for (const auto& c : cases) {
    const CommandResult result = expand(c.arguments);
    EXPECT_EQ(result.status, c.status) << c.arguments;
    EXPECT_EQ(result.output, c.output) << c.arguments;
  }
  // An unknown map name is a usage error with status 2, distinct from the 1 of a template that
  // fails to expand.
  EXPECT_EQ(expand("--map xml x").status, 2);
}

}  // namespace
}  // namespace folvo::test
