#pragma once
// What the Document Properties and Change Log dialogs show of the open
// document, and the Info entries the first one writes, without a window.
#include <cstdint>
#include <string>
#include <vector>

#include "core/objects/document_record.h"

struct DocumentProperties {
  std::string fileName;  // the whole path, or "Untitled"
  std::string fileSize;  // "%.2f MB (%.1f KB)"
  std::string title, subject, author, keywords, creator, producer;
  std::string created, modified;  // local date and time
  std::string security;
  std::string version;  // "%.1f"
  std::string linearised, tagged;  // "Yes" or "No"
  std::string pageCount;
  int securityRevision = 0;  // 0 not encrypted, 2 or 3
  // The four descriptive entries can be changed (not while encrypted).
  bool Editable() const { return securityRevision == 0; }
};

DocumentProperties readDocumentProperties(FPDoc* doc, bool untitled);

// "%.2f MB (%.1f KB)" of a size in bytes.
std::string fileSizeText(std::int64_t bytes);

// Writes Title, Subject, Author and Keywords (UTF-8) when the document is not
// encrypted: 0, or the error after string 1006 told the user.
int writeDocumentInfo(FPDoc* doc, const std::string& title, const std::string& subject, const std::string& author,
                      const std::string& keywords);

// One row of the change log: when, who and which pages.
struct ChangeLogRow {
  std::string date, user, pages;
};
// The log's rows in order; none without a log.
std::vector<ChangeLogRow> readChangeLog(FPDoc* doc);

// The four descriptive entries as the Document Properties dialog holds
// them; `edited` once the user changed one.
struct DocumentInfoEntries {
  std::string title, subject, author, keywords;
  bool edited = false;
};

// Document Properties of `doc` through the prompt: entries edited and
// confirmed are written (writeDocumentInfo); while that fails the dialog is
// asked again with them as typed. Its Details beside Security run the
// Document Security dialog, whose OK changes the document even when
// Properties is then cancelled. True when the document changed.
bool editDocumentProperties(FPDoc* doc, bool untitled);

// The Change Log dialog of `doc` through the prompt.
void showChangeLog(FPDoc* doc);
