/*
 * Turns the corpus's tab-separated manifest into rows that tests can loop over, and narrows them
 * step by step. wholeCorpus() parses the manifest on its first call and keeps the result;
 * corpusFiles() cuts that to the sample unless full mode is on; classicPlainFiles() and
 * cleanClassicShard() filter the rows further. Both kept lists are function-local statics, so
 * later changes to the environment variable or the files do not reach them.
 */
#include "support/corpus_manifest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "support/test_paths.h"

namespace folvo::test {

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  // getline gives no field after a closing tab: "a" and a tab yield one field, and this adds the
  // empty second one. An empty line stays without fields.
  if (!line.empty() && line.back() == '\t') fields.push_back("");
  return fields;
}

std::filesystem::path CorpusFile::full() const { return corpusDir() / path; }

namespace {

std::vector<CorpusFile> readManifest() {
  std::vector<CorpusFile> files;
  if (corpusDir().empty()) return files;
  std::ifstream in(corpusDir() / "manifest.tsv");
  std::string line;
  // The manifest ends its lines with CR LF: the CR would stick to the last column.
  auto nextLine = [&in, &line] {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  };
  nextLine();
  std::map<std::string, std::size_t> column;
  // The map's size before each insertion is the next index: the third name gets 2. This needs
  // distinct header names.
  for (const std::string& name : splitTabs(line)) column.emplace(name, column.size());
  auto at = [&](const std::vector<std::string>& cells, const char* name) -> std::string {
    auto found = column.find(name);
    return found != column.end() && found->second < cells.size() ? cells[found->second] : "";
  };
  while (nextLine()) {
    const auto cells = splitTabs(line);
    // Blank and cut-off rows are dropped; rows longer than the header stay, their extra cells
    // unread.
    if (cells.size() < column.size()) continue;
    CorpusFile file;
    file.path = at(cells, "path");
    file.version = at(cells, "version");
    file.classic = at(cells, "classic") == "1";
    file.xrefStream = at(cells, "xrefstream") == "1";
    file.objectStreams = at(cells, "objstm") == "1";
    file.encryption = at(cells, "enc");
    file.check = at(cells, "check");
    file.pages = std::atoi(at(cells, "pages").c_str());
    files.push_back(file);
  }
  return files;
}

}  // namespace

const std::vector<CorpusFile>& wholeCorpus() {
  static const std::vector<CorpusFile> files = readManifest();
  return files;
}

bool fullCorpus() {
  const char* full = std::getenv("FOLVO_FULL_CORPUS");
  return full && *full && std::string(full) != "0";
}

namespace {

// The paths of the sample: the first field of each line.
std::set<std::string> samplePaths() {
  std::set<std::string> paths;
  std::ifstream in(sourceDir() / "tests" / "support" / "corpus_sample.tsv");
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) paths.insert(splitTabs(line).front());
  return paths;
}

// A sample that names files the manifest does not list has not been picked
// again since the corpus changed: the sweeps would quietly read less.
std::vector<CorpusFile> sweptFiles() {
  // Without a corpus this returns before the sample is read, so no failure is reported.
  if (fullCorpus() || wholeCorpus().empty()) return wholeCorpus();
  std::set<std::string> sample = samplePaths();
  if (sample.empty()) ADD_FAILURE() << "the corpus sample tests/support/corpus_sample.tsv is missing";
  std::vector<CorpusFile> files;
  // erase() returns 1 only on the first match, so the rows keep the manifest's order and what
  // remains in the set is unlisted.
  for (const CorpusFile& file : wholeCorpus())
    if (sample.erase(file.path)) files.push_back(file);
  for (const std::string& path : sample)
    ADD_FAILURE() << path << " of the corpus sample is not in the manifest: run scripts/pick-corpus-sample.py";
  return files;
}

}  // namespace

const std::vector<CorpusFile>& corpusFiles() {
  // Failures raised by sweptFiles() land in the test that asks first; later calls are silent.
  static const std::vector<CorpusFile> files = sweptFiles();
  return files;
}

std::vector<CorpusFile> classicPlainFiles(const std::vector<CorpusFile>& rows) {
  std::vector<CorpusFile> files;
  for (const CorpusFile& file : rows)
    if (file.classicOnly() && !file.encrypted()) files.push_back(file);
  return files;
}

std::vector<std::pair<int, CorpusFile>> cleanClassicShard(int shard, int shards) {
  std::vector<std::pair<int, CorpusFile>> files;
  int position = 0;
  for (const CorpusFile& file : classicPlainFiles()) {
    if (file.check != "ok") continue;
    // Positions count every clean file, whatever the shard: with 3 shards, shard 1 takes 1, 4, 7
    // and so on. `shards` must not be 0.
    if (position % shards == shard) files.emplace_back(position, file);
    ++position;
  }
  return files;
}

const std::map<std::string, std::string>& listedOtherwiseThanQpdf() {
  static const std::map<std::string, std::string> files = {
      {"pdfjs/prefilled_f1040.pdf",
       "its newest hybrid stream lists itself (object 2004, at offset 0) past its /Size of 1: rows past /Size are "
       "passed over, where qpdf lists the object"},
  };
  return files;
}

}  // namespace folvo::test
