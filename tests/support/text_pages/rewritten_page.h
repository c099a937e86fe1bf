#pragma once
// The page an editor saves unedited is the page its writer writes anew: a
// source saved with every page written from its display list is the
// reference an edit that changed nothing must match to the pixel and to
// the word, and an edit that changed a part must match outside that part.
#include <filesystem>
#include <string>
#include <vector>

#include "support/pnm.h"
#include "support/text_oracle.h"

namespace folvo::test {

// `source` saved as `out` with page `page` (from 1) written anew, as an
// edited page is written. False when it cannot be opened or saved.
bool saveRewritten(const std::filesystem::path& source, const std::filesystem::path& out, int page);

// A box of the displayed page in points from its top-left corner, as
// pdftotext's words and 72 dpi pictures have it.
struct ShownBox {
  float x0, y0, x1, y1;
  bool holds(const OracleWord& w) const;
};

// "" when the pictures agree sample for sample outside `masked` (boxes
// widened by a pixel); else the first pixel that differs.
std::string comparePixels(const Pnm& expected, const Pnm& actual, const std::vector<ShownBox>& masked = {});

// "" when the words agree in text, order and place (within 0.01 point),
// else the first that does not.
std::string compareWords(const OraclePage& expected, const OraclePage& actual);

// The words whose middle lies in none of the boxes, in order.
OraclePage wordsOutside(const OraclePage& words, const std::vector<ShownBox>& boxes);
// The words whose middle lies in the box, in order.
OraclePage wordsInside(const OraclePage& words, const ShownBox& box);

// The page of `pdf` rendered at 72 dpi through `ppm` (empty picture on
// failure). A page of the same bytes read lately is not drawn again.
Pnm pagePicture(const std::filesystem::path& pdf, int page, const std::filesystem::path& ppm);

// The words of one page (pdftotext -raw -bbox: content-stream order), kept
// as pagePicture keeps its pictures.
OraclePage pageWordBoxes(const std::filesystem::path& pdf, int page);

// The edited file's page draws and reads as the reference's (`rewritten`,
// else the unchanged `source` for a page the edit left as it was read).
void expectPageAsRewritten(const std::filesystem::path& edited, const std::filesystem::path& rewritten,
                           const std::filesystem::path& source, int page, const std::filesystem::path& dir);

}  // namespace folvo::test
