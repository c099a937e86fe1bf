/*
 * Takes a document changed in memory to disk and tests one page of the saved file. Both checks go
 * through saveAndClose, which consumes the open page and document, and stop there if the save
 * failed. They then compare the page's characters with the source's and go on to a drawing check,
 * either against a rewritten copy of the source or against the source itself within a tolerance.
 */
#include "support/text_pages/saved_page_check.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "doc/write/save.h"
#include "support/text_pages/rewritten_page.h"

namespace folvo::test {
namespace {

// Blanks are dropped because spacing and line breaks may differ where the text does not: "a b" and
// "ab" count as equal. The result is empty when the texts cannot be had or the page lies beyond
// the last.
std::string pageCharacters(const std::filesystem::path& pdf, int pageNumber) {
  const auto texts = pageTexts(pdf);
  std::string out;
  if (!texts || static_cast<int>(texts->size()) < pageNumber) return out;
  for (char c : (*texts)[static_cast<std::size_t>(pageNumber - 1)])
    if (!std::isspace(static_cast<unsigned char>(c))) out += c;
  return out;
}

}  // namespace

namespace {

// Saves `doc` (its written content checked) as `out`, releasing the page
// and closing the document; false (a failure noted) when the save fails.
bool saveAndClose(OpenDocPtr& doc, FPPage* page, const std::filesystem::path& source,
                  const std::filesystem::path& out) {
  fpSetCheckWrittenContent(1);
  const int rc = fpDocSave(out.c_str(), doc.get(), 0, 0, 0);
  fpSetCheckWrittenContent(0);
  // A non-fatal check, so that a failed save still releases the page and closes the document
  // below.
  EXPECT_EQ(rc, 0) << source << ": " << trvGetErrorMsg();
  // The page goes before the document it belongs to.
  fpPageRelease(page);
  doc.reset();
  return rc == 0;
}

}  // namespace

void expectSavedPageAsRewritten(OpenDocPtr& doc, FPPage* page, const std::filesystem::path& source,
                                const std::filesystem::path& dir, int pageNumber) {
  std::filesystem::create_directories(dir);
  const std::filesystem::path out = dir / "out.pdf", rewritten = dir / "rewritten.pdf";
  if (!saveAndClose(doc, page, source, out)) return;
  EXPECT_EQ(pageCharacters(out, pageNumber), pageCharacters(source, pageNumber)) << source << " page " << pageNumber;
  ASSERT_TRUE(saveRewritten(source, rewritten, pageNumber)) << source;
  expectPageAsRewritten(out, rewritten, source, pageNumber, dir);
}

void expectSavedPageAsSource(OpenDocPtr& doc, FPPage* page, const std::filesystem::path& source,
                             const std::filesystem::path& dir, const RegionTolerance& tolerance, int pageNumber) {
  // Pictures left by an earlier run must go, since the comparison below is given only the folder.
  std::filesystem::remove_all(dir / "pictures");
  std::filesystem::create_directories(dir / "pictures");
  const std::filesystem::path out = dir / "out.pdf";
  if (!saveAndClose(doc, page, source, out)) return;
  EXPECT_EQ(pageCharacters(out, pageNumber), pageCharacters(source, pageNumber)) << source << " page " << pageNumber;
  // A source page that cannot be drawn offers nothing to compare with, so the check ends without a
  // failure; the saved page must draw.
  if (!renderPage(source, pageNumber, 72, dir / "pictures" / "in-1.ppm")) return;
  ASSERT_TRUE(renderPage(out, pageNumber, 72, dir / "pictures" / "out-1.ppm")) << source << " page " << pageNumber;
  EXPECT_EQ(compareRenderedPages(dir / "pictures", tolerance), "") << source;
}

}  // namespace folvo::test
