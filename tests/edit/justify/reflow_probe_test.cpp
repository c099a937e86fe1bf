// fvprobe reflow on real paragraphs of the benchmark documents: after a
// forced re-flow at full and narrowed width every line stays inside its
// galley (its own report and pdftotext's word boxes of the saved file),
// each galley keeps its words in order, and the saved page shows every
// character it showed before.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "doc/open_test_support.h"
#include "doc/probe_run.h"
#include "support/page_oracle.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

struct ProbeLine {
  int galley;
  float x0, y0, x1, y1;
  std::string text;
};

struct Reflowed {
  std::map<int, float> galleyRight;
  std::vector<ProbeLine> lines;
};

// "<galley> <line> [x0 y0 x1 y1] size=<pt> <text>" lines, and with
// `headers` the "galley <n> [x0 y0 x1 y1]" lines before them.
Reflowed parseLines(const std::string& output) {
  Reflowed r;
  std::istringstream in(output);
  std::string row;
  while (std::getline(in, row)) {
    std::istringstream fields(row);
    std::string first;
    fields >> first;
    if (first == "reflowed:") continue;
    if (first == "galley") {
      int n;
      float x0, y0, x1, y1;
      char bracket;
      fields >> n >> bracket >> x0 >> y0 >> x1 >> y1;
      r.galleyRight[n] = x1;
      continue;
    }
    ProbeLine line{};
    std::string number, size;
    char bracket;
    line.galley = std::stoi(first);
    fields >> number >> bracket >> line.x0 >> line.y0 >> line.x1;
    std::string y1;
    fields >> y1;
    line.y1 = std::stof(y1.substr(0, y1.size() - 1));
    fields >> size;
    std::getline(fields, line.text);
    r.lines.push_back(line);
  }
  return r;
}

// The galley's characters in order; hyphens are left out, since a
// re-flow adds them at line ends and a source hyphen may come to end a line.
std::map<int, std::string> galleyLetters(const std::vector<ProbeLine>& lines) {
  std::map<int, std::string> out;
  for (const ProbeLine& line : lines) {
    for (char c : line.text)
      if (c != ' ' && c != '-') out[line.galley] += c;
  }
  return out;
}

// The letters pdftotext finds on page `page`, sorted.
std::string pageLetters(const std::filesystem::path& pdf, int page) {
  const CommandResult r = runPipeline("pdftotext -q -f " + std::to_string(page) + " -l " + std::to_string(page) + " " +
                                      shellQuote(pdf.string()) + " -");
  std::string letters;
  for (char c : r.output)
    if (std::isalnum(static_cast<unsigned char>(c))) letters += c;
  std::sort(letters.begin(), letters.end());
  return letters;
}

struct WordBox {
  float xMin, yMin, xMax, yMax;
};

// pdftotext's word boxes of the page (top-down y) and the page's height.
std::vector<WordBox> wordBoxes(const std::filesystem::path& pdf, int page, float* height) {
  const CommandResult r = runPipeline("pdftotext -q -bbox -f " + std::to_string(page) + " -l " + std::to_string(page) +
                                      " " + shellQuote(pdf.string()) + " -");
  std::vector<WordBox> boxes;
  std::istringstream in(r.output);
  std::string row;
  while (std::getline(in, row)) {
    WordBox b;
    std::sscanf(row.c_str(), " <page width=\"%*f\" height=\"%f\"", height);
    if (std::sscanf(row.c_str(), " <word xMin=\"%f\" yMin=\"%f\" xMax=\"%f\" yMax=\"%f\"", &b.xMin, &b.yMin, &b.xMax,
                    &b.yMax) == 4)
      boxes.push_back(b);
  }
  return boxes;
}

class ReflowProbeTest : public OpenTest {};

TEST_F(ReflowProbeTest, ReflowedParagraphsStayInsideTheirGalleysWithTheirWords) {
  if (probeProgram().empty() || benchDir().empty() || !pageOraclesAvailable() ||
      assembledDataFile("ukhyphen.tex").empty())
    GTEST_SKIP() << "needs fvprobe, the benchmark documents, poppler and the data folder";
  const struct {
    const char* file;
    int page;
  } pages[] = {{"fancyhdr.pdf", 3}, {"encguide.pdf", 2}};
  for (const auto& p : pages) {
    const std::filesystem::path source = benchDir() / p.file;
    const CommandResult lines = runProbe("lines " + shellQuote(source.string()) + " --page " + std::to_string(p.page));
    ASSERT_EQ(lines.status, 0) << lines.output;
    const std::map<int, std::string> before = galleyLetters(parseLines(lines.output).lines);
    for (const char* scale : {"1.0", "0.8"}) {
      const std::filesystem::path out = dir_ / (std::string(scale) + p.file);
      const CommandResult r = runProbe("reflow " + shellQuote(source.string()) + " " + shellQuote(out.string()) +
                                       " --page " + std::to_string(p.page) + " --width-scale " + scale);
      ASSERT_EQ(r.status, 0) << r.output;
      const Reflowed reflowed = parseLines(r.output);
      EXPECT_NE(r.output.find(" time-limited=0\n"), std::string::npos) << "no paragraph ran into the time limit";
      SCOPED_TRACE(std::string(p.file) + " at " + scale);
      for (const ProbeLine& line : reflowed.lines)
        EXPECT_LE(line.x1, reflowed.galleyRight.at(line.galley) + 0.1f) << line.text;
      EXPECT_EQ(galleyLetters(reflowed.lines), before);
      // Narrowed, a galley near the page's foot runs past it.
      if (std::string(scale) == "1.0") {
        EXPECT_EQ(pageLetters(out, p.page), pageLetters(source, p.page));
      }
      // Every word pdftotext finds on the saved page lies inside the galley
      // of the reflowed line it stands on.
      float pageTop = 0;
      const std::vector<WordBox> words = wordBoxes(out, p.page, &pageTop);
      ASSERT_GT(pageTop, 0);
      for (const WordBox& w : words) {
        const float y = pageTop - (w.yMin + w.yMax) / 2;
        const float x = (w.xMin + w.xMax) / 2;
        for (const ProbeLine& line : reflowed.lines)
          if (y > line.y0 && y < line.y1 && x > line.x0 && x < line.x1) {
            EXPECT_LE(w.xMax, reflowed.galleyRight.at(line.galley) + 0.1f);
            break;
          }
      }
    }
  }
}

}  // namespace
}  // namespace folvo::test
