// The document's font list: every font the pages' resources and their forms
// hold, each pair of name and dictionary once, sorted by name; fonts that
// cannot be loaded left out; fonts of new text added with their codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/document_record.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "doc/content/vis_obj.h"
#include "doc/fonts/doc_font_list.h"
#include "doc/page/page.h"
#include "doc/page/page_parse.h"
#include "fonts/font/font.h"
#include "fonts/list/font_list.h"
#include "open_test_support.h"
#include "probe_run.h"
#include "support/pdf_builder.h"

namespace folvo::test {
namespace {

// Three pages: 1 and 2 use F1 (Helvetica, object 20); page 3 a form whose
// resources hold F3; the page tree's resources (inherited by pages 1 and 2)
// also hold F2, a second Helvetica dictionary, and a times font in lower
// case; page 3's own resources a font without Subtype.
std::string threePages() {
  PdfBuilder pdf;
  pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /Resources << /Font << /F1 20 0 R /F2 21 0 R "
                 "/F4 23 0 R >> >> >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 10 0 R >>")
      .object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 10 0 R >>")
      .object(5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Resources << /XObject << /X1 30 0 R >> "
                 "/Font << /Bad 24 0 R >> >> /Contents 11 0 R >>")
      .stream(10, "<< >>", "BT /F1 12 Tf 10 10 Td (Hi) Tj ET")
      .stream(11, "<< >>", "/X1 Do")
      .object(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
      .object(21, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
      .object(22, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>")
      .object(23, "<< /Type /Font /Subtype /Type1 /BaseFont /times-roman >>")
      .object(24, "<< /Type /Font /BaseFont /NoSubtype >>")
      .stream(30, "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /Font << /F3 22 0 R >> >> >>",
              "")
      .trailer("/Root 1 0 R");
  return pdf.build();
}

class DocFontList : public OpenTest {
 protected:
  // Name and object number of each entry, in list order.
  static std::vector<std::string> entries(FPDoc* doc) {
    int32_t count = 0;
    FontList* list = fpDocGetFontList(doc, &count);
    std::vector<std::string> out;
    for (int32_t k = 0; list && k < count; ++k)
      out.push_back(std::string(list[k].name) + " " + std::to_string(fpObjKeyNumber(list[k].fontDict->ownKey)));
    return out;
  }
};

TEST_F(DocFontList, EveryPairOfNameAndDictionaryIsListedOnceInNameOrder) {
  OpenDocPtr doc = open(threePages());
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  // F1 serves two pages and is listed once; the two Helvetica dictionaries
  // are both listed, side by side; the font of the form is there; the font
  // without Subtype is not.
  EXPECT_EQ(entries(doc.get()),
            (std::vector<std::string>{"Courier 22", "Helvetica 20", "Helvetica 21", "times-roman 23"}));
  EXPECT_EQ(trvGetError(), 0);
  int32_t count = 0;
  FontList* list = fpDocGetFontList(doc.get(), &count);
  ASSERT_EQ(count, 4);
  EXPECT_EQ(fpDocGetFontList(doc.get(), &count), list);  // built once
  EXPECT_NE(list[1].font, nullptr);
  EXPECT_EQ(fpDocFindFontByName(doc.get(), "Courier"), list[0].font);
  EXPECT_EQ(fpDocFindFontByName(doc.get(), "courier"), nullptr);
}

TEST_F(DocFontList, ADocumentWithoutFontsHasNoList) {
  PdfBuilder pdf = parsePageBuilder("10 0 R");
  pdf.stream(10, "<< >>", "0 0 10 10 re f");
  OpenDocPtr doc = open(pdf.build());
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  int32_t count = 5;
  EXPECT_EQ(fpDocGetFontList(doc.get(), &count), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(trvGetError(), 0);
  EXPECT_EQ(fpDocFindFontByName(doc.get(), "Helvetica"), nullptr);
}

TEST_F(DocFontList, FontsOfNewTextAreAddedWithTheirCodes) {
  OpenDocPtr doc = open(threePages());
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  FPPage* page = fpDocGetPage(doc.get(), 0);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(fpPageParse(page), 0) << trvGetErrorMsg();
  ASSERT_EQ(entries(doc.get()).size(), 4u);
  VisObj* text = page->listHead.next;
  while (text && text->kind != kVisText) text = text->next;
  ASSERT_NE(text, nullptr);
  ASSERT_EQ(fpDocAddDisplayListFonts(doc.get(), text), 0) << trvGetErrorMsg();
  EXPECT_EQ(entries(doc.get()).size(), 4u);  // Helvetica 20 is listed already
  int32_t count = 0;
  FontList* list = fpDocGetFontList(doc.get(), &count);
  FPDict* codes = nullptr;
  for (int32_t k = 0; k < count; ++k)
    if (list[k].font == fpVisText(text)->font) codes = list[k].usedCodes;
  ASSERT_NE(codes, nullptr);
  FPObj* h = fpDictFind(codes, "48");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->v.integer, 'H');
  EXPECT_NE(fpDictFind(codes, "69"), nullptr);
  // A font the list lacks goes at its end, unsorted.
  fpVisText(text)->font = nullptr;
  FPDict* aside = fpDictCreate(doc.get());
  ASSERT_EQ(fpDictPut(aside, fpNameIntern("Subtype"), fpObjName("Type1")), 0);
  ASSERT_EQ(fpDictPut(aside, fpNameIntern("BaseFont"), fpObjName("AAA-Extra")), 0);
  fpVisText(text)->font = fpFontLoad(doc.get(), aside);
  ASSERT_NE(fpVisText(text)->font, nullptr);
  ASSERT_EQ(fpDocAddDisplayListFonts(doc.get(), text), 0);
  const std::vector<std::string> after = entries(doc.get());
  ASSERT_EQ(after.size(), 5u);
  EXPECT_EQ(after.back(), "AAA-Extra 0");
  fpPageRelease(page);
}

// A Type 3 font without a name, used by two pages: the loader names it
// when it first loads it, and the font is still listed once, without a
// name; the probe prints [none] in the name's place.
TEST_F(DocFontList, AFontWithoutANameIsListedOnce) {
  PdfBuilder pdf;
  pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /Resources << /Font << /T3 20 0 R >> >> >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>")
      .object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>")
      .object(20, "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1 1] /FontMatrix [1 0 0 1 0 0] /CharProcs << >> "
                  "/Encoding << /Differences [] >> /FirstChar 0 /LastChar 0 /Widths [0] >>")
      .trailer("/Root 1 0 R");
  const std::string bytes = pdf.build();
  OpenDocPtr doc = open(bytes);
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(entries(doc.get()), (std::vector<std::string>{" 20"}));
  if (probeProgram().empty()) GTEST_SKIP() << "no fvprobe";
  const CommandResult listed = runProbe("fonts " + shellQuote((dir_ / "test.pdf").string()));
  ASSERT_EQ(listed.status, 0) << listed.output;
  EXPECT_EQ(listed.output, "20 0 [none] Type 3 emb=yes sub=no uni=no\n");
}

}  // namespace
}  // namespace folvo::test
