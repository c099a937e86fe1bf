// fvprobe hyphenate: the break points of words under the installed English
// patterns.
#include <gtest/gtest.h>

#include <string>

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
  // A byte that begins no UTF-8 sequence is a Latin-1 letter; the letters
  // after it are kept.
  const CommandResult latin = runProbe("hyphenate 'caf\xe9s' 'na\xefvet\xe9'");
  EXPECT_EQ(latin.status, 0) << latin.output;
  std::string letters;
  for (char c : latin.output)
    if (c != '-') letters += c;
  EXPECT_EQ(letters, "caf\xc3\xa9s\nna\xc3\xafvet\xc3\xa9\n");
  EXPECT_NE(runProbe("hyphenate word --lang fr").status, 0);
  EXPECT_NE(runProbe("hyphenate").status, 0);
}

}  // namespace
}  // namespace folvo::test
