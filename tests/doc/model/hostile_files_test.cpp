// Small crafted files that once broke the reader: values defined by one
// read and used after its memory was gone, a trailer that ran a loop for
// minutes, a stray endstream that cut a page short and called it complete.
// The files are kept with the document fuzz target's regressions, whose
// replay runs each through open, page reading and a full save.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/objects/dict_find.h"
#include "core/objects/object_table.h"
#include "core/objects/repair_notes.h"
#include "core/parser/xref.h"
#include "doc/page/page.h"
#include "doc/page/page_parse.h"
#include "doc/page/page_state.h"
#include "doc/write/save.h"
#include "fonts/font/font_raw.h"
#include "fonts/type1/type1_program.h"
#include "fonts/font/font_record.h"
#include "list_nodes.h"
#include "open_test_support.h"
#include "support/pdf_builder.h"

namespace {

using folvo::test::listNodes;

constexpr char kSecondDefinition[] = "image-length-led-to-a-second-definition-of-the-image.pdf";

class HostileFilesTest : public folvo::test::OpenTest {
 protected:
  folvo::OpenDocPtr openKept(const char* name) {
    std::filesystem::path path = folvo::test::sourceDir() / "fuzz" / "regressions" / "document" / name;
    trvClearError();
    return folvo::OpenDocPtr(fpDocOpen(path.c_str()));
  }

  // Parses page `index` and counts its nodes of `kind`.
  static int parseAndCount(FPDoc* doc, int index, int kind, FPPage** page) {
    *page = fpDocGetPage(doc, index);
    EXPECT_NE(*page, nullptr) << trvGetErrorMsg();
    if (!*page) return -1;
    EXPECT_EQ(fpPageParse(*page), 0) << trvGetErrorMsg();
    int count = 0;
    for (const VisObj* node : listNodes(*page)) count += node->kind == kind;
    return count;
  }

  int save(FPDoc* doc) { return fpDocSave((dir_ / "saved.pdf").c_str(), doc, 0, 0, 0); }
};

// The trailer ran `60000 1 roll` nine million times; a trailer has no loops.
TEST_F(HostileFilesTest, TrailerLoopIsNoTrailerWord) {
  folvo::OpenDocPtr doc = openKept("trailer-running-a-postscript-loop-took-minutes.pdf");
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(doc->pageCount, 1);
  EXPECT_LT(doc->workDone, 100000);
}

// Page 1 defined a string and an array that page 2 used after page 1's
// memory was freed. Page content defines no names: both pages are read as
// far as they go and marked incomplete.
TEST_F(HostileFilesTest, ContentDefinesNoNames) {
  folvo::OpenDocPtr doc = openKept("content-def-string-used-after-its-page-was-freed.pdf");
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  FPPage* page = nullptr;
  EXPECT_EQ(parseAndCount(doc.get(), 0, kVisText, &page), 0);
  EXPECT_EQ(page->incomplete, 1);
  fpPageUnparse(page);
  fpPageRelease(page);
  EXPECT_EQ(parseAndCount(doc.get(), 1, kVisText, &page), 0);
  EXPECT_EQ(page->incomplete, 1);
  fpPageRelease(page);
  EXPECT_EQ(save(doc.get()), 0) << trvGetErrorMsg();
}

// A ToUnicode CMap defined a string of a mapping block, whose memory goes
// when the block ends; a second CMap used the name. The first keeps a copy
// and fails on its own; the second never sees the name. Neither font gets a
// map, and the text stays readable.
TEST_F(HostileFilesTest, CMapNamesDieWithTheirRead) {
  folvo::OpenDocPtr doc = openKept("cmap-def-of-block-string-used-after-the-block-was-freed.pdf");
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  FPPage* page = nullptr;
  EXPECT_EQ(parseAndCount(doc.get(), 0, kVisText, &page), 2);
  EXPECT_EQ(page->incomplete, 0);
  int fonts = 0;
  for (const FPFont* font = doc->fonts; font; font = font->next, ++fonts) EXPECT_EQ(font->toUnicode, nullptr);
  EXPECT_GE(fonts, 2);
  fpPageRelease(page);
  EXPECT_EQ(save(doc.get()), 0) << trvGetErrorMsg();
}

// A Type 1 program stored its decrypted file under a name and closed it; a
// second program read that name as a file. A program's file cannot be kept
// and its names go with it: the first fails to keep it, the second knows no
// such name, and the text is drawn with the fonts' fallbacks.
TEST_F(HostileFilesTest, Type1ProgramsShareNoNames) {
  folvo::OpenDocPtr doc = openKept("type1-closed-decrypted-file-run-by-name-in-next-program.pdf");
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  FPPage* page = nullptr;
  EXPECT_EQ(parseAndCount(doc.get(), 0, kVisText, &page), 2);
  EXPECT_EQ(page->incomplete, 0);
  std::multiset<int> failures;
  for (FPFont* font = doc->fonts; font; font = font->next) {
    if (FPStream* program = fpFontFindFontFile(doc.get(), font))
      failures.insert(fpFontParseType1Stream(doc.get(), program));
  }
  EXPECT_EQ(failures, (std::multiset<int>{kErrNoSuchObject, kErrTypeCheck}));
  fpPageRelease(page);
  EXPECT_EQ(save(doc.get()), 0) << trvGetErrorMsg();
}

// An object defined a name the next object used after the writer had
// emptied the memory of the first. Objects define no names: the first does
// not load (its "def" passed over as a stray word, it holds three values),
// the second reads without the name, and the save passes over the first,
// writing it as null (what a reference to it reads as) and saying so.
TEST_F(HostileFilesTest, ObjectsDefineNoNames) {
  folvo::OpenDocPtr doc = openKept("object-def-array-used-after-the-writers-buffer-emptied.pdf");
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(fpDocGetObj(doc.get(), fpObjKeyMake(5, 0)), nullptr);
  EXPECT_EQ(trvGetError(), kErrSyntax);
  FPObj* user = fpDocGetObj(doc.get(), fpObjKeyMake(6, 0));
  ASSERT_NE(user, nullptr) << trvGetErrorMsg();
  ASSERT_EQ(user->type, kObjArray);
  ASSERT_EQ(user->v.array->count, 1);
  EXPECT_EQ(user->v.array->elements[0].type, kObjString);
  const int32_t repairs = fpDocRepairCount(doc.get());
  ASSERT_EQ(save(doc.get()), 0) << trvGetErrorMsg();
  ASSERT_EQ(fpDocRepairCount(doc.get()), repairs + 1);
  EXPECT_NE(std::string(fpDocRepairNote(doc.get(), repairs)).find("Object 5 0 cannot be read: saved as null"),
            std::string::npos)
      << fpDocRepairNote(doc.get(), repairs);
  folvo::OpenDocPtr saved(fpDocOpen((dir_ / "saved.pdf").c_str()));
  ASSERT_NE(saved, nullptr) << trvGetErrorMsg();
  FPObj* lost = fpDocGetObj(saved.get(), fpObjKeyMake(5, 0));
  ASSERT_NE(lost, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(lost->type, kObjNull);
}

// A stray endstream inside the content ended its reading after one of its
// three paths, and the page still said it was complete. Now all three are
// read and the page is marked incomplete, so a save keeps its stream.
TEST_F(HostileFilesTest, EndstreamInsideContentMarksThePageIncomplete) {
  folvo::OpenDocPtr doc = openKept("content-endstream-ended-the-page-reported-complete.pdf");
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  FPPage* page = nullptr;
  EXPECT_EQ(parseAndCount(doc.get(), 0, kVisPath, &page), 3);
  EXPECT_EQ(page->incomplete, 1);
  EXPECT_FALSE(fpPageIsComplete(page));
  fpPageRelease(page);
}

// The image's /Length (object 6) has a table entry that leads to a second
// definition of the image's own number, inside another stream; reading it
// rebuilt the directory while the image was being read, and the image's
// entry went to that second definition, so that a later read drew another
// image. The image keeps its entry: its /Length, a string, does not read,
// and its data runs to its endstream, the 1 by 1 image of its own place.
TEST_F(HostileFilesTest, AnObjectBeingReadKeepsItsEntry) {
  folvo::OpenDocPtr doc = openKept(kSecondDefinition);
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  const FPObjKey image = fpObjKeyMake(5, 0);
  const long offset = fpDocGetObjOffset(doc.get(), image);
  FPPage* page = nullptr;
  EXPECT_EQ(parseAndCount(doc.get(), 0, kVisImage, &page), 1);
  fpPageRelease(page);
  EXPECT_EQ(doc->xrefRepaired, 1);
  EXPECT_EQ(fpDocGetObjOffset(doc.get(), image), offset);
  FPObj* read = fpDocGetObj(doc.get(), image);
  ASSERT_NE(read, nullptr) << trvGetErrorMsg();
  ASSERT_EQ(read->type, kObjFile);
  EXPECT_EQ(fpDictIntOr(read->v.stream->dict, "Width", -1), 1);
}

// No walk reads again an object whose read failed, even where the
// directory now names another place for it (here set by hand, as a rebuild
// once did): a save fails with the object's error, and the object stays
// what it was for every later use. The image's own text fails (a hundred
// and one stray words); a sound definition of its number stands inside
// another stream, where no rebuild takes it (two spaces in its header).
// The save passes over the object (as null) without reading it again.
TEST_F(HostileFilesTest, NoWalkReadsAgainAnObjectWhoseReadFailed) {
  std::string strays;
  for (int i = 0; i < 101; ++i) strays += " nan";
  const std::string sound =
      "5  0 obj\n<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
      "/BitsPerComponent 8 /Length 1 >>\nstream\nx\nendstream\nendobj\n";
  folvo::test::PdfBuilder pdf;
  pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 20 20] /Resources << /XObject << /Im1 5 0 R >> >> "
                 "/Contents 4 0 R >>")
      .stream(4, "<< >>", "q 10 0 0 10 0 0 cm /Im1 Do Q")
      .object(5, "[" + strays + " ]")
      .stream(7, "<< >>", sound)
      .trailer("/Root 1 0 R");
  const std::string bytes = pdf.build();
  folvo::OpenDocPtr doc = open(bytes);
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  const FPObjKey image = fpObjKeyMake(5, 0);
  FPPage* page = nullptr;
  EXPECT_EQ(parseAndCount(doc.get(), 0, kVisImage, &page), 0);
  fpPageRelease(page);
  EXPECT_EQ(fpDocGetObj(doc.get(), image), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "Object could not be read [5 0]");
  const std::size_t second = bytes.find("5  0 obj");
  ASSERT_NE(second, std::string::npos);
  for (int32_t i = 0; i < doc->xref->count; ++i)
    if (doc->xref->entries[i].number == 5) doc->xref->entries[i].offset = static_cast<long>(second);
  EXPECT_EQ(save(doc.get()), 0) << trvGetErrorMsg();
  EXPECT_EQ(fpDocGetObj(doc.get(), image), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "Object could not be read [5 0]");
  EXPECT_EQ(parseAndCount(doc.get(), 0, kVisImage, &page), 0);
  fpPageRelease(page);
}

}  // namespace
