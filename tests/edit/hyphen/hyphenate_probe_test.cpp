// fvprobe hyphenate: the break points of words under the installed English
// patterns.
#include <gtest/gtest.h>

#include "doc/probe_run.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

TEST(HyphenateProbeTest, PrintsTheBreakPointsOfEachWord) {
  if (probeProgram().empty() || assembledDataFile("ushyphen.tex").empty()) GTEST_SKIP() << "needs fvprobe and data";
  const CommandResult us = runProbe("hyphenate hyphenation computer Paragraph, --lang en-us");
  EXPECT_EQ(us.status, 0) << us.output;
  EXPECT_EQ(us.output, "hy-phen-ation\ncom-put-er\nPara-graph,\n");
  const CommandResult uk = runProbe("hyphenate hyphenation");
  EXPECT_EQ(uk.status, 0) << uk.output;
  EXPECT_EQ(uk.output, "hy-phen-a-tion\n");
  EXPECT_NE(runProbe("hyphenate word --lang fr").status, 0);
  EXPECT_NE(runProbe("hyphenate").status, 0);
}

}  // namespace
}  // namespace folvo::test
