#pragma once
// Pages of real documents rendered at 150 dpi in grey against pdftoppm, the
// ink compared within a pixel (support/ink_compare.h) on the pages that
// show text alone (support/text_pages/text_page_filter.h).
#include <filesystem>
#include <string>

#include "render_test_support.h"

namespace folvo::test {

// Whether a page's text agrees with poppler's, or why it was not compared.
enum class Verdict { kAgrees, kDiffers, kLeftOut };

class TextInkTest : public RenderTest {
 protected:
  // CID-keyed fonts need their Encoding and UCS2 CMaps, as in the application.
  void SetUp() override;
  void TearDown() override;

  // Page `index` (from 0) of `pdf` compared with poppler's picture of it;
  // `why` receives what differs.
  Verdict compare(const std::filesystem::path& pdf, int index, std::string* why);

 private:
  // Page `number` (from 1) as pdftoppm draws it, cut to `width` x `height`.
  Picture popplerPage(const std::filesystem::path& pdf, int number, int width, int height);
};

}  // namespace folvo::test
