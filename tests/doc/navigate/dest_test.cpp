// Destinations resolved into pages and views: explicit arrays, names of the
// catalog's /Dests, strings of the /Names /Dests tree and go-to actions, on
// hand-made documents of three pages (objects 10, 11 and 12).
#include "doc/navigate/dest.h"

#include <gtest/gtest.h>

#include <string>

#include "core/base/work_counter.h"
#include "core/objects/dict.h"
#include "core/objects/object_table.h"
#include "doc/arrange/page_edits.h"
#include "doc/navigate/page_map.h"
#include "doc/navigate/page_map_raii.h"
#include "open_test_support.h"
#include "pages_fixture.h"

namespace folvo::test {
namespace {

// Object 40 is the link under test, with `entries`; `extra` objects and
// catalog entries come with it.
PdfBuilder linkBuilder(const std::string& entries, const std::string& catalogExtra = "") {
  PdfBuilder builder = pagesBuilder(3);
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R " + catalogExtra + " >>")
      .object(40, "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] " + entries + " >>");
  return builder;
}

class DestTest : public OpenTest {
 protected:
  // Resolves link object 40 with the page map built, into dest_.
  int resolve(const PdfBuilder& builder) {
    doc_ = open(builder.build());
    EXPECT_NE(doc_, nullptr) << trvGetErrorMsg();
    if (!doc_) return -1;
    PageMapScope map(doc_.get());
    trvClearError();
    return fpAnnotGetDest(doc_.get(), link(), &dest_);
  }

  FPObj* link() { return fpDocGetObj(doc_.get(), fpObjKeyMake(40, 0)); }

  OpenDocPtr doc_;
  FPDestInfo dest_{};
};

TEST_F(DestTest, ViewsOfExplicitDestinations) {
  const struct {
    const char* dest;
    uint8_t fit;
    FPRect view;  // top, left, bottom, right
    float zoom;
  } rows[] = {
      {"[11 0 R /XYZ 100 700 0]", kDestFitXYZ, {700, 100, -1, -1}, 0},
      {"[11 0 R /XYZ null 650.5 2]", kDestFitXYZ, {650.5f, -1, -1, -1}, 2},
      {"[11 0 R /FitR 10 20 300 400]", kDestFitRect, {400, 10, 20, 300}, 0},
      {"[11 0 R /Fit]", kDestFitPage, {-1, -1, -1, -1}, 0},
      {"[11 0 R /FitH 792]", kDestFitPage, {-1, -1, -1, -1}, 0},
      {"[11 0 R]", kDestFitPage, {-1, -1, -1, -1}, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.dest);
    ASSERT_EQ(resolve(linkBuilder(std::string("/Dest ") + row.dest)), 0) << trvGetErrorMsg();
    EXPECT_EQ(dest_.source, kDestFromLink);
    EXPECT_EQ(dest_.fitKind, row.fit);
    EXPECT_EQ(dest_.pageNumber, 1);
    EXPECT_EQ(dest_.view.top, row.view.top);
    EXPECT_EQ(dest_.view.left, row.view.left);
    EXPECT_EQ(dest_.view.bottom, row.view.bottom);
    EXPECT_EQ(dest_.view.right, row.view.right);
    EXPECT_EQ(dest_.zoom, row.zoom);
    ASSERT_NE(dest_.pageDict, nullptr);
    EXPECT_EQ(dest_.pageDict->v.dict->ownKey, fpObjKeyMake(11, 0));
  }
}

TEST_F(DestTest, NamedDestinationsAndActions) {
  const std::string longName(200, 'n');
  const struct {
    std::string entries;
    std::string catalog;
    int32_t page;
  } rows[] = {
      {"/Dest (chapter)", "/Names << /Dests << /Names [(chapter) [12 0 R /Fit]] >> >>", 2},
      {"/Dest (ch1)", "/Names << /Dests << /Kids [50 0 R] >> >>", 0},
      {"/Dest (ch10)", "/Names << /Dests << /Kids [50 0 R] >> >>", 1},
      {"/Dest /Intro", "/Dests << /Intro << /D [11 0 R /XYZ 0 0 0] >> >>", 1},
      {"/Dest /Plain", "/Dests << /Plain [10 0 R /Fit] >>", 0},
      {"/A << /S /GoTo /D [12 0 R /Fit] >>", "", 2},
      {"/A << /S /GoTo /D (chapter) >>", "/Names << /Dests << /Names [(chapter) << /D [11 0 R /Fit] >>] >> >>", 1},
      // Keys are compared whole, however long.
      {"/Dest (" + longName + ")", "/Names << /Dests << /Names [(" + longName + ") [12 0 R /Fit]] >> >>", 2},
      // ... and byte by byte, a zero byte and what follows it included.
      {"/Dest (a\\000b)", "/Names << /Dests << /Names [(a) [10 0 R /Fit] (a\\000b) [12 0 R /Fit]] >> >>", 2},
      {"/Dest (a)", "/Names << /Dests << /Names [(a) [10 0 R /Fit] (a\\000b) [12 0 R /Fit]] >> >>", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.entries);
    PdfBuilder builder = linkBuilder(row.entries, row.catalog);
    builder.object(50, "<< /Limits [(ch1) (ch10)] /Names [(ch1) [10 0 R /Fit] (ch10) [11 0 R /Fit]] >>");
    ASSERT_EQ(resolve(builder), 0) << trvGetErrorMsg();
    EXPECT_EQ(dest_.pageNumber, row.page);
  }
}

TEST_F(DestTest, FailuresSayWhatIsMissing) {
  const struct {
    std::string entries;
    std::string catalog;
    int code;
    const char* message;
  } rows[] = {
      {"/A << /S /URI /URI (http://example.org) >>", "", kErrUnexpectedFormat, "Cannot deal with 'URI' action"},
      {"/A << /D [10 0 R /Fit] >>", "", kErrUnexpectedFormat, "'S' missing from action dict"},
      {"/A << /S /GoTo >>", "", kErrUnexpectedFormat, "'D' missing from action dict"},
      {"/Border [0 0 1]", "", kErrUnexpectedFormat, "Destination missing from bookmark or hyperlink"},
      {"/Dest [0 /Fit]", "", kErrUnexpectedFormat, "Unexpected destination format"},
      {"/Dest []", "", kErrNoSuchObject, "Destination invalid"},
      {"/Dest (nowhere)", "/Names << /Dests << /Names [(chapter) [12 0 R /Fit]] >> >>", kErrNoSuchObject,
       "Name not found in dests tree - 'nowhere'"},
      {"/Dest /Nowhere", "", kErrMissingKey, "/Dests Missing from dictionary"},
      {"/Dest /Nowhere", "/Dests null", kErrNoSuchObject, "Dests dictionary not found in document"},
      {"/Dest /Nowhere", "/Dests << /Intro [10 0 R /Fit] >>", kErrNoSuchObject,
       "Name not found in dests dictionary - 'Nowhere'"},
      {"/Dest /Intro", "/Dests << /Intro << /S /GoTo >> >>", kErrNoSuchObject, "'D' missing from dests dict entry"},
      {"/Dest 5", "", kErrUnexpectedFormat, "Require string for dest not name"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.entries);
    EXPECT_EQ(resolve(linkBuilder(row.entries, row.catalog)), row.code);
    EXPECT_STREQ(trvGetErrorMsg(), row.message);
  }
}

TEST_F(DestTest, AnnotationWithoutSubtypeIsRefused) {
  PdfBuilder builder = linkBuilder("");
  builder.object(40, "<< /Dest [10 0 R /Fit] >>");
  EXPECT_EQ(resolve(builder), kErrUnexpectedFormat);
  EXPECT_STREQ(trvGetErrorMsg(), "Subtype missing from annot dict");
}

// A destination whose page is no page of the document, or resolved with no
// page map, is found nowhere: never page 1.
TEST_F(DestTest, PagesOutsideTheMapAreNotFound) {
  PdfBuilder builder = linkBuilder("/Dest [60 0 R /Fit]");
  builder.object(60, "<< /Type /Page /MediaBox [0 0 10 10] >>");
  ASSERT_EQ(resolve(builder), 0) << trvGetErrorMsg();
  EXPECT_EQ(dest_.pageNumber, kPageNotFound);

  doc_ = open(linkBuilder("/Dest [10 0 R /Fit]").build());
  ASSERT_NE(doc_, nullptr);
  fpPageMapFree();
  ASSERT_EQ(fpAnnotGetDest(doc_.get(), link(), &dest_), 0);
  EXPECT_EQ(dest_.pageNumber, kPageNotFound);
}

// A map built for one document answers nothing for the pages of another.
TEST_F(DestTest, MapBelongsToItsDocument) {
  OpenDocPtr other = open(pagesBuilder(3).build(), "other.pdf");
  ASSERT_NE(other, nullptr);
  PageMapScope map(other.get());
  doc_ = open(linkBuilder("/Dest [11 0 R /Fit]").build());
  ASSERT_NE(doc_, nullptr);
  ASSERT_EQ(fpAnnotGetDest(doc_.get(), link(), &dest_), 0);
  EXPECT_EQ(dest_.pageNumber, kPageNotFound);
}

// Page numbers follow the document's page order, also after its pages moved.
TEST_F(DestTest, MapFollowsMovedPages) {
  doc_ = open(linkBuilder("/Dest [12 0 R /Fit]").build());
  ASSERT_NE(doc_, nullptr);
  ASSERT_EQ(fpDocMovePages(doc_.get(), 2, 1, 0, 1), 0) << trvGetErrorMsg();
  PageMapScope map(doc_.get());
  ASSERT_EQ(map.code(), 0);
  ASSERT_EQ(fpAnnotGetDest(doc_.get(), link(), &dest_), 0);
  EXPECT_EQ(dest_.pageNumber, 0);
}

// Destinations that lead back to themselves through actions and names end.
TEST_F(DestTest, CircularDestinationsEnd) {
  const struct {
    std::string entries;
    std::string catalog;
  } rows[] = {
      {"/Dest /A", "/Dests << /A << /D /B >> /B << /D /A >> >>"},
      {"/Dest (a)", "/Names << /Dests << /Names [(a) << /D (a) >>] >> >>"},
      {"/Dest [61 0 R /Fit]", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.entries);
    PdfBuilder builder = linkBuilder(row.entries, row.catalog);
    builder.object(61, "<< /A << /S /GoTo /D [61 0 R /Fit] >> >>");
    EXPECT_EQ(resolve(builder), kErrLimitCheck);
  }
}

TEST_F(DestTest, NameTreeLookupGivesTheNullObjectWhenAbsent) {
  doc_ = open(linkBuilder("", "/Names << /Dests << /Names [(x) 7] >> >>").build());
  ASSERT_NE(doc_, nullptr);
  EXPECT_EQ(fpDocLookupNameTree(doc_.get(), "Dests", "x", 1)->v.integer, 7);
  EXPECT_EQ(fpDocLookupNameTree(doc_.get(), "Dests", "y", 1)->type, kObjNull);
  EXPECT_EQ(fpDocLookupNameTree(doc_.get(), "Dests", "x\0", 2)->type, kObjNull);
  EXPECT_EQ(fpDocLookupNameTree(doc_.get(), "JavaScript", "x", 1)->type, kObjNull);
}

// A name is searched in its tree once per document: asked again it costs no
// step of the search (counted work), until an object of the document is
// stored again, which may have changed the tree. Names of another tree, or
// the key with a byte more, are other entries.
TEST_F(DestTest, NamesAreSearchedOncePerDocument) {
  doc_ = open(linkBuilder("", "/Names << /Dests 60 0 R /Other << /Names [(x) 9] >> >>")
                  .object(60, "<< /Kids [61 0 R] >>")
                  .object(61, "<< /Limits [(a) (x)] /Names [(a) 1 (m) 2 (x) 7] >>")
                  .build());
  ASSERT_NE(doc_, nullptr);
  const auto lookup = [&](const char* tree, const char* key, uint32_t length, uint64_t* work) {
    const uint64_t before = trvWorkDone();
    FPObj* value = fpDocLookupNameTree(doc_.get(), tree, key, length);
    *work = trvWorkDone() - before;
    return value;
  };
  uint64_t first = 0, again = 0, other = 0;
  EXPECT_EQ(lookup("Dests", "x", 1, &first)->v.integer, 7);
  EXPECT_GT(first, 0u);
  EXPECT_EQ(lookup("Dests", "x", 1, &again)->v.integer, 7);
  EXPECT_EQ(again, 0u);
  EXPECT_EQ(lookup("Other", "x", 1, &other)->v.integer, 9);
  EXPECT_GT(other, 0u);
  EXPECT_EQ(lookup("Dests", "x\0", 2, &other)->type, kObjNull);
  const FPObj leaf = *fpDocGetObj(doc_.get(), fpObjKeyMake(61, 0));
  ASSERT_EQ(fpDocStoreObj(doc_.get(), 61, 0, &leaf), 0);
  EXPECT_EQ(lookup("Dests", "x", 1, &again)->v.integer, 7);
  EXPECT_EQ(again, first) << "searched again after the tree's node was stored";
}

}  // namespace
}  // namespace folvo::test
