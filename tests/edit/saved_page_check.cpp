/*
 * Saves an open document and checks that the first page still reads and looks like that of the
 * source file: the characters must be equal with white space left out, and the rendered pictures
 * must agree within the tolerance. It releases the caller's page and frees the document on the
 * way, so neither may be used afterwards.
 */
#include "saved_page_check.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "doc/write/save.h"

namespace folvo::test {
namespace {

std::string firstPageCharacters(const std::filesystem::path& pdf) {
  const auto texts = pageTexts(pdf);
  std::string out;
  if (!texts || texts->empty()) return out;
  // The cast is needed because isspace is undefined for negative values, which a plain char can
  // hold for bytes above 127.
  for (char c : texts->front())
    if (!std::isspace(static_cast<unsigned char>(c))) out += c;
  return out;
}

}  // namespace

void expectSavedPageAsSource(OpenDocPtr& doc, FPPage* page, const std::filesystem::path& source,
                             const std::filesystem::path& dir, const RegionTolerance& tolerance) {
  std::filesystem::remove_all(dir / "pictures");
  std::filesystem::create_directories(dir / "pictures");
  const std::filesystem::path out = dir / "out.pdf";
  // The setting takes no document and so outlives this call. It is switched off before the ASSERT,
  // which would otherwise return early and leave it on for later tests.
  fpSetCheckWrittenContent(1);
  const int rc = fpDocSave(out.c_str(), doc.get(), 0, 0, 0);
  fpSetCheckWrittenContent(0);
  ASSERT_EQ(rc, 0) << source << ": " << trvGetErrorMsg();
  fpPageRelease(page);
  doc.reset();
  EXPECT_EQ(firstPageCharacters(out), firstPageCharacters(source)) << source;
  // A source that cannot be rendered ends the check without a failure, after the characters were
  // compared. Once the source renders, the saved file has to render too.
  if (!renderPages(source, dir / "pictures" / "in", 72, 1)) return;
  ASSERT_TRUE(renderPages(out, dir / "pictures" / "out", 72, 1)) << source;
  EXPECT_EQ(compareRenderedPages(dir / "pictures", tolerance), "") << source;
}

}  // namespace folvo::test
