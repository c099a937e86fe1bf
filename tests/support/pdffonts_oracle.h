#pragma once
// pdffonts (poppler) as an oracle for the fonts of a file.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace folvo::test {

// One row of pdffonts: a font dictionary of the file.
struct PdffontsRow {
  std::string name;  // "[none]" for a font without name
  std::string type;  // "Type 1", "CID TrueType", "TrueType (OT)", ...
  std::string encoding;
  bool embedded = false;
  bool subset = false;
  bool toUnicode = false;
  int number = 0;  // the font dictionary's object, 0 for a direct one
  int generation = 0;
};

// pdffonts' rows for `pdf`; nullopt when it fails or takes over 5 seconds
// (it loops on some damaged files, qpdf/shared-unnamed-field.pdf among them;
// other files take it a small fraction of a second).
std::optional<std::vector<PdffontsRow>> runPdffonts(const std::filesystem::path& pdf);

}  // namespace folvo::test
