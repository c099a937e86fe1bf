#pragma once
// What the targets over a whole document and its layout share: the toolkit
// record started once for the process over every library's services (as
// the probe starts it for a command), the input's document opened with its
// layout document, and the save whose result must open again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "analysis/layout/layout_doc.h"
#include "core/objects/document_record.h"
#include "fuzz_files.h"

namespace folvo::fuzz {

// Starts the engine (fuzz_input.h) and the toolkit record with the layout,
// analysis and export services, once; false when either start failed.
bool layoutReady();

// The document of the input's bytes, written to the run folder as in.pdf
// and opened, and (`withLayout`) its layout document; null when it does not
// open.
class LayoutInput {
 public:
  LayoutInput(const RunFolder& folder, const uint8_t* data, size_t size, bool withLayout = true);
  ~LayoutInput();
  LayoutInput(const LayoutInput&) = delete;
  LayoutInput& operator=(const LayoutInput&) = delete;
  FPDoc* pdf() const { return pdf_; }
  TRVDoc* layout() const { return layout_; }
  const std::string& path() const { return path_; }
  // Closes both; the document is gone afterwards.
  void close();

 private:
  std::string path_;
  FPDoc* pdf_ = nullptr;
  TRVDoc* layout_ = nullptr;
};

// Saves `doc` as out.pdf in the folder, its written content checked against
// its lists; a save that finds its written content differs, or whose file
// does not open again with `pageCount` pages, is a failed check. The save's
// own failures are allowed (the input is hostile).
void saveAndReopen(const RunFolder& folder, FPDoc* doc);

// The save's check of a document saved to `path` without error: it opens
// again with `pageCount` pages and its first page loads.
void checkReopens(const std::string& path, int32_t pageCount);

}  // namespace folvo::fuzz
