// Page annotations and their entries on hand-made documents: the /Annots
// array, new annotations and notes, action kinds, borders, colours, texts,
// icon names and link actions.
#include "doc/annots/annot.h"

#include <gtest/gtest.h>

#include <string>

#include "core/objects/dict.h"
#include "core/objects/object_table.h"
#include "core/parser/xref.h"
#include "doc/annots/page_annots.h"
#include "doc/model/change_state.h"
#include "core/objects/dict_find.h"
#include "doc/page/page.h"
#include "doc/page/page_state.h"
#include "pages_fixture.h"
#include "page_doc_test.h"

namespace folvo::test {
namespace {

// Page 1 (object 10) holds `annots`; annotation 40 is `annotation`.
PdfBuilder annotBuilder(const std::string& annotation,
                        const std::string& annots = "/Annots [40 0 R 41 0 R << /Subtype /Text /Rect [0 0 5 5] >>]") {
  // The default array mixes two references with a dictionary written in place, so index 2 is an
  // annotation that has no object number of its own.
  PdfBuilder builder = pagesBuilder(2, "");
  builder.object(10, "<< /Type /Page /Parent 3 0 R /Contents 30 0 R " + annots + " >>")
      .object(40, annotation)
      .object(41, "<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /A << /S /URI /URI (x) >> >>");
  return builder;
}

// Has neither /A nor /Dest, so a test that sets a link target must add an action first.
constexpr char kLink[] = "<< /Type /Annot /Subtype /Link /Rect [10 20 110 40] >>";

// Loads a small document whose annotation 40 each test words for itself, calls the annotation
// functions on it in memory, and compares the entries as they would be written. Most checks go
// through annotation() and entry(), so they see the dictionary itself and not only what the
// getters report.
class AnnotTest : public PageDocTest {
 protected:
  // Looks the object up in the current doc_ each time, so loops that load a new document per row
  // never hold a pointer into the previous one.
  FPObj* annotation() { return fpDocGetObj(doc_.get(), fpObjKeyMake(40, 0)); }

  std::string entry(const FPObj* annot, const char* key) {
    const FPObj* value = fpDictFindStored(annot->v.dict, key);
    return value ? serialise(doc_.get(), value) : "<none>";
  }
};

TEST_F(AnnotTest, AnnotsArrayFoundAddedAndDeleted) {
  FPDoc* doc = load(annotBuilder(kLink));
  ASSERT_EQ(fpPageGetAnnotCount(page_), 3);
  EXPECT_EQ(fpPageFindAnnot(page_, annotation()), 0);
  FPObj* direct = fpPageGetAnnot(page_, 2);
  ASSERT_NE(direct, nullptr);
  // The annotation written in place has no key to compare, yet the pointer that fpPageGetAnnot
  // returned must still lead back to its index.
  EXPECT_EQ(fpPageFindAnnot(page_, direct), 2);
  EXPECT_EQ(fpPageGetAnnot(page_, 3), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "Array index out of bounds");

  FPObj* added = fpAnnotNew(doc, &page_->mediaBox, "Square");
  ASSERT_NE(added, nullptr);
  // A new annotation belongs to no page until fpPageAddAnnot appends it, here behind the three
  // existing ones at index 3.
  EXPECT_EQ(fpPageFindAnnot(page_, added), -1);
  ASSERT_EQ(fpPageAddAnnot(page_, added), 0);
  EXPECT_EQ(fpPageFindAnnot(page_, added), 3);

  // The array now has four entries, so 4 is the first index past the end.
  EXPECT_EQ(fpPageDeleteAnnot(page_, 4), kErrOutOfRange);
  EXPECT_STREQ(trvGetErrorMsg(), "Index out of range for fpPageDeleteAnnot");
  // Index 1 is object 41. Deleting it also drops the object, whose offset then reads 0, and moves
  // the added annotation from index 3 to 2.
  ASSERT_EQ(fpPageDeleteAnnot(page_, 1), 0);
  EXPECT_EQ(fpPageGetAnnotCount(page_), 3);
  EXPECT_EQ(fpDocGetObjOffset(doc, fpObjKeyMake(41, 0)), 0);
  EXPECT_EQ(fpPageFindAnnot(page_, added), 2);
}

TEST_F(AnnotTest, PageWithoutAnnots) {
  load(annotBuilder(kLink, ""));
  EXPECT_EQ(fpPageGetAnnotCount(page_), 0);
  EXPECT_EQ(fpPageGetAnnot(page_, 0), nullptr);
  EXPECT_EQ(fpPageFindAnnot(page_, annotation()), -1);
  // Without an /Annots array a delete counts as done, unlike a bad index into an existing array,
  // which gives kErrOutOfRange.
  EXPECT_EQ(fpPageDeleteAnnot(page_, 0), 0);
}

// A bare /Dest counts as GoTo, and a missing /Type is accepted while a wrong one is not. A null
// kind is no proof of an error: an action without /S, or an annotation without /Subtype, gives
// null with code 0.
TEST_F(AnnotTest, ActionKinds) {
  const struct {
    const char* annotation;
    const char* kind;  // null: none
    int code;
    const char* message;
  } rows[] = {
      {"<< /Type /Annot /Subtype /Link /Dest [11 0 R /Fit] >>", "GoTo", 0, ""},
      {"<< /Subtype /Link /A << /S /URI /URI (u) >> >>", "URI", 0, ""},
      {"<< /Type /Annot /Subtype /Link /A << /URI (u) >> >>", nullptr, 0, ""},
      {"<< /Type /Annot /Subtype /Link >>", nullptr, kErrSyntax, "Not a valid annot (no dest or action)"},
      {"<< /Type /Thing /Subtype /Link /Dest [11 0 R /Fit] >>", nullptr, kErrTypeCheck, "Not an annotation"},
      {"<< /Subtype /Text >>", nullptr, kErrTypeCheck, "Not a link annotation"},
      {"<< /Rect [0 0 1 1] >>", nullptr, 0, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.annotation);
    load(annotBuilder(row.annotation));
    // Some rows expect code 0 and an empty message, so an error left by an earlier row must not
    // linger.
    trvClearError();
    const FPName* kind = fpAnnotGetActionType(annotation());
    // EXPECT_STREQ takes null on either side and holds for two nulls, which covers the rows
    // without a kind.
    EXPECT_STREQ(kind ? kind->text : nullptr, row.kind);
    EXPECT_EQ(trvGetError(), row.code);
    EXPECT_STREQ(trvGetErrorMsg(), row.message);
  }
}

// The target is a URI string, a plain file string or a file specification, where /UF wins over /F:
// b.pdf is chosen over a.pdf. A value that is no string, an empty specification or a bare /Dest
// gives null.
TEST_F(AnnotTest, ActionTargets) {
  const struct {
    const char* annotation;
    const char* target;  // null: none
  } rows[] = {
      {"<< /Subtype /Link /A << /S /URI /URI (https://example.org/) >> >>", "https://example.org/"},
      {"<< /Subtype /Link /A << /S /Launch /F (notes.txt) >> >>", "notes.txt"},
      {"<< /Subtype /Link /A << /S /GoToR /F << /Type /Filespec /F (a.pdf) /UF (b.pdf) >> >> >>", "b.pdf"},
      {"<< /Subtype /Link /A << /S /GoToR /F << /Type /Filespec /F (a.pdf) >> >> >>", "a.pdf"},
      {"<< /Subtype /Link /A << /S /URI /URI /NotAString >> >>", nullptr},
      {"<< /Subtype /Link /A << /S /Launch /F << /Type /Filespec >> >> >>", nullptr},
      {"<< /Subtype /Link /Dest [11 0 R /Fit] >>", nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.annotation);
    load(annotBuilder(row.annotation));
    uint32_t length = 0;
    const uint8_t* bytes = fpAnnotGetActionTarget(annotation(), &length);
    if (!row.target) {
      EXPECT_EQ(bytes, nullptr);
      continue;
    }
    ASSERT_NE(bytes, nullptr);
    // The string is built from the returned length, so nothing here relies on a terminating zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), length), row.target);
  }
}

// The width is the third array element, cut to a whole number (2.7 reads as 2), and a fourth
// element that is an array means dashed. A missing array, a short one or a width that is no number
// reads as 1, solid. Setting writes a whole new array, with [3] as the dash pattern when dashed.
TEST_F(AnnotTest, Borders) {
  const struct {
    const char* border;
    int32_t width;
    int dashed;
    int32_t newWidth;
    int newDashed;
    const char* written;
  } rows[] = {
      {"", 1, 0, 2, 1, "[0 0 2 [3]]"},
      {"/Border [0 0 3]", 3, 0, 2, 1, "[0 0 2 [3]]"},
      {"/Border [0 0 2.7 [3]]", 2, 1, 4, 0, "[0 0 4]"},
      {"/Border [0 0 /Wide]", 1, 0, 0, 0, "[0 0 0]"},
      {"/Border [1 1]", 1, 0, 1, 0, "[0 0 1]"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.border);
    load(annotBuilder(std::string("<< /Subtype /Link ") + row.border + " >>"));
    // Both start at -1, a value no row expects, so an output left unwritten fails the check.
    int32_t width = -1;
    int dashed = -1;
    ASSERT_EQ(fpAnnotGetBorderWidth(annotation(), &width, &dashed), 0);
    EXPECT_EQ(width, row.width);
    EXPECT_EQ(dashed, row.dashed);
    ASSERT_EQ(fpAnnotSetBorderWidth(annotation(), row.newWidth, row.newDashed), 0);
    EXPECT_EQ(entry(annotation(), "Border"), row.written);
  }
  // A zero-filled object is no dictionary, so the call must refuse it before touching its
  // contents.
  FPObj notDict{};
  EXPECT_EQ(fpAnnotSetBorderWidth(&notDict, 1, 0), kErrTypeCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "fpAnnotSetBorderWidth: Not an annot");
}

TEST_F(AnnotTest, ColoursAndRectangles) {
  load(annotBuilder("<< /Subtype /Link /R [1 2 3 4] /Rect [10 20 30 40] /C [1] >>"));
  float r = -1, g = -1, b = -1;
  // /C [1] has one component where three are needed; that is an error, whereas a missing /C, tried
  // below, reads as black.
  EXPECT_EQ(fpAnnotGetColour(annotation(), &r, &g, &b), kErrSyntax);
  EXPECT_STREQ(trvGetErrorMsg(), "Array too short for annot colour");
  ASSERT_EQ(fpAnnotSetColour(annotation(), 0.5f, 0, 1), 0);
  ASSERT_EQ(fpAnnotGetColour(annotation(), &r, &g, &b), 0);
  EXPECT_EQ((std::vector<float>{r, g, b}), (std::vector<float>{0.5f, 0, 1}));
  fpAnnotRemoveKey(annotation(), "C");
  ASSERT_EQ(fpAnnotGetColour(annotation(), &r, &g, &b), 0);
  EXPECT_EQ((std::vector<float>{r, g, b}), (std::vector<float>{0, 0, 0}));

  FPRect rect{};
  fpAnnotGetRect(annotation(), &rect);  // the legacy /R first
  // /R gives 3 here, /Rect would give 30.
  EXPECT_EQ(rect.right, 3);
  const FPRect moved{8, 5, 6, 7};
  // Setting changes the entry that reading prefers, so /R gets the new numbers and /Rect keeps its
  // own.
  ASSERT_EQ(fpAnnotSetRect(annotation(), &moved), 0);
  EXPECT_EQ(entry(annotation(), "R"), "[5.0 6.0 7.0 8.0]");
  EXPECT_EQ(entry(annotation(), "Rect"), "[10 20 30 40]");
  fpAnnotRemoveKey(annotation(), "R");
  fpAnnotRemoveKey(annotation(), "Rect");
  // fpAnnotSetRect needs an existing rectangle entry to overwrite; fpAnnotPutRect creates /Rect
  // when there is none.
  EXPECT_EQ(fpAnnotSetRect(annotation(), &moved), kErrMissingKey);
  ASSERT_EQ(fpAnnotPutRect(doc_.get(), annotation(), &moved), 0);
  EXPECT_EQ(entry(annotation(), "Rect"), "[5.0 6.0 7.0 8.0]");
}

TEST_F(AnnotTest, NewAnnotationAndNote) {
  FPDoc* doc = load(annotBuilder(kLink, ""));
  // In the order top, left, bottom, right, so /Rect is expected as [10.0 20.0 110.0 40.0].
  const FPRect rect{40, 10, 20, 110};
  FPObj* link = fpAnnotNew(doc, &rect, "Link");
  ASSERT_NE(link, nullptr);
  const struct {
    const char* key;
    const char* value;
  } entries[] = {{"Type", "/Annot"}, {"Subtype", "/Link"}, {"Border", "[0 0 1]"}, {"C", "[0.0 0.0 0.0]"},
                 {"H", "/I"}, {"Rect", "[10.0 20.0 110.0 40.0]"}};
  for (const auto& expected : entries) EXPECT_EQ(entry(link, expected.key), expected.value) << expected.key;

  // Making an annotation leaves the page untouched; creating a note modifies it at once, because
  // the popup is attached inside that call.
  EXPECT_FALSE(fpPageIsModified(page_));
  const FPRect popupRect{300, 200, 100, 400};
  FPObj* note = fpAnnotCreateTextNote(doc, page_, &rect, &popupRect, 1);
  ASSERT_NE(note, nullptr) << trvGetErrorMsg();
  EXPECT_TRUE(fpPageIsModified(page_));
  ASSERT_EQ(fpPageGetAnnotCount(page_), 1);  // the popup; the caller adds the note
  const FPObj* popup = fpPageGetAnnot(page_, 0);
  EXPECT_EQ(entry(popup, "Subtype"), "/Popup");
  EXPECT_EQ(entry(popup, "Open"), "true");
  EXPECT_EQ(entry(popup, "F"), "28");
  // Note and popup refer to each other by object key, and both links stand before the caller adds
  // the note to the page.
  EXPECT_EQ(fpDictFindStored(popup->v.dict, "Parent")->v.key, note->v.dict->ownKey);
  EXPECT_EQ(entry(note, "Subtype"), "/Text");
  EXPECT_EQ(entry(note, "Type"), "/Annot");
  EXPECT_EQ(entry(note, "F"), "28");
  EXPECT_EQ(fpDictFindStored(note->v.dict, "Popup")->v.key, popup->v.dict->ownKey);
}

TEST_F(AnnotTest, TextsKeptAsTextStrings) {
  FPDoc* doc = load(annotBuilder("<< /Subtype /Text /Contents (plain) >>"));
  // Plain ASCII is stored one byte a character, even when it comes in as UTF-16.
  ASSERT_EQ(fpAnnotSetTextW(doc, annotation(), u"plain", "Contents"), 0);
  EXPECT_EQ(entry(annotation(), "Contents"), "(plain)");
  ASSERT_EQ(fpAnnotSetTextW(doc, annotation(), u"\u03A3\u03B7\u03BC", "Contents"), 0);
  // Other text is stored as big-endian UTF-16 behind a byte order mark: \376\377 is FE FF, and
  // \003\243 is 03 A3, the first letter.
  EXPECT_EQ(entry(annotation(), "Contents"), "(\\376\\377\\003\\243\\003\\267\\003\\274)");
  ASSERT_EQ(fpAnnotSetText(doc, annotation(), "Ann", "T"), 0);
  EXPECT_EQ(entry(annotation(), "T"), "(Ann)");
  // Null text removes the key instead of storing an empty string.
  ASSERT_EQ(fpAnnotSetTextW(doc, annotation(), nullptr, "Contents"), 0);
  ASSERT_EQ(fpAnnotSetText(doc, annotation(), nullptr, "T"), 0);
  EXPECT_EQ(entry(annotation(), "Contents"), "<none>");
  EXPECT_EQ(entry(annotation(), "T"), "<none>");
}

TEST_F(AnnotTest, IconNames) {
  FPDoc* doc = load(annotBuilder("<< /Subtype /Text /NM (n1) >>"));
  char name[16];
  fpAnnotGetIconName(annotation(), name, sizeof name);
  // Without a /Name the getter falls back to "Note", yet fpAnnotHasStandardIcon below still says
  // no, as no icon was named.
  EXPECT_STREQ(name, "Note");
  fpAnnotGetIconName(nullptr, name, sizeof name);
  EXPECT_STREQ(name, "");
  EXPECT_FALSE(fpAnnotHasStandardIcon(annotation()));
  ASSERT_EQ(fpAnnotSetIconName(doc, annotation(), "Key"), 0);
  EXPECT_TRUE(fpAnnotHasStandardIcon(annotation()));
  // Setting the icon name also drops /NM.
  EXPECT_EQ(entry(annotation(), "NM"), "<none>");
  // The whole name must match: "KeyRing" starts with the standard name "Key" but is not standard.
  ASSERT_EQ(fpAnnotSetIconName(doc, annotation(), "KeyRing"), 0);
  EXPECT_FALSE(fpAnnotHasStandardIcon(annotation()));
  // Four bytes hold three characters and the terminator, so "KeyRing" is cut to "Key".
  fpAnnotGetIconName(annotation(), name, 4);
  EXPECT_STREQ(name, "Key");
  ASSERT_EQ(fpAnnotSetIconName(doc, annotation(), nullptr), 0);
  EXPECT_EQ(entry(annotation(), "Name"), "<none>");
}

// The icon file's base name decides; the folders it lies in never do.
TEST_F(AnnotTest, IconFilesByBaseName) {
  // NoteDown.pdf is both standard and down, so the ending does not hide the name before it. The
  // folders Notes and Downloads contain telling words that must not count, with slashes or
  // backslashes.
  const struct {
    const char* path;
    int standard;
    int down;
  } rows[] = {
      {"icons/Note.pdf", 1, 0},
      {"icons/NoteDown.pdf", 1, 1},
      {"/home/me/Notes/Star.pdf", 0, 0},
      {"C:\\Users\\me\\Downloads\\Star.pdf", 0, 0},
      {"/Downloads/Comments/StarDown.pdf", 0, 1},
      {"Paragraph.pdf", 1, 0},
      {"", 0, 0},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(isStandardIconPath(row.path), row.standard) << row.path;
    EXPECT_EQ(isDownIconPath(row.path), row.down) << row.path;
  }
}

TEST_F(AnnotTest, LinkActionsAndDestinations) {
  FPDoc* doc = load(annotBuilder(kLink));
  // kLink has no /A, and the setter does not create one.
  EXPECT_EQ(fpAnnotSetActionURI(doc, annotation(), "http://example.org/"), kErrMissingKey);
  ASSERT_NE(fpAnnotAddAction(annotation(), "GoTo"), nullptr);
  // A null document gives 0, not an error.
  EXPECT_EQ(fpAnnotSetActionURI(nullptr, annotation(), "ignored"), 0);
  // Page index 1 is the second page, object 11, and the destination stores a reference to it.
  ASSERT_EQ(fpAnnotSetDestXYZ(doc, annotation(), 1, FPPoint{72, 700}, 1.5f), 0);
  EXPECT_EQ(serialise(doc, fpDictFind(fpDictFindDict(annotation()->v.dict, "A"), "D")), "[11 0 R /XYZ 72.0 700.0 1.5]");
  // The corners come as top left (10, 400) and bottom right (300, 20); /FitR is written left,
  // bottom, right, top. Each setter replaces the previous /D.
  ASSERT_EQ(fpAnnotSetDestFitR(doc, annotation(), 0, FPPoint{10, 400}, FPPoint{300, 20}), 0);
  EXPECT_EQ(serialise(doc, fpDictFind(fpDictFindDict(annotation()->v.dict, "A"), "D")),
            "[10 0 R /FitR 10.0 20.0 300.0 400.0]");
  ASSERT_EQ(fpAnnotSetDestFit(doc, annotation(), 1), 0);
  EXPECT_EQ(serialise(doc, fpDictFind(fpDictFindDict(annotation()->v.dict, "A"), "D")), "[11 0 R /Fit]");
  // The document has two pages, so index 2 is one too far.
  EXPECT_EQ(fpAnnotSetDestFit(doc, annotation(), 2), kErrOutOfRange);
  EXPECT_STREQ(fpAnnotGetActionType(annotation())->text, "GoTo");

  // A launch action's file is kept as given; nothing runs it.
  ASSERT_NE(fpAnnotAddAction(annotation(), "Launch"), nullptr);
  ASSERT_EQ(fpAnnotSetActionFile(doc, annotation(), "rm -rf ~; calc.exe"), 0);
  EXPECT_EQ(serialise(doc, fpDictFind(fpDictFindDict(annotation()->v.dict, "A"), "F")), "(rm -rf ~; calc.exe)");
  FPObj notDict{};
  EXPECT_EQ(fpAnnotAddAction(&notDict, "URI"), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "fpAnnotAddAction: Not an annot");
}

}  // namespace
}  // namespace folvo::test
