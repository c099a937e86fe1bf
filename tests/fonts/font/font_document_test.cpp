// Fonts of opened documents: the control font the open makes, and the
// producer that decides the names of fonts whose Encoding does not say.
#include <gtest/gtest.h>

#include <string>

#include "core/objects/document_raii.h"
#include "core/base/error_status.h"
#include "core/objects/object_table.h"
#include "doc/model/document_raii.h"
#include "fonts/font/font.h"
#include "support/pdf_builder.h"
#include "support/test_paths.h"

using namespace folvo::test;

namespace {

// Null covers both an object that is missing or no dictionary and a font that fails to load.
FPFont* fontOf(FPDoc* doc, int number) {
  FPObj* object = fpDocGetObj(doc, fpObjKeyMake(number, 0));
  return object && object->type == kObjDict ? fpFontLoad(doc, object->v.dict) : nullptr;
}

// A document of two fonts without Encoding: one with Widths, one drawing on
// the built-in metrics; `info` is its Info dictionary.
folvo::OpenDocPtr openWithInfo(const std::filesystem::path& dir, const std::string& info) {
  // One width for each code from FirstChar 32 to LastChar 255, 224 in all, so the array matches
  // the range declared below.
  std::string widths;
  for (int code = 32; code < 256; ++code) widths += " 500";
  PdfBuilder builder;
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [] /Count 0 >>")
      .object(3, "<< /Type /Font /Subtype /TrueType /BaseFont /Geneva /FirstChar 32 /LastChar 255 /Widths [" +
                     widths + "] /FontDescriptor << /Flags 32 >> >>")
      .object(4, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
      .object(5, info)
      .trailer("/Root 1 0 R /Info 5 0 R");
  std::filesystem::path path = builder.write(dir / "producer.pdf");
  return folvo::OpenDocPtr(fpDocOpen(path.string().c_str()));
}

// Opens the same two fonts once for each Info dictionary, so the producer is the only thing that
// changes. A Producer that is a number, or none at all, has the same result as one that names
// neither Mac nor Windows.
TEST(FontDocumentTest, TheProducerNamesTheCodesOfFontsWithoutEncoding) {
  // Declared before the documents, so it is destroyed after them and the engine is still running
  // when they close.
  folvo::EngineScope engine;
  std::filesystem::path dir = scratchDir("font-producer");
  struct Row {
    const char* info;
    const char* nameOfDB;  // MacRoman's currency, WinAnsi's Ucircumflex, nothing in StandardEncoding
  } rows[] = {
      {"<< /Producer (Mac OS X 10.4.11 Quartz PDFContext) >>", "currency"},
      {"<< /Producer <FEFF004D00610063> >>", "currency"},  // UTF-16 "Mac"
      {"<< /Producer (Acrobat PDFWriter 4.0 for Windows) >>", "Ucircumflex"},
      {"<< /Producer (pdfTeX) >>", ".notdef"},
      {"<< /Producer 5 >>", ".notdef"},
      {"<< >>", ".notdef"},
  };
  for (const Row& row : rows) {
    folvo::OpenDocPtr doc = openWithInfo(dir, row.info);
    ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
    FPFont* widths = fontOf(doc.get(), 3);
    ASSERT_NE(widths, nullptr) << trvGetErrorMsg();
    EXPECT_STREQ(widths->names[0xDB], row.nameOfDB) << row.info;
    // Object 4 has no Widths, so the producer must not touch its names. Code 0xE1 shows this: it
    // is AE in StandardEncoding, but aacute in WinAnsi and periodcentered in MacRoman.
    FPFont* builtIn = fontOf(doc.get(), 4);
    ASSERT_NE(builtIn, nullptr);
    EXPECT_STREQ(builtIn->names[0xE1], "AE") << row.info;  // always StandardEncoding
  }
  std::filesystem::remove_all(dir);
}

// Counts the records by walking the document's linked list, so a duplicate shows even if lookups
// return the first one.
int listedFonts(const FPDoc* doc) {
  int count = 0;
  for (const FPFont* font = doc->fonts; font; font = font->next) ++count;
  return count;
}

TEST(FontDocumentTest, EachDictionaryIsLoadedOnceWhateverIsLoadedBetween) {
  folvo::EngineScope engine;
  std::filesystem::path dir = scratchDir("font-once");
  PdfBuilder builder;
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [] /Count 0 >>")
      .object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
      .object(4, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>")
      .object(5, "<< /Type /Font /Subtype /Type0 /BaseFont /Song /Encoding /Identity-H /DescendantFonts [6 0 R] >>")
      .object(6, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Song /CIDSystemInfo "
                 "<< /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /DW 1000 >>")
      .trailer("/Root 1 0 R");
  folvo::OpenDocPtr doc(fpDocOpen(builder.write(dir / "fonts.pdf").string().c_str()));
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  // Kept in object order, so first[i] belongs to object 3 + i, which the loop below relies on.
  FPFont* first[3] = {fontOf(doc.get(), 3), fontOf(doc.get(), 4), fontOf(doc.get(), 5)};
  for (FPFont* font : first) ASSERT_NE(font, nullptr) << trvGetErrorMsg();
  // The composite font's record is its descendant's, named by the composite.
  EXPECT_EQ(first[2]->dict, fpDocGetObj(doc.get(), fpObjKeyMake(5, 0))->v.dict);
  // The order puts loads of other fonts between two loads of the same one, which would defeat a
  // cache that remembers just the last font. The second round starts with the font that ended the
  // first, so an immediate repeat is covered as well.
  for (int round = 0; round < 2; ++round)
    for (int i : {2, 0, 1, 0, 2}) EXPECT_EQ(fontOf(doc.get(), 3 + i), first[i]) << round << " " << i;
  // Three records for four font dictionaries, because the composite font and its descendant share
  // one. The ten repeated loads must have added none.
  EXPECT_EQ(listedFonts(doc.get()), 3);
  std::filesystem::remove_all(dir);
}

TEST(FontDocumentTest, TheOpenMakesTheControlFont) {
  folvo::EngineScope engine;
  std::filesystem::path dir = scratchDir("font-control");
  // The test loads no font itself, so what the document holds afterwards was made by the open.
  folvo::OpenDocPtr doc = openWithInfo(dir, "<< >>");
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  ASSERT_NE(doc->controlFont, nullptr);
  EXPECT_NE(fpFontIsControl(doc->controlFont), 0);
  EXPECT_EQ(doc->fonts, nullptr);  // it is not one of the document's fonts
  std::filesystem::remove_all(dir);
}

}  // namespace
