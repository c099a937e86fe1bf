#include "support/encrypted_corpus.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "support/test_paths.h"

namespace folvo::test {
namespace {

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  if (!line.empty() && line.back() == '\t') fields.push_back("");
  return fields;
}

// path -> whether it has a classic table, no cross-reference stream and no object streams.
std::map<std::string, bool> classicFiles() {
  std::map<std::string, bool> classic;
  std::ifstream in(corpusDir() / "manifest.tsv");
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    const auto f = splitTabs(line);
    if (f.size() >= 7) classic[f[0]] = f[4] == "1" && f[5] == "0" && f[6] == "0";
  }
  return classic;
}

}  // namespace

std::vector<EncryptedCorpusFile> encryptedCorpusFiles() {
  std::vector<EncryptedCorpusFile> files;
  if (corpusDir().empty()) return files;
  const auto classic = classicFiles();
  std::ifstream in(corpusDir() / "passwords.tsv");
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    const auto f = splitTabs(line);
    if (f.size() < 5 || !std::filesystem::exists(corpusDir() / f[0])) continue;
    const auto found = classic.find(f[0]);
    files.push_back({f[0], f[1], f[2], f[3], f[4], found != classic.end() && found->second});
  }
  return files;
}

}  // namespace folvo::test
