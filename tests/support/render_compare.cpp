/*
 * Draws PDF pages through pdftoppm and compares pairs of pictures square by square, so that a
 * small loss shows against its own square. compareRenderedPages pairs the files of a folder by
 * name and hands them to compareRegions, which counts the unlike pixels of one square after
 * another. Results travel as text: empty means agreement, and the first disagreement ends the
 * search. renderPages runs beforehand; the prefixes "in" and "out" give the names that the pairing
 * looks for.
 */
#include "support/render_compare.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "support/shell.h"

namespace folvo::test {

namespace {

// i and j count pixels, not samples. Both pictures must have the same number of components, which
// compareRegions checks before any pixel is compared.
bool samePixel(const Pnm& a, std::size_t i, const Pnm& b, std::size_t j, int delta) {
  for (int c = 0; c < a.components; ++c) {
    if (std::abs(int(a.samples[i * a.components + c]) - int(b.samples[j * b.components + c])) > delta) return false;
  }
  return true;
}

// Whether the pixel at (x, y) of `a` has no like pixel in `b` at its place
// or beside it: an edge that moved by a fraction of a pixel (anti-aliasing,
// a glyph placed on another fraction) still finds its like.
bool unmatched(const Pnm& a, const Pnm& b, int x, int y, int delta) {
  const std::size_t i = std::size_t(y) * a.width + x;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int u = x + dx, v = y + dy;
      // Places off the picture are skipped, so a corner pixel has four candidates instead of nine.
      if (u < 0 || v < 0 || u >= b.width || v >= b.height) continue;
      if (samePixel(a, i, b, std::size_t(v) * b.width + u, delta)) return false;
    }
  }
  return true;
}

// The pixels of the region at (x0, y0) that either picture has and the
// other has not.
int differingIn(const Pnm& a, const Pnm& b, int x0, int y0, int tile, int delta) {
  // Both directions are needed: a lone dot present only in `b` lies over background of `a` that
  // finds its like beside the dot, so just the second call notices it.
  int count = 0;
  for (int y = y0; y < std::min(y0 + tile, a.height); ++y)
    for (int x = x0; x < std::min(x0 + tile, a.width); ++x)
      if (unmatched(a, b, x, y, delta) || unmatched(b, a, x, y, delta)) ++count;
  return count;
}

}  // namespace

bool renderPages(const std::filesystem::path& pdf, const std::filesystem::path& prefix, int dpi, int pages,
                 const std::string& password) {
  const std::string command = "pdftoppm -q -r " + std::to_string(dpi) + " -l " + std::to_string(pages) +
                              " -opw " + shellQuote(password) + " -upw " + shellQuote(password) + " " +
                              shellQuote(pdf.string()) + " " + shellQuote(prefix.string());
  return runCommand(command, 60).status == 0;
}

std::string compareRegions(const Pnm& expected, const Pnm& actual, const RegionTolerance& tolerance) {
  // A missing `actual` has width 0 and no bits, so it passes here and is reported as a size
  // difference below.
  if (expected.width == 0 || expected.bits.size() || actual.bits.size()) return "not a grey or colour picture";
  if (actual.width != expected.width || actual.height != expected.height || actual.components != expected.components)
    return "sizes differ";
  const int tile = tolerance.tile;
  for (int y = 0; y < expected.height; y += tile) {
    for (int x = 0; x < expected.width; x += tile) {
      // Squares at the right and bottom edges are cut to the picture: with width 100 and tile 64
      // the second is 36 wide.
      const int pixels = (std::min(x + tile, expected.width) - x) * (std::min(y + tile, expected.height) - y);
      const int differing = differingIn(expected, actual, x, y, tile, tolerance.sampleDelta);
      // Multiplying out keeps this in whole numbers: of 4096 pixels at perMille 10 the limit is
      // 40960, so 40 differing pixels pass and 41 fail.
      if (differing * 1000 > pixels * tolerance.perMille)
        return "region [" + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + tile) + " " +
               std::to_string(y + tile) + "]: " + std::to_string(differing) + " of " + std::to_string(pixels) +
               " pixels differ";
    }
  }
  return "";
}

std::string compareRenderedPages(const std::filesystem::path& dir, const RegionTolerance& tolerance) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  // Directory order is unspecified; sorting makes the page reported first the same on every run.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (name.rfind("in-", 0) != 0) continue;
    const std::string other = "out-" + name.substr(3);
    const std::string differs = compareRegions(readPnm(dir / name), readPnm(dir / other), tolerance);
    if (!differs.empty()) return name + ": " + differs;
  }
  return "";
}

}  // namespace folvo::test
