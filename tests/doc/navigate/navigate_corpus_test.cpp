// The outlines and links of the corpus as fvprobe lists them, against qpdf's
// outline items (their destinations placed among qpdf's pages, named ones as
// qpdf looks them up) and poppler's list of web links.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "probe_run.h"
#include "support/corpus_manifest.h"
#include "support/file_io.h"

namespace folvo::test {
namespace {

// qpdf's outline as fvprobe prints it: two spaces per level, the title, a
// tab and the page from 1 of the first element of the destination (a named
// destination's dictionary standing for its /D), empty when it is no page.
constexpr char kOutlineFilter[] = R"jq(
(.pages | map(.object)) as $pages
| def page(d): (if (d | type) == "array" then d[0]
                elif (d | type) == "object" then ((d["/D"] // [null])[0]) else null end) as $ref
    | ($pages | index([$ref])) as $i | if $i == null then "" else ($i + 1 | tostring) end;
  def items(l): .[] | (("  " * l) // "") + (.title | gsub("[\u0000-\u001f\u007f]"; " ")) + "\t" + page(.dest),
                      (.kids | items(l + 1));
  .outlines | items(0)
)jq";

// Files left out of the outline comparison, and why.
const std::set<std::string> kOutlineExempt = {
    // A later update frees the outline's objects; the reader's repair scan
    // finds them in the file again, where qpdf reads the freed references
    // as null (a matter of the cross-reference reader, not of the outline).
    "qpdf/lin-delete-and-reuse.pdf",
    "qpdf/append-page-content.pdf",
    // Their cross-reference sections loop: the reader refuses them, qpdf
    // rebuilds them.
    "qpdf/append-xref-loop.pdf",
    "qpdf/issue-149.pdf",
};

bool toolsAvailable() {
  return !corpusDir().empty() && !probeProgram().empty() && programAvailable("qpdf") && programAvailable("jq") &&
         programAvailable("pdfinfo");
}

bool mentions(const CorpusFile& file, const std::string& word) {
  return readFile(file.full()).find(word) != std::string::npos;
}

using PageLinks = std::vector<std::pair<int, std::string>>;

// "page <n>: uri [rect] <address>" lines of fvprobe links.
PageLinks probeWebLinks(const std::string& output) {
  PageLinks links;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t kind = line.find(": uri [");
    const std::size_t rectEnd = line.find("] ", kind);
    if (kind == std::string::npos || rectEnd == std::string::npos) continue;
    links.emplace_back(std::stoi(line.substr(5, kind - 5)), line.substr(rectEnd + 2));
  }
  std::sort(links.begin(), links.end());
  return links;
}

// "<page> <type> <address>" rows of pdfinfo -url after its heading.
PageLinks pdfinfoWebLinks(const std::string& output) {
  PageLinks links;
  std::istringstream lines(output);
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    int page = 0;
    std::string type, address;
    if (!(fields >> page >> type)) continue;
    std::getline(fields >> std::ws, address);
    links.emplace_back(page, address);
  }
  std::sort(links.begin(), links.end());
  return links;
}

TEST(NavigateCorpus, OutlinesAsQpdfReadsThem) {
  if (!toolsAvailable()) GTEST_SKIP() << "needs the corpus, fvprobe, qpdf, jq and pdfinfo";
  int compared = 0;
  for (const CorpusFile& file : classicPlainFiles()) {
    if (kOutlineExempt.count(file.path) || !mentions(file, "/Outlines")) continue;
    const std::string path = shellQuote(file.full().string());
    const CommandResult theirs =
        runPipeline("qpdf --json=2 --json-key=outlines --json-key=pages " + path + " 2>/dev/null | jq -r " +
                    shellQuote(kOutlineFilter));
    if (theirs.status != 0) continue;
    const CommandResult ours = runProbe("outline " + path);
    EXPECT_EQ(ours.status, 0) << file.path;
    EXPECT_EQ(ours.output, theirs.output) << file.path;
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

TEST(NavigateCorpus, WebLinksAsPopplerListsThem) {
  if (!toolsAvailable()) GTEST_SKIP() << "needs the corpus, fvprobe, qpdf, jq and pdfinfo";
  int compared = 0;
  for (const CorpusFile& file : classicPlainFiles()) {
    if (!mentions(file, "/URI")) continue;
    const std::string path = shellQuote(file.full().string());
    const CommandResult theirs = runCommand("pdfinfo -url " + path);
    if (theirs.status != 0) continue;
    const CommandResult ours = runProbe("links " + path);
    EXPECT_EQ(ours.status, 0) << file.path;
    EXPECT_EQ(probeWebLinks(ours.output), pdfinfoWebLinks(theirs.output)) << file.path;
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace folvo::test
