#pragma once
// EPS files of test pages: written by the area export, split into their
// DOS EPS parts, and the PostScript section drawn by Ghostscript.
#include <cstdint>
#include <filesystem>
#include <string>

#include "support/picture.h"

namespace folvo::test {

struct EpsParts {
  // The header after its signature: PostScript offset and size, metafile
  // offset and size, TIFF offset and size, and the checksum.
  uint32_t header[7] = {};
  std::string tiff;
  std::string postScript;
  bool valid = false;       // the signature and the offsets hold
};

// The parts of a DOS EPS file (valid false when it is not one).
EpsParts readEpsParts(const std::filesystem::path& path);

// The PostScript section drawn by Ghostscript at 72 dpi in RGB (text and
// paths anti-aliased: its rule fills every pixel a path touches), cropped to
// its bounding box; width 0 when Ghostscript is missing, fails or reports
// an error (`*errors` then holds its output).
Picture ghostscriptPicture(const std::filesystem::path& postScript, std::string* errors);

// The words Ghostscript's text device finds in the PostScript section.
std::string ghostscriptWords(const std::filesystem::path& postScript);

// The cells of `size` pixels whose mean grey differs by more than
// `tolerance` in a channel between two pictures of one size and kind; -1
// when they differ in size or channels.
int differingCells(const Picture& a, const Picture& b, int size, int tolerance);

}  // namespace folvo::test
