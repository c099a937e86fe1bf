#pragma once
// The application's document: one PDF document opened through the toolkit,
// with the engine held while it is open. (Saving, autosave and the view come
// with the document class's later parts.)
#include <string>

#include "core/objects/document_record.h"
#include "core/objects/document_raii.h"
#include "doc/model/document_raii.h"

class CSollexVantaDoc {
 public:
  CSollexVantaDoc() = default;
  ~CSollexVantaDoc();
  CSollexVantaDoc(const CSollexVantaDoc&) = delete;
  CSollexVantaDoc& operator=(const CSollexVantaDoc&) = delete;

  // Opens `path`; while the document wants a password, asks for one through
  // the prompt and tries again. 0, or the toolkit's error (31 when the user
  // cancels the password). The document becomes the current one on success.
  int OnOpenDocument(const std::string& path);

  FPDoc* GetFPDoc() const { return doc_.get(); }
  const std::string& GetPathName() const { return path_; }
  // The file name without its folder.
  std::string GetTitle() const;
  int GetPageCount() const;

 private:
  folvo::EngineScope engine_;
  folvo::OpenDocPtr doc_;
  std::string path_;
};

// The open document, or null.
CSollexVantaDoc* getDocInstance();

// Joins the toolkit's engine parts (fonts, document, rendering) and points
// the engine at the data files; once, before the first document opens.
void setUpToolkitData(const std::string& dataRoot);
