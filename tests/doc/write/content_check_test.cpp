// The check of written content: a page's list against content that claims
// to be written from it. Content that draws the same passes; content that
// loses, moves, recolours or regroups anything, or leaves its save levels
// out of balance, is named.
#include <gtest/gtest.h>

#include <string>

#include "core/base/error_status.h"
#include "core/objects/object_table.h"
#include "doc/page/page.h"
#include "doc/page/page_parse.h"
#include "doc/write/content_check.h"
#include "open_test_support.h"
#include "support/pdf_builder.h"

namespace folvo::test {
namespace {

// Font F1, ExtGStates GS1 and SM (a soft mask), form Fm1 (its content
// leaves a q open).
const char kResources[] =
    "<< /Font << /F1 10 0 R >> /ExtGState << /GS1 << /ca 0.8 >> /SM << /SMask << /S /Luminosity /G 11 0 R >> >> >> "
    "/XObject << /Fm1 11 0 R >> >>";
const char kFormContent[] = "q 10 10 100 100 re W n 0 0 1 rg 20 20 100 100 re f";

class ContentCheckTest : public OpenTest {
 protected:
  // A page drawn by `content`, and `written` as stream object 12, the
  // content to check against the page's list; the result of the check.
  int check(const std::string& content, const std::string& written) {
    PdfBuilder builder = parsePageBuilder("5 0 R", kResources);
    builder.stream(5, "<< >>", content)
        .object(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
        .stream(11, "<< /Type /XObject /Subtype /Form /BBox [0 0 200 200] >>", kFormContent)
        .stream(12, "<< >>", written);
    doc_ = open(builder.build());
    if (!doc_) return -1;
    FPPage* page = fpDocGetPage(doc_.get(), 0);
    if (!page || fpPageParse(page) != 0) return -1;
    FPObj* stream = fpDocGetObj(doc_.get(), fpObjKeyMake(12, 0));
    trvClearError();
    const int rc = stream ? fpPageCheckWrittenContent(page, stream->v.stream) : -1;
    fpPageRelease(page);
    return rc;
  }

  OpenDocPtr doc_;
};

TEST_F(ContentCheckTest, ContentThatDrawsTheSamePasses) {
  const struct {
    const char* content;
    const char* written;
  } rows[] = {
      {"1 0 0 rg 10 10 50 40 re f", "0 g 1 0 0 rg 10 10 50 40 re f"},
      // Save levels may differ where they hold no clip; coordinates within
      // the writer's precision.
      {"q 1 0 0 rg 10 10 50 40 re f Q", "1 0 0 rg 10.0004 10 50 40 re f"},
      {"BT /F1 12 Tf 10 20 Td (AB) Tj (CD) Tj ET", "BT /F1 1 Tf 12 0 0 12 10 20 Tm [(ABCD)] TJ ET"},
      {"q /GS1 gs /Fm1 Do Q 1 0 0 rg 150 150 40 40 re f",
       "q /GS1 gs q 1 0 0 1 0 0 cm /Fm1 Do Q Q 1 0 0 rg 150 150 40 40 re f"},
      // The soft mask placed by the CTM at its gs, whatever follows.
      {"1 0 0 1 100 0 cm /SM gs 0 0 5 5 re f", "1 0 0 1 100 0 cm /SM gs 1 0 0 1 -100 0 cm 100 0 5 5 re f"},
      // Marked content that holds nothing is no difference.
      {"/P BMC EMC 10 10 5 5 re f", "10 10 5 5 re f /Q BMC EMC"},
      // A q ... Q inside a text object that clips holds no clip of its
      // own: the glyphs clip together at ET, as one run written whole.
      {"BT /F1 12 Tf 7 Tr 10 20 Td (A) Tj q (B) Tj Q ET 0 0 1 rg 0 0 200 100 re f",
       "BT /F1 1 Tf 7 Tr 12 0 0 12 10 20 Tm [(AB)] TJ ET 0 0 1 rg 0 0 200 100 re f"},
      // Text that draws at a point no page reaches is not written.
      {"BT /F1 10 Tf 0 0 0 0 20000000 5 Tm (AB) Tj ET 10 10 5 5 re f", "10 10 5 5 re f"},
  };
  for (const auto& row : rows) EXPECT_EQ(check(row.content, row.written), 0) << row.content << "\n" << trvGetErrorMsg();
}

// A line some thousands of points long, shown as one string and written
// back as pieces: far out, where the check allows for what adding up
// advances in floats loses, the last piece moved by a glyph's width is
// still a difference (the crafted long-text-line.pdf shows the rounding
// that is none).
TEST_F(ContentCheckTest, LongLinesKeepTheirPlacesWithinWhatFloatsLose) {
  std::string text;
  for (int i = 0; i < 130; ++i) text += "iiil gamma";
  const std::string start = "BT /F1 9.87 Tf 0.1234 Tc 0.377 Tw 3.3 700.17 Td ";
  std::string pieces, moved;
  for (std::size_t at = 0; at < text.size(); at += 20) {
    const bool last = at + 20 >= text.size();
    pieces += "(" + text.substr(at, 20) + ") 0 ";
    moved += std::string(last ? "-900 " : "") + "(" + text.substr(at, 20) + ") 0 ";
  }
  EXPECT_EQ(check(start + "(" + text + ") Tj ET", start + "[" + pieces + "] TJ ET"), 0) << trvGetErrorMsg();
  EXPECT_EQ(check(start + "(" + text + ") Tj ET", start + "[" + moved + "] TJ ET"), kErrMismatch);
  EXPECT_NE(std::string(trvGetErrorMsg()).find("(glyph): place"), std::string::npos) << trvGetErrorMsg();
}

TEST_F(ContentCheckTest, EachDifferenceIsNamed) {
  const struct {
    const char* content;
    const char* written;
    const char* named;
  } rows[] = {
      // The fault that lost a poster's charts: one Q more than was saved.
      {"q /GS1 gs /Fm1 Do Q 1 0 0 rg 150 150 40 40 re f",
       "q /GS1 gs q 1 0 0 1 0 0 cm /Fm1 Do Q Q Q 1 0 0 rg 150 150 40 40 re f", "a Q restores no state it saved"},
      {"q /GS1 gs /Fm1 Do Q 1 0 0 rg 150 150 40 40 re f",
       "q /GS1 gs q 1 0 0 1 0 0 cm /Fm1 Do Q 1 0 0 rg 150 150 40 40 re f", "ends with 1 states saved"},
      {"10 10 50 40 re f 60 10 20 20 re f", "10 10 50 40 re f", "the first lost is item 1 (path)"},
      {"10 10 50 40 re f", "10 10 50 40 re f 60 10 20 20 re f", "the first added is item 1 (path)"},
      {"10 10 50 40 re f", "10 10 50 40.01 re f", "point 2"},
      {"10 10 50 40 re f", "10 10 50 40 re f*", "paint code 5 written, 6 read back"},
      {"1 0 0 rg 10 10 50 40 re f", "0 1 0 rg 10 10 50 40 re f", "fill space 2 (1 0 0) written, space 2 (0 1 0)"},
      {"q 0 0 50 50 re W n 10 10 m 20 20 l S Q 30 30 m 40 40 l S",
       "q 0 0 50 50 re W n 10 10 m 20 20 l S 30 30 m 40 40 l S Q", "item 2 (path): clip path (item) -1 written, 0"},
      {"BT /F1 12 Tf 10 20 Td (AB) Tj ET", "BT /F1 12 Tf 10 20.5 Td (AB) Tj ET", "item 0 (glyph): place"},
      {"BT /F1 12 Tf 10 20 Td (AB) Tj ET", "BT /F1 12 Tf 10 20 Td (AC) Tj ET", "item 1 (glyph): code 66 written, 67"},
      {"/P BMC 10 10 5 5 re f EMC", "10 10 5 5 re f", "item 0 (marked content): kind"},
      {"/GS1 gs 10 10 5 5 re f", "10 10 5 5 re f", "ExtGState in force setting [ /ca ] written, [ ]"},
      {"1 0 0 1 100 0 cm /SM gs 0 0 5 5 re f", "/SM gs 100 0 5 5 re f",
       "soft mask placement [1 0 0 1 100 0] written, [1 0 0 1 0 0] read back"},
      {"10 10 5 5 re f", "10 10 5 5 re f BT /F9 1 Tf ET", "it does not read back"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(check(row.content, row.written), kErrMismatch) << row.content << "\n" << row.written;
    EXPECT_NE(std::string(trvGetErrorMsg()).find(row.named), std::string::npos)
        << row.written << "\n" << trvGetErrorMsg();
  }
}

}  // namespace
}  // namespace folvo::test
