/*
 * Checks how the widgets of a page's /Annots are placed among its content objects, and how form
 * field attributes, options and values are read. loadWidgets builds a small document around the
 * given annotations and objects, fpPageAddWidgets turns the widgets into nodes, and the tests
 * compare the kinds, matrices and boxes of those nodes. The field tests reuse that fixture with
 * empty /Annots and hand single dictionaries to the field functions through a PageWidget.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content_test_support.h"
#include "core/objects/array.h"
#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/objects/object_table.h"
#include "core/objects/dict_find.h"
#include "doc/model/form_fields.h"
#include "doc/page/widget_place.h"
#include "support/geometry_expect.h"
#include "support/growth.h"

namespace folvo::test {
namespace {

// The box is 100 by 20, the same size as the /Rect used in the placement tests, so their matrices
// hold a move or a quarter turn and no scale.
const char kAppearance[] = "<< /Type /XObject /Subtype /Form /BBox [0 0 100 20] >>";

// Page 3 with the given /Annots; appearance streams 10 ("0 0 5 5 re f"),
// 11 and 12 (each one line), and page 5, another page.
PdfBuilder widgetDocument(const std::string& annots) {
  PdfBuilder builder;
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Resources << >> /Annots " + annots + " >>")
      .object(5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>")
      .stream(10, kAppearance, "0 0 5 5 re f")
      .stream(11, kAppearance, "0 0 m 1 1 l S")
      .stream(12, kAppearance, "0 0 m 2 2 l S")
      .trailer("/Root 1 0 R");
  return builder;
}

// Reloads a page around given widgets and offers views of the result; the field tests below build
// on it.
class WidgetTest : public ContentTest {
 protected:
  // Loads page 3 with `annots` and the numbered objects as given.
  void loadWidgets(const std::string& annots, const std::vector<std::pair<int, std::string>>& objects = {}) {
    // Frees the page of the load before, so a test can call this once for each row of its table.
    fpPageFree(page);
    page = nullptr;
    PdfBuilder builder = widgetDocument(annots);
    for (const auto& [number, body] : objects) builder.object(number, body);
    load(builder);
    // Clears what loading may have left behind, so an error read later comes from the call under
    // test.
    trvClearError();
  }

  FPDict* dictObject(int number) {
    FPObj* object = fpDocGetObj(doc, fpObjKeyMake(static_cast<uint32_t>(number), 0));
    // A missing object and one of another type both give null; a stream is not a dictionary here.
    return object && object->type == kObjDict ? object->v.dict : nullptr;
  }

  // Collects start nodes only, so there is one entry for each placed form, in the order of the
  // page.
  std::vector<VisForm*> forms() {
    std::vector<VisForm*> list;
    for (VisObj* n : nodes()) {
      if (n->kind == kVisFormStart) list.push_back(fpVisForm(n));
    }
    return list;
  }
};

TEST_F(WidgetTest, AppearanceRunsAsAFormAtTheRect) {
  loadWidgets("[20 0 R]", {{20, "<< /Subtype /Widget /Rect [10 20 110 40] /AP << /N 10 0 R >> >>"}});
  ASSERT_EQ(fpPageAddWidgets(page), 0) << trvGetErrorMsg();
  ASSERT_EQ(kinds(), (std::vector<int>{kVisGSave, kVisFormStart, kVisPath, kVisFormEnd, kVisGRestore}));
  VisForm* form = forms()[0];
  // The form comes from the /AP dictionary and not from the page's resources, so its name is the
  // key it has there.
  EXPECT_STREQ(form->resourceName->text, "N");
  EXPECT_EQ(form->widgetDict, dictObject(20));
  EXPECT_EQ(form->appearanceDict, fpDictFindDict(dictObject(20), "AP"));
  EXPECT_TRUE(matrixNear(form->invokeMatrix, {1, 0, 0, 1, 10, 20}));
  // The box is top, left, bottom, right. The stream fills 0 0 5 5, which the move by (10, 20)
  // takes to x 10 to 15 and y 20 to 25.
  EXPECT_TRUE(rectNear(paths()[0]->obj.bbox, {25, 10, 20, 15}));
  // Both stacks are back where they began: no saved state is left open and no form is left on the
  // stack, which is empty at -1.
  EXPECT_EQ(page->gstateDepth, 0);
  EXPECT_EQ(page->formResourcesTop, -1);
}

// The turn moves the form's origin to another corner of the rect: lower left for 0, lower right
// (110, 20) for 90, upper right for 180, upper left for 270. Turns wrap round, so -90 equals 270
// and 450 equals 90, while 45 is no quarter turn and counts as 0.
TEST_F(WidgetTest, TurnsFollowMKR) {
  struct Row {
    const char* r;
    FPMatrix expected;
  } rows[] = {
      {"0", {1, 0, 0, 1, 10, 20}},   {"90", {0, 1, -1, 0, 110, 20}}, {"180", {-1, 0, 0, -1, 110, 40}},
      {"270", {0, -1, 1, 0, 10, 40}}, {"-90", {0, -1, 1, 0, 10, 40}}, {"450", {0, 1, -1, 0, 110, 20}},
      {"45", {1, 0, 0, 1, 10, 20}},
  };
  for (const Row& row : rows) {
    // The rect's corners are given in reverse order; the expected matrices hold only if they are
    // sorted first.
    loadWidgets("[20 0 R]", {{20, std::string("<< /Subtype /Widget /Rect [110 40 10 20] /MK << /R ") + row.r +
                                      " >> /AP << /N 10 0 R >> >>"}});
    ASSERT_EQ(fpPageAddWidgets(page), 0) << row.r;
    ASSERT_EQ(forms().size(), 1u) << row.r;
    EXPECT_TRUE(matrixNear(forms()[0]->invokeMatrix, row.expected)) << "/R " << row.r;
  }
}

// The page content ends with a doubled scale and a clip still in force. Neither may reach the
// widget, whose rect is in the page's default space.
TEST_F(WidgetTest, PlacedInDefaultSpaceWhateverTheContentLeft) {
  loadWidgets("[20 0 R]", {{20, "<< /Subtype /Widget /Rect [10 20 110 40] /AP << /N 10 0 R >> >>"}});
  ASSERT_EQ(run("2 0 0 2 50 50 cm 0 0 10 10 re W n"), 0);
  ASSERT_EQ(fpPageAddWidgets(page), 0);
  EXPECT_TRUE(matrixNear(forms()[0]->invokeMatrix, {1, 0, 0, 1, 10, 20}));
  // Widgets are added after the content, so the last path is the one from the appearance.
  VisPath* path = paths().back();
  EXPECT_EQ(path->obj.clipParent, nullptr);
  EXPECT_EQ(page->gstate.ctm.a, 2);  // the page's state is back as it was
}

// Here /N is a dictionary of states, and /AS picks the stream. With no /AS, or with a state that
// is not listed, nothing is placed, and this is no error.
TEST_F(WidgetTest, StatesChooseTheAppearance) {
  struct Row {
    const char* as;
    int forms;
    FPObjKey stream;
  } rows[] = {
      {"/AS /On", 1, fpObjKeyMake(11, 0)},
      {"/AS /Off", 1, fpObjKeyMake(12, 0)},
      {"", 0, 0},  // a state dictionary without /AS places nothing
      {"/AS /Gone", 0, 0},
  };
  for (const Row& row : rows) {
    loadWidgets("[20 0 R]", {{20, std::string("<< /Subtype /Widget /Rect [0 0 10 10] ") + row.as +
                                      " /AP << /N << /On 11 0 R /Off 12 0 R >> >> >>"}});
    ASSERT_EQ(fpPageAddWidgets(page), 0) << row.as;
    ASSERT_EQ(static_cast<int>(forms().size()), row.forms) << row.as;
    // The lookup must agree with the placement: it gives the dictionary of the very stream that
    // was placed, or null where none was.
    FPDict* dict = fpWidgetAppearanceDict(dictObject(20), page);
    if (row.forms) {
      EXPECT_EQ(forms()[0]->formStream->dict->ownKey, row.stream);
      EXPECT_EQ(dict, forms()[0]->formStream->dict);
    } else {
      EXPECT_EQ(dict, nullptr);
    }
  }
}

// A broken appearance or rect makes the whole call return its error. An /AP without /N is not
// broken: the widget just has no normal appearance, so the result is 0 and nothing is placed. Rows
// with a null message check the code alone.
TEST_F(WidgetTest, BadAppearancesFailWithTheirErrors) {
  struct Row {
    const char* widget;
    int code;
    const char* message;
  } rows[] = {
      {"/AP 7 /Rect [0 0 1 1]", kErrUnexpectedFormat, "AcroForm Text Field apperance dict"},
      {"/AP << /N 5 >> /Rect [0 0 1 1]", kErrUnexpectedFormat, "Bad format for AcroForm Text Field apperance stream"},
      {"/AP << /N 10 0 R >>", kErrMissingKey, nullptr},
      {"/AP << /N 10 0 R >> /Rect [0 0 1]", kErrSyntax, nullptr},
      {"/AP << /D 10 0 R >> /Rect [0 0 1 1]", 0, nullptr},
  };
  for (const Row& row : rows) {
    loadWidgets("[20 0 R]", {{20, std::string("<< /Subtype /Widget ") + row.widget + " >>"}});
    EXPECT_EQ(fpPageAddWidgets(page), row.code) << row.widget;
    if (row.message) {
      EXPECT_STREQ(trvGetErrorMsg(), row.message);
    }
    // A failure must not leave a started form behind on the page.
    EXPECT_TRUE(forms().empty());
  }
}

// A widget without /AP becomes a group around its kids. Object 20 opens a group and places 21; 22
// has no appearance either, so it opens an inner group and places 23. Object 20 is listed again at
// both levels and skipped both times, because it is already being walked.
TEST_F(WidgetTest, FieldsWithoutAppearanceGroupTheirKids) {
  loadWidgets("[20 0 R]", {{20, "<< /Subtype /Widget /Rect [0 0 50 50] /Kids [21 0 R 22 0 R 20 0 R] >>"},
                           {21, "<< /Rect [0 0 10 10] /AP << /N 11 0 R >> /Parent 20 0 R >>"},
                           {22, "<< /Kids [20 0 R 23 0 R] >>"},
                           {23, "<< /Rect [5 5 10 10] /AP << /N 12 0 R >> >>"}});
  ASSERT_EQ(fpPageAddWidgets(page), 0) << trvGetErrorMsg();
  EXPECT_EQ(kinds(), (std::vector<int>{kVisWidgetStart, kVisGSave, kVisFormStart, kVisPath, kVisFormEnd,
                                       kVisGRestore, kVisWidgetStart, kVisGSave, kVisFormStart, kVisPath,
                                       kVisFormEnd, kVisGRestore, kVisWidgetEnd, kVisWidgetEnd}));
  VisObj* start = nodes()[0];
  // Top, left, bottom, right again: /Rect [0 0 50 50] has its top and right edges at 50.
  EXPECT_TRUE(rectNear(start->bbox, {50, 0, 0, 50}));
  EXPECT_EQ(fpVisWidget(start)->widget.v.dict, dictObject(20));
}

// The walk stops at the number 7 with an error, but the end node is still written, so start and
// end nodes stay paired for whoever reads the list.
TEST_F(WidgetTest, AKidThatIsNoDictionaryStopsButClosesTheGroup) {
  loadWidgets("[20 0 R]", {{20, "<< /Subtype /Widget /Kids [21 0 R 7] >>"},
                           {21, "<< /Rect [0 0 10 10] /AP << /N 11 0 R >> >>"}});
  EXPECT_EQ(fpPageAddWidgets(page), kErrTypeCheck);
  std::vector<int> list = kinds();
  EXPECT_EQ(list.front(), kVisWidgetStart);
  EXPECT_EQ(list.back(), kVisWidgetEnd);
}

// Objects 20 to 119 each hold the next one as their only kid. No object comes twice, so the check
// for repeats cannot end this walk; only the limit on depth can.
TEST_F(WidgetTest, DeepKidChainsStopAtTheLimit) {
  std::vector<std::pair<int, std::string>> objects;
  for (int i = 0; i < 100; ++i) {
    objects.push_back({20 + i, "<< /Subtype /Widget /Kids [" + std::to_string(21 + i) + " 0 R] >>"});
  }
  objects.push_back({120, "<< /Rect [0 0 1 1] /AP << /N 10 0 R >> >>"});
  loadWidgets("[20 0 R]", objects);
  EXPECT_EQ(fpPageAddWidgets(page), kErrLimitCheck);
}

TEST_F(WidgetTest, ManyKidsAreWalkedInLinearWork) {
  // Widgets whose kids say nothing of their page: every kid is asked, each
  // once, and placed, each once.
  expectLinearGrowth(
      500,
      [&](int n) {
        std::string kids;
        std::vector<std::pair<int, std::string>> objects;
        for (int i = 0; i < n; ++i) {
          // Kid numbers start at 30 to stay clear of the two widgets, 20 and 21.
          kids += std::to_string(30 + i) + " 0 R ";
          objects.push_back({30 + i, "<< /Rect [0 0 1 1] >>"});
        }
        // Both widgets list the same kids, but each in an array of its own. The next test lets
        // them share one array object.
        objects.push_back({20, "<< /Subtype /Widget /Kids [" + kids + "] >>"});
        objects.push_back({21, "<< /Subtype /Widget /Kids [" + kids + "] >>"});
        loadWidgets("[20 0 R 21 0 R]", objects);
        EXPECT_EQ(fpPageAddWidgets(page), 0) << trvGetErrorMsg();
      },
      1 << 20);
}

// Widgets that share one list of kids (a form of a hundred widgets over one
// list of thousands): the list is asked and placed once for the page, each
// kid once, so the page holds a group a widget and one a kid.
TEST_F(WidgetTest, KidListsSharedByWidgetsAreWalkedOnce) {
  constexpr int kWidgets = 50;
  constexpr int kKids = 400;
  std::vector<std::pair<int, std::string>> objects;
  std::string kids;
  for (int i = 0; i < kKids; ++i) {
    kids += std::to_string(100 + i) + " 0 R ";
    objects.push_back({100 + i, "<< /Rect [0 0 1 1] >>"});
  }
  // The list is an object by itself, so the 50 widgets all refer to the same array.
  objects.push_back({19, "[" + kids + "]"});
  std::string annots;
  for (int i = 0; i < kWidgets; ++i) {
    annots += std::to_string(20 + i) + " 0 R ";
    objects.push_back({20 + i, "<< /Subtype /Widget /Kids 19 0 R >>"});
  }
  loadWidgets("[" + annots + "]", objects);
  ASSERT_EQ(fpPageAddWidgets(page), 0) << trvGetErrorMsg();
  std::size_t starts = 0;
  for (int kind : kinds()) starts += kind == kVisWidgetStart;
  // 50 widgets and 400 kids give 450 groups. Walking the list again for each widget would give 50
  // + 50 * 400 = 20050.
  EXPECT_EQ(starts, static_cast<std::size_t>(kWidgets + kKids));
  // The kids have no appearance, so the groups hold nothing but other groups, and the nodes are
  // just the starts and as many ends.
  EXPECT_EQ(kinds().size(), 2 * starts);
}

// fpWidgetOnPage answers 1 for this page, 0 for another, -1 when nothing tells, or an error code.
// Without /P the kids are asked, and one kid on this page is enough: 22 leads to 24, which names
// page 3. Only a clear 0 leaves the widget out; an unknown page or a bad /P still places it.
TEST_F(WidgetTest, WidgetsOfOtherPagesAreLeftOut) {
  struct Row {
    const char* widget;
    int onPage;
    std::size_t forms;
  } rows[] = {
      {"/P 3 0 R", 1, 1},
      {"/P 5 0 R", 0, 0},
      {"", -1, 1},
      {"/Kids [21 0 R]", 0, 0},
      {"/Kids [22 0 R 21 0 R]", 1, 1},
      {"/Kids [23 0 R]", -1, 1},
      {"/P 9 0 R", kErrTypeCheck, 1},
  };
  for (const Row& row : rows) {
    loadWidgets("[20 0 R]", {{20, std::string("<< /Subtype /Widget /Rect [0 0 1 1] /AP << /N 10 0 R >> ") +
                                      row.widget + " >>"},
                             {21, "<< /P 5 0 R >>"},
                             {22, "<< /Kids [24 0 R] >>"},
                             {23, "<< /Kids [20 0 R 23 0 R] >>"},
                             {24, "<< /P 3 0 R >>"},
                             {9, "42"}});
    EXPECT_EQ(fpWidgetOnPage(page, dictObject(20)), row.onPage) << row.widget;
    // The last row makes the call above fail on purpose; its error must not linger into the
    // placement.
    trvClearError();
    EXPECT_EQ(fpPageAddWidgets(page), 0) << row.widget;
    EXPECT_EQ(forms().size(), row.forms) << row.widget;
  }
}

// Entries that are no dictionary, or cannot be read, are passed over: the
// widgets after them are placed all the same.
TEST_F(WidgetTest, EntriesThatAreNoDictionariesArePassedOver) {
  // The good widget comes last, so stopping at one of the entries before it would leave the page
  // without a form.
  loadWidgets("[42 20 0 R 22 0 R 21 0 R]", {{20, "<< /Subtype /Link /Rect [0 0 1 1] >>"},
                                            {22, "<< /Subtype /Link /Rect [0 0 2e30 1] >>"},
                                            {21, "<< /Subtype /Widget /Rect [0 0 1 1] /AP << /N 10 0 R >> >>"}});
  EXPECT_EQ(fpPageAddWidgets(page), 0) << trvGetErrorMsg();
  EXPECT_EQ(forms().size(), 1u);
}

// Field 20 has the kids 21 and 22 and the parent 25, so attributes can come from two levels up.
// Objects 23 and 24 are each other's parent, 26 and 27 have odd options, and 28 names a parent,
// 29, that does not list it.
class FieldTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    loadWidgets("[]", {{20, "<< /FT /Ch /Ff 3 /Opt [(a) (b) (a)] /Kids [21 0 R 22 0 R] /Parent 25 0 R >>"},
                       {21, "<< /Parent 20 0 R /AP << /N << /Off 11 0 R /Yes 12 0 R /No 11 0 R >> >> >>"},
                       {22, "<< /Parent 20 0 R /Opt [[(x) (Ex)] [(y) (Why)]] /Ff (bad) >>"},
                       {23, "<< /Parent 24 0 R >>"},
                       {24, "<< /Parent 23 0 R >>"},
                       {25, "<< /DA (top) >>"},
                       {26, "<< /Opt 5 >>"},
                       {27, "<< /Opt [(a) /Name] >>"},
                       {28, "<< /Parent 29 0 R >>"},
                       {29, "<< /Kids [21 0 R] >>"}});
  }

  // Starts with no parent set; the field functions fill it in from /Parent as they climb.
  PageWidget widget(int number) { return PageWidget{dictObject(number), nullptr, {}}; }
};

// Widget 21 has none of these attributes itself: /FT and /Ff come from its parent 20, and /DA from
// 25, one level higher. An attribute found nowhere gives null and a missing key error.
TEST_F(FieldTest, AttributesAreInheritedThroughParents) {
  PageWidget kid = widget(21);
  EXPECT_EQ(std::string(fpFieldGetType(page, &kid)->text), "Ch");
  EXPECT_EQ(kid.parent, dictObject(20));
  EXPECT_EQ(fpFieldGetFlags(page, &kid), 3);
  FPObj* da = fpFieldGetAttr(page, &kid, "DA", kObjString);
  ASSERT_NE(da, nullptr);
  EXPECT_EQ(da->v.string->length, 3u);
  FPDictEntry* slot = fpFieldGetAttrSlot(page, &kid, fpNameIntern("Ff"));
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->value.v.integer, 3);
  EXPECT_EQ(fpFieldGetAttr(page, &kid, "Q", kObjNull), nullptr);
  EXPECT_EQ(trvGetError(), kErrMissingKey);
  // A field without /Kids is terminal, as 21 is; 20 has kids and is not.
  EXPECT_EQ(fpFieldIsTerminal(&kid), 1);
  PageWidget parent = widget(20);
  EXPECT_EQ(fpFieldIsTerminal(&parent), 0);
  // Its own /Ff is a string. That gives -1 and does not fall back to the parent's 3, so a bad
  // value is not treated like a missing one.
  PageWidget badFlags = widget(22);
  EXPECT_EQ(fpFieldGetFlags(page, &badFlags), -1);
}

// The climb from 23 to 24 and back must end, and it ends like any search that finds nothing.
TEST_F(FieldTest, ParentLoopsEnd) {
  PageWidget looped = widget(23);
  EXPECT_EQ(fpFieldGetAttr(page, &looped, "FT", kObjNull), nullptr);
  EXPECT_EQ(trvGetError(), kErrMissingKey);
  EXPECT_EQ(fpFieldGetFlags(page, &looped), -1);
  EXPECT_EQ(fpFieldLoadOptions(page, &looped), -1);
}

TEST_F(FieldTest, OptionsAndIndexes) {
  PageWidget kid = widget(21);
  EXPECT_EQ(fpFieldLoadOptions(page, &kid), 3);
  // The inherited options are a, b, a. The repeated label makes them ambiguous, so a label alone
  // cannot tell which option is meant.
  EXPECT_EQ(fpFieldOptionsAmbiguous(&kid), 1);
  EXPECT_EQ(fpFieldIndexInParent(&kid, page), 0);
  PageWidget second = widget(22);
  EXPECT_EQ(fpFieldLoadOptions(page, &second), 2);
  EXPECT_EQ(fpFieldOptionsAmbiguous(&second), 0);
  EXPECT_EQ(fpFieldIndexInParent(&second, page), 1);
  PageWidget stranger = widget(28);  // its parent does not list it
  // Not being found gives 1, the length of the parent's one-entry list, and not a negative number.
  // Compare with the list's length before using the result as an index.
  EXPECT_EQ(fpFieldIndexInParent(&stranger, page), 1);
  PageWidget orphan = widget(25);
  EXPECT_EQ(fpFieldIndexInParent(&orphan, page), 0);
  EXPECT_EQ(fpFieldLoadOptions(page, &orphan), -1);
  // No options and bad options both give -1; only the error tells them apart. It stays 0 here and
  // is set for object 26 below.
  EXPECT_EQ(trvGetError(), 0);
  PageWidget bad = widget(26);
  EXPECT_EQ(fpFieldLoadOptions(page, &bad), -1);
  EXPECT_STREQ(trvGetErrorMsg(), "Bad format for selection box widget options array");
  PageWidget mixed = widget(27);
  EXPECT_EQ(fpFieldLoadOptions(page, &mixed), 2);
  // The labels differ, but /Name is not a string, and that alone makes the options ambiguous.
  EXPECT_EQ(fpFieldOptionsAmbiguous(&mixed), 1);
  EXPECT_EQ(fpFieldOptionsAmbiguous(&orphan), 0);
}

TEST_F(FieldTest, ValuesAndOptions) {
  // Repeated labels: the value is the widget's index.
  PageWidget kid = widget(21);
  // Widget 21 is the first kid, so its value is "0". Asking for option 1 changes nothing, since an
  // ambiguous list is answered by the widget's place and not by the option asked for.
  EXPECT_STREQ(fpWidgetGetValueText(page, &kid, -1), "0");
  EXPECT_STREQ(fpWidgetGetValueText(page, &kid, 1), "0");
  PageWidget second = widget(22);
  // -1 stands for the widget's own index. Widget 22 is the second kid, so it gets the pair (y)
  // (Why), and the value is the first string of the pair.
  EXPECT_STREQ(fpWidgetGetValueText(page, &second, -1), "y");
  EXPECT_STREQ(fpWidgetGetValueText(page, &second, 0), "x");
  // The last argument picks within the pair: 1 is the second string, the text shown to the user.
  FPObj* display = fpWidgetGetOption(page, &second, 0, 1);
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(display->v.string->bytes), display->v.string->length), "Ex");
  // Index 5 is past the two options and gives null, both for the option and for its text.
  EXPECT_EQ(fpWidgetGetOption(page, &second, 5, 0), nullptr);
  EXPECT_EQ(fpWidgetGetValueText(page, &second, 5), nullptr);
  PageWidget mixed = widget(27);
  EXPECT_STREQ(fpWidgetGetValueText(page, &mixed, 1), "0");
}

TEST_F(FieldTest, WithoutOptionsTheOnStateAnswers) {
  // /Off is listed first but is never the on state, so the answer is the first other key, Yes.
  EXPECT_STREQ(fpFieldOnStateName(dictObject(21))->text, "Yes");
  EXPECT_EQ(fpFieldOnStateName(dictObject(25)), nullptr);
  PageWidget button = widget(29);
  // The dictionary's own /Parent is 20, which has options. Setting the parent to 29 by hand keeps
  // the search away from them, so the lookup falls back to the on state and returns it as a name,
  // not a string.
  button.field = dictObject(21);
  button.parent = dictObject(29);  // a parent without options
  FPObj* option = fpWidgetGetOption(page, &button, -1, 0);
  ASSERT_NE(option, nullptr);
  EXPECT_STREQ(option->v.name->text, "Yes");
}

}  // namespace
}  // namespace folvo::test
