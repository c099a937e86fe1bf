// The font step of a full save: the marks of an earlier autosave come off
// loaded pages, standard fonts with built-in metrics on edited pages get a
// complete /Widths array measured as the toolkit measures them, and fonts
// that editing embedded whole stay as they are.
#include <gtest/gtest.h>

#include <string>

#include "core/objects/object_make.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"
#include "doc/page/page.h"
#include "doc/page/page_parse.h"
#include "doc/page/page_resources.h"
#include "doc/page/page_state.h"
#include "doc/write/save_steps.h"
#include "fonts/font/font.h"
#include "fonts/font/raw_font.h"
#include "save_test_support.h"
#include "support/pdf_builder.h"

namespace {

using folvo::test::PdfBuilder;

// Page 1 (edited) shows F1 (Helvetica, WinAnsi) and FE (embedded whole by
// editing); page 2 carries an autosave's mark and shows F2; page 3 carries
// the mark and is never loaded; page 4 shows F3 and is neither.
std::string fourPages() {
  auto page = [](const char* contents, const char* extra) {
    return std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 99 99] /Contents ") + contents +
           " /Resources << /Font << /F1 10 0 R /F2 11 0 R /F3 12 0 R /FE 13 0 R >> >> " + extra + " >>";
  };
  return PdfBuilder()
      .object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R] /Count 4 >>")
      .object(3, page("7 0 R", ""))
      .object(4, page("8 0 R", "/EditedPage 1"))
      .object(5, page("8 0 R", "/EditedPage 1"))
      .object(6, page("9 0 R", ""))
      .stream(7, "<< >>", "BT /F1 9 Tf (A\351) Tj /FE 9 Tf (b) Tj ET")
      .stream(8, "<< >>", "BT /F2 9 Tf (c) Tj ET")
      .stream(9, "<< >>", "BT /F3 9 Tf (d) Tj ET")
      .object(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
      .object(11, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>")
      .object(12, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>")
      .object(13, "<< /Type /Font /Subtype /TrueType /BaseFont /Edited /OffDisc 1 /FirstChar 98 /LastChar 98 "
                  "/Widths [500] >>")
      .trailer("/Root 1 0 R")
      .build();
}

class SaveSubsetTest : public folvo::test::SaveTest {
 protected:
  // The font record of `name` on the page.
  static FPFont* font(FPPage* page, const char* name) {
    FPObj* dict = fpPageGetFont(page, name);
    return dict ? fpFontLoad(page->doc, dict->v.dict) : nullptr;
  }

  // What editing leaves on a standard font: a program of its own (a
  // stand-in here) and a short /Widths array for codes 32 to 126.
  static void giveShortWidths(FPFont* standard) {
    if (!standard->rawFont) standard->rawFont = fpRawFontCreate(kRawFontType1, "test raw font");
    FPArray* widths = fpArrayCreate(standard->dict->owner, 95);
    for (int32_t i = 0; i < 95; ++i) fpArrayPutObj(widths, i, fpObjInt(1));
    FPObj value = fpObjMakeArray(widths);
    fpDictPutKey(standard->dict, "Widths", &value);
    fpDictPutKey(standard->dict, "FirstChar", fpObjInt(32));
    fpDictPutKey(standard->dict, "LastChar", fpObjInt(126));
  }

  static int widthOf(FPFont* standard, int code) {
    FPObj* widths = fpDictFind(standard->dict, "Widths");
    return widths && widths->type == kObjArray ? fpObjToInt(fpArrayGetObj(widths->v.array, code)) : -1;
  }
};

TEST_F(SaveSubsetTest, NothingToDoAnswersZero) {
  auto doc = open(fourPages());
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(fpSaveSubsetFonts(doc.get()), 0);
}

TEST_F(SaveSubsetTest, StandardFontsOnEditedPagesGetEveryWidth) {
  auto doc = open(fourPages());
  ASSERT_NE(doc, nullptr);
  const int indexes[3] = {0, 1, 3};
  FPPage* pages[3] = {};
  for (int k = 0; k < 3; ++k) {
    pages[k] = fpDocGetPage(doc.get(), indexes[k]);
    ASSERT_NE(pages[k], nullptr);
    ASSERT_EQ(fpPageParse(pages[k]), 0);
  }
  fpPageSetModified(pages[0]);
  FPFont* helvetica = font(pages[0], "F1");
  FPFont* times = font(pages[1], "F2");
  FPFont* courier = font(pages[2], "F3");
  FPFont* edited = font(pages[0], "FE");
  ASSERT_TRUE(helvetica && times && courier && edited);
  ASSERT_TRUE(helvetica->kind & kFontBuiltInMetrics);
  for (FPFont* standard : {helvetica, times, courier}) giveShortWidths(standard);

  ASSERT_EQ(fpSaveSubsetFonts(doc.get()), 0) << trvGetErrorMsg();

  for (FPFont* standard : {helvetica, times}) {
    EXPECT_EQ(fpDictIntOr(standard->dict, "FirstChar", -1), 0);
    EXPECT_EQ(fpDictIntOr(standard->dict, "LastChar", -1), 255);
    EXPECT_EQ(fpArrayCount(fpDictFind(standard->dict, "Widths")->v.array), 256);
    EXPECT_EQ(widthOf(standard, 0), standard->missingWidth);
  }
  // Widths by the font's own encoding: WinAnsi's 0xE9 is eacute; codes
  // without a glyph take MissingWidth.
  EXPECT_EQ(widthOf(helvetica, 0), 250);
  EXPECT_EQ(widthOf(helvetica, 'A'), 667);
  EXPECT_EQ(widthOf(helvetica, 0xE9), 556);
  EXPECT_EQ(widthOf(times, 'c'), 444);
  // A page that is neither edited nor marked changes nothing; a font
  // embedded whole by editing stays whole.
  EXPECT_EQ(fpDictIntOr(courier->dict, "FirstChar", -1), 32);
  EXPECT_EQ(fpDictIntOr(edited->dict, "FirstChar", -1), 98);
  EXPECT_EQ(widthOf(edited, 0), 500);
  // The marks come off loaded pages; an unloaded page keeps its own.
  EXPECT_EQ(fpDictFind(pages[1]->dict, "EditedPage"), nullptr);
  FPObj* unloaded = fpDocGetObj(doc.get(), fpObjKeyMake(5, 0));
  ASSERT_NE(unloaded, nullptr);
  EXPECT_EQ(fpDictIntOr(unloaded->v.dict, "EditedPage", 0), 1);
  for (FPPage* page : pages) fpPageRelease(page);
}

}  // namespace
