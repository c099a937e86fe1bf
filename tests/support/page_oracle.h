#pragma once
// Oracles for whole pages of a written file: the text of each page
// (pdftotext), where its links and outline entries lead (qpdf's JSON read
// with jq), and pictures of pages (pdftoppm) compared sample by sample or
// region by region.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/pnm.h"

namespace folvo::test {

// The text of every page in page order; nullopt when pdftotext fails.
std::optional<std::vector<std::string>> pageTexts(const std::filesystem::path& pdf);

// For each link annotation with a destination in an explicit array (its
// /Dest or its GoTo action's /D), in page order: {the page holding it,
// the page it leads to}, pages counted from 1 and 0 for a destination that
// is no page of the file. nullopt when qpdf or jq fails.
std::optional<std::vector<std::pair<int, int>>> linkTargets(const std::filesystem::path& pdf);

// A Link annotation of a page: its page (from 0) and its /Rect as the file
// holds it.
struct PageLinkRect {
  int page = 0;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Every Link annotation of every page, in page and /Annots order; nullopt
// when qpdf or jq fails.
std::optional<std::vector<PageLinkRect>> linkRects(const std::filesystem::path& pdf);

// The page each outline entry leads to (from 1; 0 for none), in outline
// order; nullopt when qpdf or jq fails.
std::optional<std::vector<int>> outlineTargets(const std::filesystem::path& pdf);

// True when qpdf, pdftotext, pdftoppm and jq can all be run.
bool pageOraclesAvailable();

// Renders page `page` (from 1) of `pdf` at `dpi` into `ppm` (a P6 file).
bool renderPage(const std::filesystem::path& pdf, int page, int dpi, const std::filesystem::path& ppm);

// Empty when at most `perMille` samples of a thousand differ by more than
// 24 of 255; else what differs.
std::string comparePictures(const Pnm& before, const Pnm& after, int perMille);

// Pages 1 to `pages` of `pdf` rendered at `dpi` as `prefix`-N.ppm in one
// run; false when pdftoppm fails or runs out of its minute.
bool renderPages(const std::filesystem::path& pdf, const std::filesystem::path& prefix, int dpi, int pages,
                 const std::string& password = "");

// Pictures compared region by region: an element lost from a page shows in
// the region it stood in, however little it weighs against the whole page.
struct RegionTolerance {
  int tile;  // the side of a square region, in pixels
  // A pixel differs when neither at its place nor beside it the other
  // picture has one whose samples are all within this of its own.
  int sampleDelta;
  int perMille;  // a region differs when more of its pixels than this share differ
};

// "" when every region of `actual` agrees with `expected`; otherwise the
// first region that does not (its pixel box) and how many of its pixels
// differ, or that the sizes differ.
std::string compareRegions(const Pnm& expected, const Pnm& actual, const RegionTolerance& tolerance);

// compareRegions for each picture "in-*" of `dir` against "out-*" of the
// same page; "" when all agree, else the page and what differs.
std::string compareRenderedPages(const std::filesystem::path& dir, const RegionTolerance& tolerance);

}  // namespace folvo::test
