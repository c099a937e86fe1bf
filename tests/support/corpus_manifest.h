#pragma once
// The rows of the corpus manifest (manifest.tsv), read once.
#include <filesystem>
#include <string>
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
const std::vector<CorpusFile>& corpusFiles();

// The rows with a classic table only and no encryption.
std::vector<CorpusFile> classicPlainFiles();

// Splits a line at tabs (an empty last field counts).
std::vector<std::string> splitTabs(const std::string& line);

}  // namespace folvo::test
