#pragma once
// The encrypted files of the corpus, as passwords.tsv and manifest.tsv list them.
#include <string>
#include <vector>

namespace folvo::test {

struct EncryptedCorpusFile {
  std::string path;      // relative to corpusDir()
  std::string revision;  // "R2", "R3", ... or "R?"
  std::string method;    // "RC4", "AESv2", ... or "?"
  std::string user;      // kUnknownPassword when not known
  std::string owner;
  bool classicXref;      // a classic cross-reference table and no object streams
};

inline const std::string kUnknownPassword = "?";

// Every row of passwords.tsv whose file exists; empty without a corpus.
std::vector<EncryptedCorpusFile> encryptedCorpusFiles();

}  // namespace folvo::test
