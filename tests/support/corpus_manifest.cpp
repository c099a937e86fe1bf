#include "support/corpus_manifest.h"

#include <fstream>
#include <map>
#include <sstream>

#include "support/test_paths.h"

namespace folvo::test {

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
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
  for (const std::string& name : splitTabs(line)) column.emplace(name, column.size());
  auto at = [&](const std::vector<std::string>& cells, const char* name) -> std::string {
    auto found = column.find(name);
    return found != column.end() && found->second < cells.size() ? cells[found->second] : "";
  };
  while (nextLine()) {
    const auto cells = splitTabs(line);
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

const std::vector<CorpusFile>& corpusFiles() {
  static const std::vector<CorpusFile> files = readManifest();
  return files;
}

std::vector<CorpusFile> classicPlainFiles() {
  std::vector<CorpusFile> files;
  for (const CorpusFile& file : corpusFiles())
    if (file.classicOnly() && !file.encrypted()) files.push_back(file);
  return files;
}

}  // namespace folvo::test
