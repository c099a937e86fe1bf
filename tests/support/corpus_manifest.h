#pragma once
// The rows of the corpus manifest (manifest.tsv), read once.
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace folvo::test {

struct CorpusFile {
  std::string path;       // relative to corpusDir()
  std::string version;    // header version
  bool classic = false;   // has a classic cross-reference table
  bool xrefStream = false;
  bool objectStreams = false;
  std::string encryption; // revision, or "-" when not encrypted
  std::string check;      // what qpdf --check said: ok, warn or bad
  int pages = 0;

  bool encrypted() const { return encryption != "-"; }
  // What the reader takes: a classic table and nothing it cannot read.
  bool classicOnly() const { return classic && !xrefStream; }
  std::filesystem::path full() const;
};

// Every row of the manifest; empty without a corpus.
const std::vector<CorpusFile>& wholeCorpus();

// Whether the sweeps read the whole corpus: FOLVO_FULL_CORPUS is set to a
// value other than 0 (`scripts/test.sh --full` sets it).
bool fullCorpus();

// The rows the corpus sweeps read: the whole corpus in full mode, else the
// rows named by the fixed sample tests/support/corpus_sample.tsv (made by
// scripts/pick-corpus-sample.py).
const std::vector<CorpusFile>& corpusFiles();

// The rows of `rows` with a classic table only and no encryption. A sweep
// whose verdict is a share or a count of the whole corpus (the sample holds
// the rare, and so the hard, files first) reads wholeCorpus().
std::vector<CorpusFile> classicPlainFiles(const std::vector<CorpusFile>& rows = corpusFiles());

// The clean files of classicPlainFiles() (qpdf's check "ok") that fall to
// shard `shard` of `shards`, each with its place among all the clean ones
// (for a check made on every n-th file).
std::vector<std::pair<int, CorpusFile>> cleanClassicShard(int shard, int shards);

// Corpus files whose objects in use the reader lists otherwise than
// `qpdf --show-xref` does, by path, with the reason.
const std::map<std::string, std::string>& listedOtherwiseThanQpdf();

// Splits a line at tabs (an empty last field counts).
std::vector<std::string> splitTabs(const std::string& line);

}  // namespace folvo::test
