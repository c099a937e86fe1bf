// The crafted files of tests/fixtures/hostile and the documents kept from
// fuzzing through every command of the probe, under the sanitizers: each may
// be refused with an error, none may crash, hang or set off a sanitizer; and
// what each file shows must work. A file's runs go through one batch of the
// probe first, and each alone only when the batch does not end cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/shell.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;
using folvo::test::shellQuote;

// A run longer than this has escaped its bounds.
constexpr int kRunSeconds = 120;
// Statuses from `timeout`: 124 when the time ran out, 128 + the signal that
// ended the program.
constexpr int kFirstAbnormalStatus = 124;

// The probe's commands, {f} the file, {p} a page of it, {o} a scratch folder
// (an export may replace what an earlier run wrote there).
const char* const kDocumentCommands[] = {
    "info {f}", "xref {f}", "objects {f}", "parse {f}", "save {f} {o}/saved.pdf",
    "save {f} {o}/rebuilt.pdf --rebuild-pages --check", "fonts {f}", "fontfiles {f}", "outline {f}", "links {f}",
    "annots {f} --rewrite {o}/annots.pdf", "analyse {f}", "export {f} {o}/plain.txt --overwrite",
    "export {f} {o}/grid.txt --layout --overwrite", "export {f} {o}/cells.slk --type sylk --overwrite", "find {f} crafted --wildcards",
    "replace {f} {o}/replaced.pdf crafted made --all", "pages {f} {o}/pages.pdf blank 1 move 1 0",
    "pageops {f} {o}/pageops.pdf rotate=1:90 insert-blank=0 undo=1 view=1",
};
const char* const kPageCommands[] = {
    "render {f} {p} {o}/page.png", "view {f} {o}/view.png --page {p}", "words {f} --page {p}",
    "lines {f} --page {p}", "select {f} --page {p} --all",
    "objedit {f} {o}/objedit.pdf --page {p} select=all move=5,5 rect=10,10,50,50 undo=1",
    "edit {f} {o}/edit.pdf --page {p} caret=1:0 type=ab backspace=1", "reflow {f} {o}/reflow.pdf --page {p}",
    "eps {f} {o}/area.eps --page {p}", "eps {f} {o}/image.eps --page {p} --clip-paths",
    "picture {f} {o}/zone.png --page {p}", "picture {f} {o}/zone.eps --page {p} --format eps",
};
// Pages of each file run through the page commands.
constexpr int kPagesSwept = 3;

// What a crafted file shows that was mended: these runs must succeed.
const struct {
  const char* file;
  const char* command;
} kMustSucceed[] = {
    {"contents-null-and-absent.pdf", "export {f} {o}/plain.txt --overwrite"},
    {"contents-null-and-absent.pdf", "objedit {f} {o}/objedit.pdf --page 2 rect=10,10,50,50 select=all"},
    {"contents-null-and-absent.pdf", "objedit {f} {o}/objedit.pdf --page 3 rect=10,10,50,50 select=all"},
    {"annotation-rect-not-numbers.pdf", "save {f} {o}/saved.pdf"},
    {"annotation-rect-not-numbers.pdf", "analyse {f}"},
    {"annotation-rect-not-numbers.pdf", "lines {f} --page 2"},
    {"huge-media-box.pdf", "export {f} {o}/grid.txt --layout --overwrite"},
    {"huge-text-moves.pdf", "export {f} {o}/plain.txt --overwrite"},
    {"long-text-line.pdf", "save {f} {o}/rebuilt.pdf --rebuild-pages --check"},
    {"long-kerned-lines.pdf", "save {f} {o}/rebuilt.pdf --rebuild-pages --check"},
};

// `pattern`'s words with its fields filled: the arguments of one run.
std::vector<std::string> filledArguments(const std::string& pattern, const fs::path& file, int page,
                                         const fs::path& scratch) {
  const std::pair<std::string, std::string> fields[] = {
      {"{f}", file.string()}, {"{p}", std::to_string(page)}, {"{o}", scratch.string()}};
  std::vector<std::string> arguments;
  std::istringstream words(pattern);
  for (std::string word; words >> word;) {
    for (const auto& [field, value] : fields)
      for (std::size_t at; (at = word.find(field)) != std::string::npos;) word.replace(at, field.size(), value);
    arguments.push_back(word);
  }
  return arguments;
}

std::string quoted(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& argument : arguments) line += (line.empty() ? "" : " ") + shellQuote(argument);
  return line;
}

std::string filled(const std::string& pattern, const fs::path& file, int page, const fs::path& scratch) {
  return quoted(filledArguments(pattern, file, page, scratch));
}

// The probe run with what it writes on standard error in the output.
folvo::test::CommandResult probe(const std::string& arguments, int seconds = kRunSeconds) {
  const std::string command = shellQuote(folvo::test::probeProgram().string()) + " " + arguments + " 2>&1";
  return folvo::test::runCommand("sh -c " + shellQuote(command), seconds, false);
}

bool sanitizerSpoke(const std::string& output) {
  return output.find("runtime error:") != std::string::npos || output.find("Sanitizer") != std::string::npos;
}

// How a batch of runs ended: every run reported a status below the abnormal
// ones and the batch ended whole and silent; out of time; or otherwise.
enum class BatchEnd { kClean, kOutOfTime, kFailed };

struct BatchResult {
  BatchEnd end;
  std::string output;
};

// Every run of `runs` in one batch of the probe (a sanitizer build pays a
// process's start and leak scan once).
BatchResult runBatch(const std::vector<std::vector<std::string>>& runs, const fs::path& scratch) {
  std::string list;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const std::string out = (scratch / ("out-" + std::to_string(i))).string();
    list += out;
    for (const std::string& argument : runs[i]) list += "\t" + argument;
    list += "\n";
  }
  const fs::path listFile = scratch / "batch-list";
  std::ofstream(listFile) << list;
  const folvo::test::CommandResult result = probe("batch " + shellQuote(listFile.string()), kRunSeconds * 3);
  if (result.status == kFirstAbnormalStatus) return {BatchEnd::kOutOfTime, result.output};
  if (result.status != 0 || sanitizerSpoke(result.output)) return {BatchEnd::kFailed, result.output};
  std::istringstream lines(result.output);
  std::size_t reported = 0;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos || line.substr(tab + 1) != (scratch / ("out-" + std::to_string(reported))).string())
      continue;  // what a command wrote on standard error
    if (std::atoi(line.c_str()) >= kFirstAbnormalStatus) return {BatchEnd::kFailed, result.output};
    ++reported;
  }
  return {reported == runs.size() ? BatchEnd::kClean : BatchEnd::kFailed, result.output};
}

// The crafted files, and the damaged documents that fuzzing found.
std::vector<fs::path> craftedFiles() {
  std::vector<fs::path> files;
  for (const fs::path& folder :
       {folvo::test::fixture("hostile"), folvo::test::sourceDir() / "fuzz" / "regressions" / "document"})
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().extension() == ".pdf") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

int pageCount(const fs::path& file) {
  std::istringstream lines(probe("info " + shellQuote(file.string())).output);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("pages: ", 0) == 0) return std::stoi(line.substr(7));
  return 1;
}

// A scratch folder for the runs of one test.
class CraftedScratch {
 protected:
  bool ready() const { return !folvo::test::probeProgram().empty(); }
  fs::path scratch_ = folvo::test::scratchDir("CraftedSweep");
  ~CraftedScratch() { fs::remove_all(scratch_); }
};

// One file a shard: each is a test of its own, run beside the others.
class CraftedSweep : public testing::TestWithParam<fs::path>, protected CraftedScratch {};

TEST_P(CraftedSweep, EveryCommandEndsCleanly) {
  if (!ready()) GTEST_SKIP() << "no probe";
  const fs::path& file = GetParam();
  std::vector<std::vector<std::string>> runs;
  for (const char* command : kDocumentCommands) runs.push_back(filledArguments(command, file, 1, scratch_));
  const int pages = std::min(pageCount(file), kPagesSwept);
  for (int page = 1; page <= pages; ++page)
    for (const char* command : kPageCommands) runs.push_back(filledArguments(command, file, page, scratch_));
  const BatchResult batch = runBatch(runs, scratch_);
  if (batch.end == BatchEnd::kClean) return;
  // Each run alone names the one that fails; a batch that failed while every
  // run alone ends cleanly (not merely out of time) is a fault of its own.
  bool aloneClean = true;
  for (const auto& arguments : runs) {
    const std::string run = quoted(arguments);
    const auto result = probe(run);
    aloneClean = aloneClean && result.status >= 0 && result.status < kFirstAbnormalStatus &&
                 !sanitizerSpoke(result.output);
    EXPECT_GE(result.status, 0) << run;
    EXPECT_LT(result.status, kFirstAbnormalStatus) << run << "\n" << result.output;
    EXPECT_FALSE(sanitizerSpoke(result.output)) << run << "\n" << result.output;
  }
  EXPECT_FALSE(aloneClean && batch.end == BatchEnd::kFailed)
      << "the runs in one batch failed where each alone ended cleanly:\n" << batch.output;
}

std::string shardName(const testing::TestParamInfo<fs::path>& info) {
  std::string name = info.param.stem().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Shards, CraftedSweep, testing::ValuesIn(craftedFiles()), shardName);

class CraftedFiles : public testing::Test, protected CraftedScratch {};

TEST_F(CraftedFiles, WhatEachShowsWorks) {
  if (!ready()) GTEST_SKIP() << "no probe";
  for (const auto& row : kMustSucceed) {
    const std::string run = filled(row.command, folvo::test::fixture("hostile") / row.file, 1, scratch_);
    const auto result = probe(run);
    EXPECT_EQ(result.status, 0) << run << "\n" << result.output;
  }
}

// An annotation whose /Rect holds a string has no place: the readers pass
// it over and say why, and keep the page's other annotations.
TEST_F(CraftedFiles, AnAnnotationWithoutAPlaceIsPassedOverByName) {
  if (!ready()) GTEST_SKIP() << "no probe";
  const fs::path file = folvo::test::fixture("hostile") / "annotation-rect-not-numbers.pdf";
  const auto links = probe("links " + shellQuote(file.string()));
  EXPECT_EQ(links.status, 0) << links.output;
  EXPECT_NE(links.output.find("page 1: a uri passed over: The annotation's /Rect holds a non-number"), std::string::npos)
      << links.output;
  EXPECT_EQ(links.output.find("http://a.example/"), std::string::npos) << links.output;
  EXPECT_NE(links.output.find("page 1: uri [72 690 200 730] http://b.example/"), std::string::npos) << links.output;
}

}  // namespace
