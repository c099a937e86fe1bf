/*
 * Checks how values get resource names such as XObject1 and how those names reach a resource
 * dictionary. fpResNewName joins a category and a number and keeps the pair pending; TmpResFlush
 * then writes the pending pairs into the dictionary. The next number is stored in the same
 * dictionary under tmpResCounter and shared by all categories, so the names expected here depend
 * on the order of the calls before them. Later tests go through the page functions, which import
 * values out of form resources or another document, and the last one asks whether a page has
 * resources of its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/objects/object_make.h"
#include "content_test_support.h"
#include "core/objects/dict.h"
#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"
#include "core/parser/xref.h"
#include "core/objects/dict_find.h"
#include "doc/page/page_imports.h"
#include "doc/page/res_names.h"

namespace folvo::test {
namespace {

// Makes only the key, with generation 0, and looks nothing up, so a test can refer to an object
// whether or not the document has it.
FPObj refTo(int number) { return fpObjMakeRef(fpObjKeyMake(static_cast<uint32_t>(number), 0)); }

// A null name becomes text, so a naming that failed shows up as a mismatch in the test output
// instead of a crash.
std::string text(const FPName* name) { return name ? name->text : "(null)"; }

// Page resources (object 4) with one XObject named XObject0; streams 10 to
// 12 to give names to; a form's resources (object 20) with colour spaces,
// a shading and a pattern.
PdfBuilder resourceDocument(const std::string& pageResources) {
  PdfBuilder builder = contentPageBuilder(pageResources);
  builder.stream(10, "<< /Subtype /Form /BBox [0 0 1 1] >>", "")
      .stream(11, "<< /Subtype /Form /BBox [0 0 1 1] >>", "")
      .stream(12, "<< /Subtype /Form /BBox [0 0 1 1] >>", "")
      .object(20, "<< /ColorSpace << /CS0 21 0 R /Direct [/CalGray << /WhitePoint [1 1 1] >>] /Gray /DeviceGray >> "
                  "/Shading << /Sh0 22 0 R >> /Pattern << /P0 23 0 R >> >>")
      .object(21, "[/Indexed /DeviceRGB 0 <000000>]")
      .object(22, "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 0] >>")
      .object(23, "<< /PatternType 2 /Shading 22 0 R >>");
  return builder;
}

class ResNamesTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    load(resourceDocument("<< /XObject << /XObject0 10 0 R >> >>"));
  }

  // Loads another document in place of the first.
  void reload(const std::string& pageResources) {
    // The old page must go before load sets a new one. Pointers taken from it earlier, such as a
    // resource dictionary, must not be used afterwards.
    fpPageFree(page);
    page = nullptr;
    load(resourceDocument(pageResources));
  }

  // Read through the page on each call, so the helpers below follow a reload.
  FPDict* resources() { return page->resources; }
  FPDict* category(const char* name) { return fpDictFindDict(resources(), name); }
  // The fallback of -1 tells a missing counter apart from a stored 0.
  int counter() { return fpDictIntOr(resources(), "tmpResCounter", -1); }
  // Reaches straight into object 20 without a null check, which holds because resourceDocument
  // puts that object in each document it builds.
  FPDict* formResources() { return fpDocGetObj(doc, fpObjKeyMake(20, 0))->v.dict; }
};

// XObject0 is in the page already, so numbering begins at 1. `again` is a separate object with the
// same reference as `a` and gets the same name, so values are compared by content, not by address.
TEST_F(ResNamesTest, NamesAreReusedForEqualValuesAndSkipTakenOnes) {
  FPObj a = refTo(11), b = refTo(12), again = refTo(11);
  EXPECT_EQ(text(fpResNewName(resources(), doc, &a, "XObject")), "XObject1");
  EXPECT_EQ(text(fpResNewName(resources(), doc, &again, "XObject")), "XObject1");
  EXPECT_EQ(text(fpResNewName(resources(), doc, &b, "XObject")), "XObject2");
  // The same value in another category gets a name of its own.
  EXPECT_EQ(text(fpResNewName(resources(), doc, &a, "ExtGState")), "ExtGState3");
  // Pending names are found by value and category together: the value named under XObject is
  // unknown under Font.
  EXPECT_EQ(text(fpResMapFind(resources(), &again, "XObject")), "XObject1");
  EXPECT_EQ(fpResMapFind(resources(), &a, "Font"), nullptr);
  // The counter holds the next number to try. Three names were made, with 1, 2 and 3, and the
  // reused one took no number.
  EXPECT_EQ(counter(), 4);
  // Nothing is in the resources before the flush.
  EXPECT_EQ(fpDictFindStored(category("XObject"), "XObject1"), nullptr);
}

TEST_F(ResNamesTest, FlushPutsTheValuesAndKeepsTheCounter) {
  FPObj a = refTo(11), b = refTo(12);
  ASSERT_NE(fpResNewName(resources(), doc, &a, "XObject"), nullptr);
  ASSERT_NE(fpResNewName(resources(), doc, &b, "Font"), nullptr);
  ASSERT_EQ(TmpResFlush(resources()), 0);
  FPObj* put = fpDictFindStored(category("XObject"), "XObject1");
  ASSERT_NE(put, nullptr);
  // The value belongs to this document, so the reference goes in as it is, with the same key and
  // no copy.
  EXPECT_EQ(put->type, kObjRef);
  EXPECT_EQ(put->v.key, a.v.key);
  // A missing category is made as an object of its own.
  FPObj* fonts = fpDictFindStored(resources(), "Font");
  ASSERT_NE(fonts, nullptr);
  EXPECT_EQ(fonts->type, kObjRef);
  EXPECT_NE(fpDictFindStored(category("Font"), "Font2"), nullptr);
  // The flush drops the pending map, so a flushed value can no longer be looked up by value,
  // though its name stays in the dictionary.
  EXPECT_EQ(fpResMapFind(resources(), &a, "XObject"), nullptr);
  EXPECT_EQ(doc->tmpResMaps, nullptr);
  EXPECT_EQ(counter(), 3);
  // Object 10 is already in the page as XObject0, yet it gets a new name: equal values are matched
  // among the pending names, not among the dictionary entries. The number is 3 because the counter
  // outlives the flush.
  FPObj c = refTo(10);
  EXPECT_EQ(text(fpResNewName(resources(), doc, &c, "XObject")), "XObject3");
  EXPECT_EQ(TmpResFlush(resources()), 0);
  EXPECT_EQ(TmpResFlush(resources()), 0);  // nothing pending
}

// A negative counter or one that is no number acts like none at all, giving 1 and 2 after the
// taken XObject0. A good one is used as it stands, so 5 gives 5 and 6. After the largest int the
// count starts again from the bottom instead of overflowing, which gives 1.
TEST_F(ResNamesTest, StoredCountersFromTheFileAreBounded) {
  struct Row {
    const char* counter;
    const char* first;
    const char* second;
  } rows[] = {
      {"-7", "XObject1", "XObject2"},
      {"/Name", "XObject1", "XObject2"},
      {"5", "XObject5", "XObject6"},
      {"2147483647", "XObject2147483647", "XObject1"},
  };
  for (const Row& row : rows) {
    // The counter text is pasted into the PDF source, so a row can hold a value of another type,
    // such as /Name. A fresh document for each row also keeps names of the row before from being
    // reused.
    reload(std::string("<< /XObject << /XObject0 10 0 R >> /tmpResCounter ") + row.counter + " >>");
    FPObj a = refTo(11), b = refTo(12);
    EXPECT_EQ(text(fpResNewName(resources(), doc, &a, "XObject")), row.first) << row.counter;
    EXPECT_EQ(text(fpResNewName(resources(), doc, &b, "XObject")), row.second) << row.counter;
  }
}

TEST_F(ResNamesTest, GivesUpWhenEveryNameIsTaken) {
  FPObj a = refTo(11);
  int asked = 0;
  // The callback reports each name it is asked about as taken, so the search runs to its limit. It
  // captures nothing; the count travels through the user pointer.
  FPName* name = fpResNewNameAvoiding(
      resources(), doc, &a, "XObject",
      [](const char*, const char*, void* user) {
        ++*static_cast<int*>(user);
        return true;
      },
      &asked);
  EXPECT_EQ(name, nullptr);
  EXPECT_EQ(trvGetError(), kErrLimitCheck);
  EXPECT_EQ(asked, kResNameMaxTries - 1);  // XObject0 is in the dictionary
  // Without a resource dictionary there is nowhere to keep a name, so the answer is null.
  EXPECT_EQ(fpResNewName(nullptr, doc, &a, "XObject"), nullptr);
}

// The page has no Shading category, so Shading0 would be free there. It is skipped because the
// form on the stack uses that name in its own resources, and the import must not clash with it.
TEST_F(ResNamesTest, PageImportsAvoidNamesOfStackedForms) {
  FPDict* form = fpDocGetObj(doc, fpObjKeyMake(10, 0))->v.stream->dict;
  FPObj resourcesRef = refTo(20);
  ASSERT_EQ(fpDictPutKey(form, "Resources", &resourcesRef), 0);
  // Shading0 points at object 30 and not at 22, so it can only block the name. It is never a match
  // for the value imported below.
  FPObj sh = refTo(30);
  ASSERT_EQ(fpDictPutKey(fpDictFindDict(formResources(), "Shading"), "Shading0", &sh), 0);
  // formResourcesTop is the index of the last entry and -1 when the stack is empty, so it is
  // raised before the store. The entry is the form's stream dictionary, which holds /Resources,
  // not the resources themselves.
  page->formResources[++page->formResourcesTop] = form;
  FPObj a = refTo(22);
  EXPECT_EQ(text(fpPageImportResource(page, doc, &a, "Shading")), "Shading1");
  // Importing by key finds the name made from the reference object just before, because both stand
  // for the same value.
  EXPECT_EQ(text(fpPageImportResourceRef(page, doc, fpObjKeyMake(22, 0), "Shading")), "Shading1");
  EXPECT_EQ(text(fpPageFindImportedResourceRef(page, fpObjKeyMake(22, 0), "Shading")), "Shading1");
  EXPECT_EQ(fpPageFindImportedResource(page, &a, nullptr), nullptr);
  EXPECT_EQ(fpPageFindImportedResource(nullptr, &a, "Shading"), nullptr);
  page->formResourcesTop = -1;
  EXPECT_EQ(fpPageFlushTempResources(page), 0);
  // The name lands in the page's own resources, even though a form was on the stack when it was
  // made.
  EXPECT_NE(fpDictFindStored(category("Shading"), "Shading1"), nullptr);
  EXPECT_EQ(fpPageFlushTempResources(nullptr), 0);
}

TEST_F(ResNamesTest, FlushCopiesValuesOfOtherDocumentsOnce) {
  OpenDocPtr other = open(resourceDocument("<< >>").build(), "other.pdf");
  ASSERT_NE(other, nullptr);
  FPObj stream = refTo(11);
  FPObj nameValue = *fpObjName("DeviceRGB");
  FPObj* direct = fpDictFind(fpDictFindDict(fpDocGetObj(other.get(), fpObjKeyMake(20, 0))->v.dict, "ColorSpace"),
                             "Direct");
  ASSERT_NE(direct, nullptr);
  // The page has no ColorSpace category, so number 0 is free here. The count then runs on through
  // both categories: ColorSpace1, XObject2.
  ASSERT_EQ(text(fpResNewName(resources(), other.get(), &nameValue, "ColorSpace")), "ColorSpace0");
  ASSERT_EQ(text(fpResNewName(resources(), other.get(), direct, "ColorSpace")), "ColorSpace1");
  ASSERT_EQ(text(fpResNewName(resources(), other.get(), &stream, "XObject")), "XObject2");
  ASSERT_EQ(TmpResFlush(resources()), 0);
  EXPECT_EQ(doc->tmpResMaps, nullptr);

  FPDict* spaces = category("ColorSpace");
  ASSERT_NE(spaces, nullptr);
  // A name means the same in any document, so it is put directly.
  EXPECT_EQ(fpDictFindStored(spaces, "ColorSpace0")->type, kObjName);
  const FPObj* copiedSpace = fpDictFindStored(spaces, "ColorSpace1");
  // The array stood directly in the other document's dictionary. Here it becomes an object of its
  // own, owned by this document and put as a reference.
  ASSERT_EQ(copiedSpace->type, kObjRef);
  FPObj* space = fpDocGetObj(doc, copiedSpace->v.key);
  ASSERT_TRUE(space && space->type == kObjArray);
  EXPECT_EQ(space->v.array->owner, doc);
  const FPObj* form = fpDictFindStored(category("XObject"), "XObject2");
  ASSERT_EQ(form->type, kObjRef);
  // The import table maps object 11 of the other document to the key of its copy here, and the
  // entry in the page must use that key.
  const FPObjKey copiedForm = fpXrefFindImport(doc, other.get(), fpObjKeyMake(11, 0));
  EXPECT_EQ(form->v.key, copiedForm);
  FPObj* copied = fpDocGetObj(doc, copiedForm);
  ASSERT_TRUE(copied && copied->type == kObjFile);
  EXPECT_EQ(copied->v.stream->dict->owner, doc);

  // A second name for the same stream finds the copy made first.
  ASSERT_EQ(text(fpResNewName(resources(), other.get(), &stream, "Pattern")), "Pattern3");
  ASSERT_EQ(TmpResFlush(resources()), 0);
  EXPECT_EQ(fpDictFindStored(category("Pattern"), "Pattern3")->v.key, copiedForm);
}

// Naming succeeds although /XObject is the number 5, because a name only becomes pending. The
// wrong type comes out at the flush, so callers must check its result too.
TEST_F(ResNamesTest, CategoryThatIsNoDictionaryFailsThePut) {
  reload("<< /XObject 5 >>");
  FPObj a = refTo(11);
  ASSERT_NE(fpResNewName(resources(), doc, &a, "XObject"), nullptr);
  EXPECT_EQ(TmpResFlush(resources()), kErrTypeCheck);
}

// A colour of `space` named `spaceName` in `found`, its space record in `info`.
FPColour namedColour(int space, const char* spaceName, FPDict* found, FPColourSpaceInfo* info) {
  FPColour c{};
  c.space = static_cast<uint8_t>(space);
  *info = {};
  info->spaceName = fpNameIntern(spaceName);
  info->resDict = found;
  // The colour keeps just a pointer, so the caller's info has to live as long as the colour is
  // used.
  c.spaceInfo = info;
  return c;
}

// DeviceRGB and Pattern keep their names wherever they were found, and so does CS0 found in the
// page's own resources. CS0 found in the form is imported as ColorSpace0, and the last row gets
// that name again because its value is still pending.
TEST_F(ResNamesTest, ColourSpacesResolveIntoThePageResources) {
  struct Row {
    const char* spaceName;
    bool fromForm;
    const char* expected;
    FPObjKey value;  // the reference the map holds, 0 for a direct value
  } rows[] = {
      {"DeviceRGB", true, "DeviceRGB", 0},
      {"Pattern", true, "Pattern", 0},
      {"CS0", false, "CS0", 0},
      {"CS0", true, "ColorSpace0", fpObjKeyMake(21, 0)},
      {"Direct", true, "ColorSpace1", 0},
      {"CS0", true, "ColorSpace0", fpObjKeyMake(21, 0)},
  };
  for (const Row& row : rows) {
    FPColourSpaceInfo info;
    // Each row uses the same space number, so only the name and the dictionary it was found in can
    // change the result.
    FPColour colour = namedColour(kSpaceIndexed, row.spaceName, row.fromForm ? formResources() : page->resources, &info);
    FPName* name = fpPageResolveColourSpace(page, &colour);
    EXPECT_EQ(text(name), row.expected) << row.spaceName;
    if (row.value) {
      FPObj ref = refTo(static_cast<int>(fpObjKeyNumber(row.value)));
      // Compares pointers: the lookup must return the very name that resolving gave, not an equal
      // copy.
      EXPECT_EQ(fpPageFindImportedResource(page, &ref, "ColorSpace"), name);
    }
  }
  ASSERT_EQ(fpPageFlushTempResources(page), 0);
  FPObj* direct = fpDictFind(category("ColorSpace"), "ColorSpace1");
  ASSERT_NE(direct, nullptr);
  EXPECT_EQ(direct->type, kObjArray);
}

// For a shading the entry name is in patternName and is looked up under Shading. A pattern colour
// resolves in two steps: its space stays "Pattern", and fpPageResolvePattern names the pattern
// itself. That one is Pattern1 because Shading0 used up number 0.
TEST_F(ResNamesTest, ShadingsAndPatternsResolveUnderTheirCategories) {
  FPColourSpaceInfo shadingInfo{};
  shadingInfo.resKind = kSpaceShade;
  shadingInfo.patternName = fpNameIntern("Sh0");
  shadingInfo.resDict = formResources();
  FPColour shading{};
  shading.space = kSpaceShade;
  shading.spaceInfo = &shadingInfo;
  EXPECT_EQ(text(fpPageResolveColourSpace(page, &shading)), "Shading0");
  FPColourSpaceInfo patternInfo{};
  patternInfo.resKind = kSpacePattern;
  patternInfo.spaceName = fpNameIntern("Pattern");
  patternInfo.patternName = fpNameIntern("P0");
  patternInfo.resDict = formResources();
  FPColour pattern{};
  pattern.space = kSpacePattern;
  pattern.spaceInfo = &patternInfo;
  EXPECT_EQ(text(fpPageResolveColourSpace(page, &pattern)), "Pattern");
  EXPECT_EQ(text(fpPageResolvePattern(page, &pattern)), "Pattern1");
  patternInfo.patternName = fpNameIntern("Gone");
  EXPECT_EQ(fpPageResolvePattern(page, &pattern), nullptr);
  EXPECT_EQ(trvGetError(), kErrNoSuchObject);
  EXPECT_STREQ(trvGetErrorMsg(), "Missing colourSpace resource 'Gone'");
  // A colour with no space record has no name to resolve, so the result is null.
  FPColour unnamed{};
  EXPECT_EQ(fpPageResolveColourSpace(page, &unnamed), nullptr);
}

// Builds on OpenTest because it needs a page tree of its own rather than the single content page.
class OwnResourcesTest : public OpenTest {};

// The first page (object 3) inherits /Resources from the tree node, as object 4 does, so a change
// made through one would show in the other. The third page (object 5) has its own dictionary, and
// it counts as owned even though it is empty.
TEST_F(OwnResourcesTest, SharedResourcesAreNotOwned) {
  PdfBuilder builder;
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /Resources 6 0 R >>")
      .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>")
      .object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>")
      .object(5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Resources << >> >>")
      .object(6, "<< >>")
      .trailer("/Root 1 0 R");
  OpenDocPtr doc = open(builder.build());
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  FPPage* shared = fpDocGetPage(doc.get(), 0);
  FPPage* own = fpDocGetPage(doc.get(), 2);
  ASSERT_NE(shared, nullptr);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(fpPageOwnsResources(shared), 0);
  EXPECT_EQ(fpPageOwnsResources(own), 1);
  EXPECT_EQ(fpPageOwnsResources(nullptr), 0);
  fpPageRelease(shared);
  fpPageRelease(own);
}

}  // namespace
}  // namespace folvo::test
