/*
 * Asks command-line tools what a PDF holds, so that tests can compare against an independent
 * reading. Link and outline queries pipe qpdf's JSON into a jq program and parse its lines; text
 * comes from pdftotext and pictures from pdftoppm. An empty optional means that the tools failed,
 * while an empty list means that nothing was found. The picture comparisons return an empty string
 * for agreement, else a reason; renderPages() writes numbered files of the kind that
 * compareRenderedPages() pairs up.
 */
#include "support/page_oracle.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "support/shell.h"

namespace folvo::test {

namespace {

// qpdf's JSON (version 2) read by a jq program that prints one result a line.
std::optional<std::string> qpdfJson(const std::filesystem::path& pdf, const std::string& program) {
  const std::string pipeline =
      "qpdf --json " + shellQuote(pdf.string()) + " | jq -r " + shellQuote(program);
  // pipefail passes on a failure of qpdf, which jq's status alone would hide. qpdf exits with 3 on
  // mere warnings, so such a file gives no answer either.
  CommandResult result = runCommand("bash -o pipefail -c " + shellQuote(pipeline));
  if (result.status != 0) return std::nullopt;
  return result.output;
}

// Objects are looked up by their reference text; an indirect value is
// followed to its object.
constexpr char kResolve[] = R"jq(.qpdf[1] as $objs
| def val(x): if (x|type)=="string" and (x|test("^[0-9]+ [0-9]+ R$")) then ($objs["obj:" + x].value) else x end;
(.pages | to_entries | map({key: .value.object, value: (.key+1)}) | from_entries) as $pos
| )jq";

// Takes /Dest, else the /D of the action, and keeps arrays only: named destinations are strings
// and drop out. Pages count from 1; a target outside the page list prints 0.
constexpr char kLinks[] = R"jq(.pages | to_entries[] | (.key+1) as $p
| (val($objs["obj:" + .value.object].value["/Annots"]) // []) | .[]
| val(.) as $a
| ($a["/Dest"] // (val($a["/A"]) | if type=="object" then .["/D"] else null end)) as $d
| select($d|type=="array") | "\($p) \($pos[$d[0]] // 0)")jq";

// Pages count from 0 here, unlike in kLinks.
constexpr char kLinkRects[] = R"jq(.pages | to_entries[] | .key as $p
| (val($objs["obj:" + .value.object].value["/Annots"]) // []) | .[]
| val(.) | select(type=="object" and .["/Subtype"]=="/Link")
| val(.["/Rect"]) | map(val(.)) | "\($p) \(.[0]) \(.[1]) \(.[2]) \(.[3])")jq";

// `..` reaches nested items too, each parent before its children. An item without a page position
// prints 0, so the list keeps one entry for each item.
constexpr char kOutlines[] = R"jq([.outlines | .. | objects | select(has("title"))] | .[]
| (.destpageposfrom1 // 0))jq";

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
      if (u < 0 || v < 0 || u >= b.width || v >= b.height) continue;
      if (samePixel(a, i, b, std::size_t(v) * b.width + u, delta)) return false;
    }
  }
  return true;
}

// The pixels of the region at (x0, y0) that either picture has and the
// other has not.
int differingIn(const Pnm& a, const Pnm& b, int x0, int y0, int tile, int delta) {
  int count = 0;
  for (int y = y0; y < std::min(y0 + tile, a.height); ++y) {
    for (int x = x0; x < std::min(x0 + tile, a.width); ++x) {
      const std::size_t i = std::size_t(y) * a.width + x;
      if (samePixel(a, i, b, i, delta)) continue;  // most pixels: no search
      // Both ways are needed: a lone dark pixel only in `a` finds no like in `b`, but the light
      // pixel of `b` at that place finds a light one beside it in `a`.
      if (unmatched(a, b, x, y, delta) || unmatched(b, a, x, y, delta)) ++count;
    }
  }
  return count;
}

}  // namespace

std::optional<std::vector<std::string>> pageTexts(const std::filesystem::path& pdf) {
  CommandResult result = runCommand("pdftotext -q " + shellQuote(pdf.string()) + " -", 60);
  if (result.status != 0) return std::nullopt;
  std::vector<std::string> pages;
  std::string page;
  // pdftotext ends every page with a form feed, so a page without text still gets its empty entry
  // and entry i is page i + 1.
  for (char c : result.output) {
    if (c == '\f') {
      pages.push_back(page);
      page.clear();
    } else {
      page += c;
    }
  }
  return pages;
}

std::optional<std::vector<std::pair<int, int>>> linkTargets(const std::filesystem::path& pdf) {
  auto output = qpdfJson(pdf, std::string(kResolve) + kLinks);
  if (!output) return std::nullopt;
  std::vector<std::pair<int, int>> links;
  std::istringstream lines(*output);
  for (int from, to; lines >> from >> to;) links.emplace_back(from, to);
  return links;
}

std::optional<std::vector<PageLinkRect>> linkRects(const std::filesystem::path& pdf) {
  auto output = qpdfJson(pdf, std::string(kResolve) + kLinkRects);
  if (!output) return std::nullopt;
  std::vector<PageLinkRect> links;
  std::istringstream lines(*output);
  for (PageLinkRect link; lines >> link.page >> link.x0 >> link.y0 >> link.x1 >> link.y1;) links.push_back(link);
  return links;
}

std::optional<std::vector<int>> outlineTargets(const std::filesystem::path& pdf) {
  // No kResolve in front: this program looks up no objects.
  auto output = qpdfJson(pdf, kOutlines);
  if (!output) return std::nullopt;
  std::vector<int> targets;
  std::istringstream lines(*output);
  for (int page; lines >> page;) targets.push_back(page);
  return targets;
}

bool pageOraclesAvailable() {
  for (const char* program : {"qpdf", "pdftotext", "pdftoppm", "jq"})
    if (!programAvailable(program)) return false;
  return true;
}

bool renderPage(const std::filesystem::path& pdf, int page, int dpi, const std::filesystem::path& ppm) {
  const std::string number = std::to_string(page);
  // pdftoppm names the file after the prefix, adding ".ppm".
  std::filesystem::path prefix = ppm;
  // `ppm` must end in ".ppm": "p.ppm" becomes the prefix "p", and pdftoppm writes "p.ppm" again.
  prefix.replace_extension();
  const std::string command = "pdftoppm -q -singlefile -r " + std::to_string(dpi) + " -f " + number + " -l " + number +
                              " " + shellQuote(pdf.string()) + " " + shellQuote(prefix.string());
  return runCommand(command, 60).status == 0 && std::filesystem::exists(ppm);
}

std::string comparePictures(const Pnm& before, const Pnm& after, int perMille) {
  if (before.width == 0 || after.width == 0) return "a picture is missing";
  if (after.width != before.width || after.height != before.height || after.components != before.components)
    return "sizes differ";
  // Counts samples, not pixels, each against its exact counterpart: 100 x 100 pixels in colour are
  // 30000 samples, so `perMille` 2 lets 60 of them differ by more than 24.
  std::size_t differing = 0;
  for (std::size_t i = 0; i < before.samples.size(); ++i)
    if (std::abs(int(before.samples[i]) - int(after.samples[i])) > 24) ++differing;
  if (differing * 1000 > before.samples.size() * static_cast<std::size_t>(perMille))
    return std::to_string(differing) + " of " + std::to_string(before.samples.size()) + " samples differ";
  return "";
}

bool renderPages(const std::filesystem::path& pdf, const std::filesystem::path& prefix, int dpi, int pages,
                 const std::string& password) {
  // The password goes in both as owner and as user password, so either kind opens the file.
  // Without -singlefile pdftoppm adds a dash and the page number to the prefix.
  const std::string command = "pdftoppm -q -r " + std::to_string(dpi) + " -l " + std::to_string(pages) +
                              " -opw " + shellQuote(password) + " -upw " + shellQuote(password) + " " +
                              shellQuote(pdf.string()) + " " + shellQuote(prefix.string());
  return runCommand(command, 60).status == 0;
}

std::string compareRegions(const Pnm& expected, const Pnm& actual, const RegionTolerance& tolerance) {
  if (expected.width == 0 || expected.bits.size() || actual.bits.size()) return "not a grey or colour picture";
  if (actual.width != expected.width || actual.height != expected.height || actual.components != expected.components)
    return "sizes differ";
  // `tile` must be positive, or the loops below would not advance.
  const int tile = tolerance.tile;
  for (int y = 0; y < expected.height; y += tile) {
    for (int x = 0; x < expected.width; x += tile) {
      // Regions at the right and bottom edges are smaller, and so is their allowance: at width 100
      // and tile 64 the last column is 36 wide, and its 36 x 64 = 2304 pixels at `perMille` 10
      // allow 23 to differ.
      const int pixels = (std::min(x + tile, expected.width) - x) * (std::min(y + tile, expected.height) - y);
      const int differing = differingIn(expected, actual, x, y, tile, tolerance.sampleDelta);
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
  // Directory order is unspecified; sorting makes the reported page the same on each run.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (name.rfind("in-", 0) != 0) continue;
    // "in-1.ppm" is compared with "out-1.ppm". Only "in-" names lead the loop, so a directory
    // without them yields an empty result as well.
    const std::string other = "out-" + name.substr(3);
    const std::string differs = compareRegions(readPnm(dir / name), readPnm(dir / other), tolerance);
    if (!differs.empty()) return name + ": " + differs;
  }
  return "";
}

}  // namespace folvo::test
