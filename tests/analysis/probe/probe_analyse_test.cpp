// fvprobe analyse and fvprobe words on a hand-made page: the formats other
// checks read.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "analysis_fixture.h"
#include "doc/probe_run.h"
#include "support/pdf_builder.h"

namespace folvo::test {
namespace {

// The fields of a line parted at spaces and tabs.
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> parts;
  std::istringstream in(line);
  for (std::string part; in >> part;) parts.push_back(part);
  return parts;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class ProbeAnalyseTest : public AnalysisTest {
 protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    if (probeProgram().empty()) GTEST_SKIP() << "fvprobe is not built";
    const std::string content = showAll({{"Hello world", 72, 700}, {"second line", 72, 688}, {"Heading", 72, 740, 14, "F2"}});
    ASSERT_TRUE(open({content}));
    file_ = scratch_ / "page.pdf";
  }
  // The probe's output; skipped when the toolkit record cannot start yet.
  std::string probe(const std::string& arguments) {
    const std::string command = shellQuote(probeProgram().string()) + " " + arguments + " 2>&1";
    const CommandResult result = runCommand("sh -c " + shellQuote(command), 60, false);
    if (result.output.find("is not part of this program") != std::string::npos) skipped_ = true;
    else EXPECT_EQ(result.status, 0) << result.output;
    return result.output;
  }
  std::filesystem::path file_;
  bool skipped_ = false;
};

TEST_F(ProbeAnalyseTest, GalleysInReadingOrder) {
  const std::vector<std::string> lines = linesOf(probe("analyse " + shellQuote(file_.string())));
  if (skipped_) GTEST_SKIP() << "the export library's macro language is not built yet";
  ASSERT_EQ(lines.size(), 8u) << ::testing::PrintToString(lines);
  // galley <n> [x0 y0 x1 y1] paras=<k> font=<name> size=<pt>
  const std::vector<std::string> heading = fields(lines[0]), body = fields(lines[2]);
  ASSERT_EQ(heading.size(), 9u) << lines[0];
  ASSERT_EQ(body.size(), 9u) << lines[2];
  EXPECT_EQ(heading[0], "galley");
  EXPECT_EQ(heading[1], "1");
  EXPECT_EQ(heading[2], "[72");
  EXPECT_EQ(heading[5].back(), ']');
  EXPECT_EQ(heading[6], "paras=1");
  EXPECT_EQ(heading[7], "font=Helvetica-Bold");
  EXPECT_EQ(heading[8], "size=14");
  EXPECT_EQ(lines[1], "  Heading");
  EXPECT_EQ(body[1], "2");
  EXPECT_EQ(body[6], "paras=1");
  EXPECT_EQ(body[7], "font=Helvetica");
  EXPECT_EQ(body[8], "size=10");
  EXPECT_EQ(lines[3], "  Hello world");
  EXPECT_EQ(lines[4], "  second line");
  // role <n> <name> for a galley of a role other than Text, then the page's
  // confidence (100: the story passes did not run).
  EXPECT_EQ(lines[5], "role 1 Headline");
  EXPECT_EQ(lines[6], "confidence 100");
  EXPECT_EQ(lines[7], "stats body=10 levels=14");
}

TEST_F(ProbeAnalyseTest, StoriesOfAnArticlePage) {
  // A headline over two columns of body text: with --articles one story of
  // the headline and both columns, chained left to right.
  std::vector<Shown> shown = {{"Town council votes", 72, 740, 24, "F2"}};
  for (int column = 0; column < 2; ++column)
    for (int i = 0; i < 14; ++i)
      shown.push_back({"words of the story that run on and on " + std::to_string(column) + std::to_string(i),
                       72 + 250.0f * static_cast<float>(column), 700 - 12.0f * static_cast<float>(i)});
  ASSERT_TRUE(open({showAll(shown)}));
  const std::vector<std::string> lines = linesOf(probe("analyse " + shellQuote(file_.string()) + " --articles"));
  if (skipped_) GTEST_SKIP() << "the export library's macro language is not built yet";
  const auto has = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has("chain 2 3")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(has("role 1 Headline")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(has("story 1 headlines=1 byline=- text=2,3 breakouts=- pictures=0")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(has("confidence 100")) << ::testing::PrintToString(lines);
}

TEST_F(ProbeAnalyseTest, APageWithoutTextIsWhollyAccountedFor) {
  // No line reaches the story passes: the page keeps its full confidence,
  // with and without them asked for.
  ASSERT_TRUE(open({"0.5 g 100 600 100 100 re f"}));
  for (const char* options : {"", " --articles"}) {
    const std::vector<std::string> lines = linesOf(probe("analyse " + shellQuote(file_.string()) + options));
    if (skipped_) GTEST_SKIP() << "the export library's macro language is not built yet";
    EXPECT_NE(std::find(lines.begin(), lines.end(), "confidence 100"), lines.end()) << options << ::testing::PrintToString(lines);
  }
}

TEST_F(ProbeAnalyseTest, WordsInPageSpace) {
  const std::vector<std::string> lines = linesOf(probe("words " + shellQuote(file_.string()) + " --page 1"));
  if (skipped_) GTEST_SKIP() << "the export library's macro language is not built yet";
  ASSERT_EQ(lines.size(), 5u);
  // <text>\t<x0> <y0> <x1> <y1>
  ASSERT_EQ(lines[0].substr(0, 6), "Hello\t");
  const std::vector<std::string> box = fields(lines[0].substr(6));
  ASSERT_EQ(box.size(), 4u);
  EXPECT_EQ(box[0], "72");
  EXPECT_NEAR(std::stof(box[2]), 72 + 22.78f, 0.01);
  EXPECT_NEAR(std::stof(box[3]), 710, 0.01);
  EXPECT_EQ(lines[1].substr(0, 6), "world\t");
}

TEST_F(ProbeAnalyseTest, BadArguments) {
  const CommandResult noPage = runProbe("words " + shellQuote(file_.string()));
  EXPECT_EQ(noPage.status, 2);
  const CommandResult past = runProbe("analyse " + shellQuote(file_.string()) + " --page 2");
  EXPECT_EQ(past.status, 1);
  EXPECT_EQ(past.output, "");
}

}  // namespace
}  // namespace folvo::test
