/*
 * Checks that a page after an edit looks and reads as the same page written anew. saveRewritten
 * makes the reference file, pagePicture and pageWordBoxes read a page through the outside tools,
 * and expectPageAsRewritten compares pixels and words, falling back to the source page. The
 * comparisons return text, empty for agreement. Recent readings are kept by file content, so an
 * unchanged page need not be rendered again. Boxes and masks let callers leave out or pick the
 * places an edit touched.
 */
#include "support/text_pages/rewritten_page.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <sstream>
#include <utility>

#include "core/base/error_status.h"
#include "doc/model/document_raii.h"
#include "doc/page/page.h"
#include "doc/page/page_parse.h"
#include "doc/page/page_state.h"
#include "doc/write/save.h"
#include "support/file_io.h"
#include "support/page_oracle.h"

namespace folvo::test {

// `page` counts from 1 while fpDocGetPage counts from 0. A document that does not open or a page
// out of range gives false before anything is written.
bool saveRewritten(const std::filesystem::path& source, const std::filesystem::path& out, int page) {
  OpenDocPtr doc(fpDocOpen(source.c_str()));
  FPPage* p = doc && page >= 1 && page <= doc->pageCount ? fpDocGetPage(doc.get(), page - 1) : nullptr;
  if (!p) return false;
  // Read first, as a page an edit changed has been.
  fpPageParse(p);
  // Marking the page modified is what has its content written anew; a page that did not parse is
  // saved unmarked.
  if (p->parsed) fpPageSetModified(p);
  trvClearError();
  // The page goes back before the save, while the document that owns it is still open.
  fpPageRelease(p);
  return fpDocSave(out.c_str(), doc.get(), 1, 0, 0) == 0;
}

// A word belongs to a box by its centre, edges included, so one that merely reaches into the box
// is not held.
bool ShownBox::holds(const OracleWord& w) const {
  const float x = (w.xMin + w.xMax) / 2, y = (w.yMin + w.yMax) / 2;
  return x >= x0 && x <= x1 && y >= y0 && y <= y1;
}

namespace {

// Each box is widened by one pixel on every side, covering anti-aliased edges: a box starting at x
// 11.5 masks pixel 11 but not 10. Boxes are compared with pixel numbers directly, which fits
// pictures at 72 dpi, where a pixel is a point.
bool masks(const std::vector<ShownBox>& boxes, int x, int y) {
  for (const ShownBox& b : boxes)
    if (x + 1 >= b.x0 && x - 1 <= b.x1 && y + 1 >= b.y0 && y - 1 <= b.y1) return true;
  return false;
}

}  // namespace

// Samples must be equal exactly outside the masks. Width 0 counts as a difference, so two failed
// renderings do not pass as equal.
std::string comparePixels(const Pnm& expected, const Pnm& actual, const std::vector<ShownBox>& masked) {
  if (expected.width == 0 || expected.width != actual.width || expected.height != actual.height ||
      expected.components != actual.components)
    return "the pictures differ in size";
  const int n = expected.components;
  for (int y = 0; y < expected.height; ++y)
    for (int x = 0; x < expected.width; ++x) {
      if (masks(masked, x, y)) continue;
      const std::size_t at = (static_cast<std::size_t>(y) * expected.width + x) * n;
      for (int c = 0; c < n; ++c)
        if (expected.samples[at + c] != actual.samples[at + c]) {
          std::ostringstream out;
          out << "pixel " << x << "," << y << " differs";
          return out.str();
        }
    }
  return "";
}

OraclePage wordsOutside(const OraclePage& words, const std::vector<ShownBox>& boxes) {
  OraclePage out;
  for (const OracleWord& w : words) {
    bool inside = false;
    for (const ShownBox& b : boxes) inside = inside || b.holds(w);
    if (!inside) out.push_back(w);
  }
  return out;
}

OraclePage wordsInside(const OraclePage& words, const ShownBox& box) {
  OraclePage out;
  for (const OracleWord& w : words)
    if (box.holds(w)) out.push_back(w);
  return out;
}

// Words are compared in order, so a lost word shows as a mismatch at the place where the lists
// part. The counts are reported only when one list is the beginning of the other.
std::string compareWords(const OraclePage& expected, const OraclePage& actual) {
  const std::size_t n = std::min(expected.size(), actual.size());
  for (std::size_t i = 0; i < n; ++i) {
    const OracleWord &a = expected[i], &b = actual[i];
    if (a.text != b.text || std::fabs(a.xMin - b.xMin) > 0.01f || std::fabs(a.yMin - b.yMin) > 0.01f ||
        std::fabs(a.xMax - b.xMax) > 0.01f || std::fabs(a.yMax - b.yMax) > 0.01f)
    {
      std::ostringstream out;
      out << "word " << i << " '" << a.text << "' at " << a.xMin << "," << a.yMin << " against '" << b.text << "' at "
          << b.xMin << "," << b.yMin;
      return out.str();
    }
  }
  if (expected.size() != actual.size())
    return std::to_string(expected.size()) + " words against " + std::to_string(actual.size());
  return "";
}

namespace {

// A failed reading (a reader that timed out on a busy machine) is read
// again the next time.
bool worthKeeping(const Pnm& picture) { return picture.width > 0; }
// A page without words looks the same as a failed reading here, so it is read again each time.
bool worthKeeping(const OraclePage& words) { return !words.empty(); }

// The readings of the pages read last, by the file's bytes and the page: a
// check reads the source written anew for an edit and again for its undo,
// under the same name but perhaps other bytes.
template <typename Reading>
class RecentReadings {
 public:
  template <typename Read>
  Reading get(const std::filesystem::path& pdf, int page, Read read) {
    const std::string bytes = readFile(pdf);
    // The key leaves out the file name: a file rewritten under its old name is read afresh, and
    // equal bytes under another name share a reading.
    const std::string key = std::to_string(std::hash<std::string>{}(bytes)) + " " + std::to_string(bytes.size()) +
                            " " + std::to_string(page);
    for (const auto& [known, reading] : recent_)
      if (known == key) return reading;
    Reading reading = read();
    if (!worthKeeping(reading)) return reading;
    // New readings go in front and the oldest drops off the back; a hit does not move its entry.
    recent_.emplace_front(key, reading);
    if (recent_.size() > kKept) recent_.pop_back();
    return reading;
  }

 private:
  static constexpr std::size_t kKept = 4;
  std::deque<std::pair<std::string, Reading>> recent_;
};

}  // namespace

// On a hit nothing is rendered, so callers must use the returned picture and not count on `ppm`
// existing.
Pnm pagePicture(const std::filesystem::path& pdf, int page, const std::filesystem::path& ppm) {
  static RecentReadings<Pnm> recent;
  return recent.get(pdf, page, [&] { return renderPage(pdf, page, 72, ppm) ? readPnm(ppm) : Pnm{}; });
}

OraclePage pageWordBoxes(const std::filesystem::path& pdf, int page) {
  static RecentReadings<OraclePage> recent;
  return recent.get(pdf, page, [&] {
    const auto pages = pdftotextWords(pdf, page, page);
    return pages && !pages->empty() ? pages->front() : OraclePage{};
  });
}

void expectPageAsRewritten(const std::filesystem::path& edited, const std::filesystem::path& rewritten,
                           const std::filesystem::path& source, int page, const std::filesystem::path& dir) {
  const Pnm picture = pagePicture(edited, page, dir / "edited.ppm");
  const OraclePage words = pageWordBoxes(edited, page);
  std::string pixels = comparePixels(pagePicture(rewritten, page, dir / "rewritten.ppm"), picture);
  std::string text = compareWords(pageWordBoxes(rewritten, page), words);
  // A page the edit left as it was read keeps its own content.
  if (!pixels.empty() || !text.empty()) {
    // Pixels and words must both match the source; matching the rewritten page in one and the
    // source in the other is still a failure. The source is read only after a mismatch.
    if (comparePixels(pagePicture(source, page, dir / "source.ppm"), picture).empty() &&
        compareWords(pageWordBoxes(source, page), words).empty())
      pixels = text = "";
  }
  EXPECT_EQ(pixels, "") << edited << " page " << page;
  EXPECT_EQ(text, "") << edited << " page " << page;
}

}  // namespace folvo::test
