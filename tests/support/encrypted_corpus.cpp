/*
 * Reads passwords.tsv and joins each row by path to the manifest's rows, to tell which files have
 * a classic table and no object streams.
 */
#include "support/encrypted_corpus.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "support/corpus_manifest.h"
#include "support/test_paths.h"

namespace folvo::test {

std::vector<EncryptedCorpusFile> encryptedCorpusFiles() {
  std::vector<EncryptedCorpusFile> files;
  if (corpusDir().empty()) return files;
  std::map<std::string, bool> classic;  // path -> a table the reader takes, no object streams
  for (const CorpusFile& file : wholeCorpus()) classic[file.path] = file.classicOnly() && !file.objectStreams;
  std::ifstream in(corpusDir() / "passwords.tsv");
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    const auto f = splitTabs(line);
    // Rows short of five fields are dropped, since f[4] is read below.
    if (f.size() < 5 || !std::filesystem::exists(corpusDir() / f[0])) continue;
    // find() rather than []: a path absent from the manifest counts as not classic.
    const auto found = classic.find(f[0]);
    files.push_back({f[0], f[1], f[2], f[3], f[4], found != classic.end() && found->second});
  }
  return files;
}

}  // namespace folvo::test
