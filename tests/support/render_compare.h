#pragma once
// Poppler's pdftoppm as the oracle of what a file draws, and pictures
// compared region by region: an element lost from a page shows in the
// region it stood in, however little it weighs against the whole page.
#include <filesystem>
#include <string>

#include "support/pnm.h"

namespace folvo::test {

struct RegionTolerance {
  int tile;         // the side of a square region, in pixels
  // A pixel differs when neither at its place nor beside it the other
  // picture has one whose samples are all within this of its own.
  int sampleDelta;
  int perMille;  // a region differs when more of its pixels than this share differ
};

// Pages 1 to `pages` of `pdf` rendered at `dpi` as `prefix`-N.ppm; false
// when pdftoppm fails or runs out of its minute.
bool renderPages(const std::filesystem::path& pdf, const std::filesystem::path& prefix, int dpi, int pages,
                 const std::string& password = "");

// "" when every region of `actual` agrees with `expected`; otherwise the
// first region that does not (its pixel box) and how many of its pixels
// differ, or that the sizes differ.
std::string compareRegions(const Pnm& expected, const Pnm& actual, const RegionTolerance& tolerance);

// compareRegions for each picture "in-*" of `dir` against "out-*" of the
// same page; "" when all agree, else the page and what differs.
std::string compareRenderedPages(const std::filesystem::path& dir, const RegionTolerance& tolerance);

}  // namespace folvo::test
