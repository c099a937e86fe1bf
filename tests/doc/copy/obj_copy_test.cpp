// Copying objects and pages between documents: each object once, cycles
// ended, pages not asked for left out, and nothing of the source changed.
#include "core/objects/object_make.h"
#include "doc/copy/obj_copy.h"

#include <gtest/gtest.h>

#include <string>

#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/name.h"
#include "core/objects/object_table.h"
#include "core/parser/xref.h"
#include "doc/arrange/doc_new.h"
#include "doc/copy/page_copy.h"
#include "core/objects/dict_find.h"
#include "doc/model/document_lists.h"
#include "doc/model/object_walk.h"
#include "doc/page/page.h"
#include "open_test_support.h"
#include "pages_fixture.h"

namespace folvo::test {
namespace {

// The tests use generation 0 throughout. The key value 0 itself means that there is no object.
FPObjKey key(int number) { return fpObjKeyMake(static_cast<uint32_t>(number), 0); }

class ObjCopyTest : public OpenTest {
 protected:
  // Opens the source and makes an empty target. It returns a value, so it can't use ASSERT, which
  // needs a void function; a failure here is recorded and the test goes on.
  FPDoc* load(const PdfBuilder& builder) {
    source_ = open(builder.build());
    EXPECT_NE(source_, nullptr) << trvGetErrorMsg();
    target_.reset(fpDocNew());
    EXPECT_NE(target_, nullptr);
    return source_.get();
  }

  // The dictionary of the copy of page `index`, its record released.
  FPDict* copyPage(int32_t index, int keepDict = 1) {
    FPPage* page = fpDocCopyPage(target(), source(), index, keepDict);
    EXPECT_NE(page, nullptr) << trvGetErrorMsg();
    if (!page) return nullptr;
    // Read before the release, since the record may not be touched afterwards. The dictionary
    // belongs to the target document and outlives the record.
    FPDict* dict = page->dict;
    fpPageRelease(page);
    return dict;
  }

  FPDoc* source() { return source_.get(); }
  FPDoc* target() { return target_.get(); }
  FPObj* targetObj(FPObjKey k) { return fpDocGetObj(target(), k); }
  // The key in the target that a source object was copied to, or 0 if it has not been copied.
  FPObjKey copyOf(int number) { return fpXrefFindImport(target(), source(), key(number)); }

  // Declared before target_, so it is destroyed after it: streams copied to the target still read
  // their data through the source.
  OpenDocPtr source_;
  OpenDocPtr target_;
};

// Both pages name the same resources object, so the second copy must reuse the key that the first
// one recorded instead of making a new object.
TEST_F(ObjCopyTest, SharedObjectsAreCopiedOnce) {
  load(pagesBuilder(3));
  FPDict* first = copyPage(0);
  FPDict* second = copyPage(2);
  ASSERT_TRUE(first && second);
  const FPObj* resources = fpDictFindStored(first, "Resources");
  ASSERT_EQ(resources->type, kObjRef);
  EXPECT_EQ(resources->v.key, fpDictFindStored(second, "Resources")->v.key);
  EXPECT_EQ(resources->v.key, copyOf(4));
  EXPECT_NE(copyOf(5), 0u);
  // Importing an object that is already there hands back its existing key.
  EXPECT_EQ(fpDocImportObj(key(5), source(), target()), copyOf(5));
  // The copy isn't tied to the source's page tree. Values it used to inherit, such as Rotate 90,
  // must therefore be written into the page itself.
  EXPECT_EQ(fpDictFindStored(first, "Parent"), nullptr);
  EXPECT_EQ(fpDictFind(first, "Rotate")->v.integer, 90);
  EXPECT_EQ(fpDictFind(first, "MediaBox")->v.array->count, 4);
  // The inherited attributes are the copy's own, never the source page's.
  EXPECT_EQ(fpDictFindStored(fpDocGetObj(source(), key(10))->v.dict, "Rotate"), nullptr);
}

// Two cycles: the annotation and its popup point at each other, and both point back at the page.
// The copy ends only if an object met again resolves to the key it already has.
TEST_F(ObjCopyTest, ReferencesBackToThePageEnd) {
  load(pagesBuilder(1, "/Annots [50 0 R]")
           .object(50, "<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] /P 10 0 R /Popup 51 0 R >>")
           .object(51, "<< /Type /Annot /Subtype /Popup /Rect [0 0 9 9] /Parent 50 0 R /P 10 0 R >>"));
  FPDict* page = copyPage(0);
  ASSERT_NE(page, nullptr);
  const FPObj& element = fpDictFind(page, "Annots")->v.array->elements[0];
  ASSERT_EQ(element.type, kObjRef);
  FPDict* note = targetObj(element.v.key)->v.dict;
  // P leads to this very copy of the page, not to a second one.
  EXPECT_EQ(fpDictFindStored(note, "P")->v.key, page->ownKey);
  FPDict* popup = fpDictFindDict(note, "Popup");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(fpDictFindStored(popup, "Parent")->v.key, note->ownKey);
}

TEST_F(ObjCopyTest, PagesNotAskedForStayOutUntilCopied) {
  // pagesBuilder numbers pages from 10 and their contents from 30, so the link's target, object
  // 11, is the page with index 1 and content 31.
  load(pagesBuilder(3, "/Annots [50 0 R]")
           .object(50, "<< /Type /Annot /Subtype /Link /Rect [0 0 9 9] /Dest [11 0 R /Fit] >>"));
  FPDict* first = copyPage(0);
  ASSERT_NE(first, nullptr);
  const FPObjKey link = copyOf(50);
  ASSERT_NE(link, 0u);
  const FPObj* dest = fpDictFindStored(targetObj(link)->v.dict, "Dest");
  ASSERT_EQ(dest->type, kObjArray);
  const FPObjKey placeholder = dest->v.array->elements[0].v.key;
  EXPECT_EQ(placeholder, copyOf(11));
  // The page that was not asked for gets a key whose object is null. Its contents aren't followed,
  // but the link already has a key to hold.
  EXPECT_EQ(targetObj(placeholder)->type, kObjNull);
  EXPECT_EQ(copyOf(31), 0u);  // the other page's content stayed behind
  FPDict* second = copyPage(1);
  ASSERT_NE(second, nullptr);
  // Copying the page later fills the reserved key, so the link copied earlier now reaches it
  // without being rewritten.
  EXPECT_EQ(second->ownKey, placeholder);
  EXPECT_EQ(targetObj(placeholder)->v.dict, second);
  EXPECT_NE(copyOf(31), 0u);
  EXPECT_EQ(copyOf(12), 0u);  // never named
}

// One dictionary with a value of each sort. A reference to a missing object becomes null, a
// reference to the dictionary itself becomes the new key, and nested containers must belong to the
// target at every level.
TEST_F(ObjCopyTest, ValuesCopyByKind) {
  load(pagesBuilder(1)
           .object(60, "<< /Missing 99 0 R /Hex <00FF> /Text (a\\(b) /Real 1.5 /Array [1 /N [true null]] "
                       "/Self 60 0 R >>"));
  FPObj* object = fpDocGetObj(source(), key(60));
  ASSERT_NE(object, nullptr);
  // An operator value ties a loaded record to the object: it stays behind.
  const FPObj tie = {.type = kObjOperator, .v = {.ptr = object}};
  ASSERT_EQ(fpDictPut(object->v.dict, fpNameIntern("RawFont"), &tie), 0);
  const FPObjKey copied = fpDocImportObj(key(60), source(), target());
  ASSERT_NE(copied, 0u);
  FPDict* dict = targetObj(copied)->v.dict;
  EXPECT_EQ(dict->owner, target());
  EXPECT_EQ(fpDictFindStored(dict, "Missing")->type, kObjNull);
  EXPECT_EQ(fpDictFindStored(dict, "RawFont"), nullptr);
  EXPECT_EQ(fpDictFindStored(dict, "Self")->v.key, copied);
  const FPSTRING* hex = fpDictFindStored(dict, "Hex")->v.string;
  EXPECT_TRUE(hex->isHex);
  // The length is given on both sides because the first byte is 0, which would end a C string.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(hex->bytes), hex->length), std::string("\0\xff", 2));
  // The file text (a\(b) holds an escaped parenthesis, so the string is the three bytes a(b.
  EXPECT_EQ(fpDictFindStored(dict, "Text")->v.string->length, 3u);
  EXPECT_EQ(fpDictFindStored(dict, "Real")->v.real, 1.5f);
  const FPArray* array = fpDictFindStored(dict, "Array")->v.array;
  ASSERT_EQ(array->count, 3);
  EXPECT_EQ(array->owner, target());
  EXPECT_EQ(array->elements[2].v.array->owner, target());
  // Importing an object that the source lacks gives key 0, whereas a reference to it inside a
  // copied value becomes null.
  EXPECT_EQ(fpDocImportObj(key(99), source(), target()), 0u);
}

TEST_F(ObjCopyTest, DeepNestingIsRefused) {
  load(pagesBuilder(1));
  // The innermost array. The loop wraps it kCopyMaxDepth + 5 times, clearly past the limit, and
  // the copy must give up with an error and not recurse to the bottom.
  FPObj value = fpObjMakeArray(fpArrayCreate(source(), 0));
  for (int depth = 0; depth < kCopyMaxDepth + 5; ++depth) {
    FPArray* outer = fpArrayCreate(source(), 0);
    ASSERT_EQ(fpArrayAppend(outer, &value), 0);
    // Only after the append: set earlier, the new array would hold itself instead of the one built
    // so far.
    value.v.array = outer;
  }
  EXPECT_EQ(fpObjCopy(target(), source(), &value), nullptr);
  EXPECT_EQ(trvGetError(), kErrLimitCheck);
}

// References don't count as nesting: each object is a flat dictionary, and the next one is reached
// through its key. The 20000 objects must copy without recursing once for each link.
TEST_F(ObjCopyTest, LongChainsOfReferencesCopyWithoutDeepening) {
  PdfBuilder builder = pagesBuilder(1);
  constexpr int kChain = 20000;
  for (int i = 0; i < kChain; ++i) builder.object(100 + i, "<< /Next " + std::to_string(101 + i) + " 0 R >>");
  load(builder);
  ASSERT_NE(fpDocImportObj(key(100), source(), target()), 0u) << trvGetErrorMsg();
  const FPObjKey last = copyOf(100 + kChain - 1);
  ASSERT_NE(last, 0u);
  // The last object, 20099, names 20100, which doesn't exist, so its Next is null in the copy.
  EXPECT_EQ(fpDictFindStored(targetObj(last)->v.dict, "Next")->type, kObjNull);
}

TEST_F(ObjCopyTest, StreamsReadTheirDataThroughTheSource) {
  load(pagesBuilder(1));
  const FPObjKey copied = fpDocImportObj(key(30), source(), target());
  ASSERT_NE(copied, 0u);
  std::string data;
  // Captures nothing, so it converts to a plain function pointer; the string to fill comes in
  // through user.
  auto append = [](const char* bytes, long count, void* user) {
    static_cast<std::string*>(user)->append(bytes, static_cast<std::size_t>(count));
  };
  const long length = fpStreamDrain(targetObj(copied), append, &data);
  EXPECT_EQ(length, static_cast<long>(data.size()));
  EXPECT_EQ(data, "BT /F1 24 Tf 40 200 Td (Page 1) Tj ET");
  // The data may come from the source, but the stream's dictionary is the target's own.
  EXPECT_EQ(targetObj(copied)->v.stream->dict->owner, target());
}

TEST_F(ObjCopyTest, BorrowedPagesAreCopiesThatLeaveNoObject) {
  load(pagesBuilder(2));
  writeFile(dir_ / "other.pdf", pagesBuilder(2).build());
  FPPage* page = fpDocBorrowPage(source(), (dir_ / "other.pdf").c_str(), 1);
  ASSERT_NE(page, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(page->doc, source());
  EXPECT_EQ(source()->borrowedPages->page, page);
  ASSERT_NE(source()->sourceDocs, nullptr);
  // An offset of 0 for the page's key: the borrowed copy adds no object to the document that
  // borrows it.
  EXPECT_EQ(fpDocGetObjOffset(source(), page->dict->ownKey), 0);
  // The page's inherited Rotate 90 is held as one quarter turn.
  EXPECT_EQ(page->rotation, 1);
  EXPECT_EQ(fpDocBorrowPage(source(), (dir_ / "missing.pdf").c_str(), 0), nullptr);
  // The file has two pages, so index 2 is the first one out of range. Like the missing file above,
  // it gives null.
  EXPECT_EQ(fpDocBorrowPage(source(), (dir_ / "other.pdf").c_str(), 2), nullptr);
}

TEST_F(ObjCopyTest, TheTargetTakesTheHigherVersion) {
  // Neither the page nor its tree node has a MediaBox, so the size can't be inherited, and the
  // header states 1.7.
  source_ = open(PdfBuilder("1.7").object(1, "<< /Type /Catalog /Pages 2 0 R >>")
                     .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
                     .object(3, "<< /Type /Page /Parent 2 0 R >>")
                     .trailer("/Root 1 0 R")
                     .build());
  ASSERT_NE(source_, nullptr);
  target_.reset(fpDocNew());
  FPDict* page = copyPage(0);
  ASSERT_NE(page, nullptr);
  // The new document's own version is lower, so copying the page has to raise it to the source's.
  EXPECT_FLOAT_EQ(target()->version, 1.7f);
  // The tree gave no box: the copy states the size it was read with.
  EXPECT_EQ(fpDictFind(page, "MediaBox")->v.array->count, 4);
}

}  // namespace
}  // namespace folvo::test
