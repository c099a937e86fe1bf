// The catalog and the first page dictionary of real files, as our reader
// loads them, hold the same keys and values as qpdf prints for them. qpdf's
// text is read back with our own scanner into a scratch document and the
// two objects are compared value by value (references by their keys).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/document_raii.h"
#include "core/parser/interp.h"
#include "core/parser/interp_stacks.h"
#include "core/objects/name.h"
#include "core/objects/object_table.h"
#include "core/parser/xref.h"
#include "doc/model/document_raii.h"
#include "support/corpus_manifest.h"
#include "support/interp_helpers.h"
#include "support/pdf_oracle.h"

namespace {

using folvo::test::CorpusFile;

// Checks the reader against qpdf one object at a time. For each key, expectSame loads the object
// from the opened file, while qpdfObject runs qpdf's text through the fixture's interpreter and
// takes the one operand it leaves. sameValue and sameDict then call each other down both trees,
// sharing a `where` string that gathers the path to the first difference. References are compared,
// not followed, so the descent stays inside that object.
bool sameValue(const FPObj* a, const FPObj* b, std::string* where);

// The value stored under `key`, references left as they are.
FPObj* storedValue(FPDict* dict, const char* key) {
  FPDictEntry** slot = fpDictFindSlot(dict, fpNameFind(key));
  return slot && *slot ? &(*slot)->value : nullptr;
}

struct DictPair {
  FPDict* other;
  std::string* where;
  int seen = 0;
};

int compareEntry(const char* key, FPObj* value, void* data) {
  auto* pair = static_cast<DictPair*>(data);
  ++pair->seen;
  FPObj* other = storedValue(pair->other, key);
  // Each level puts its own key in front as the recursion returns: a /Font missing inside the
  // resources reads "/Resources differs: /Font missing". sameDict takes the nonzero return as a
  // difference.
  if (!other || !sameValue(value, other, pair->where)) {
    *pair->where = std::string("/") + key + (other ? " differs" : " missing") + (pair->where->empty() ? "" : ": ") +
                   *pair->where;
    return 1;
  }
  return 0;
}

bool sameDict(FPDict* a, FPDict* b, std::string* where) {
  // The walk below visits a's keys alone, so a key found only in b has to show up here, in the
  // count.
  if (a->count != b->count) {
    *where = "entry counts " + std::to_string(a->count) + " and " + std::to_string(b->count);
    return false;
  }
  DictPair pair{b, where};
  return fpDictForEach(a, compareEntry, &pair) == 0 && trvGetError() == 0;
}

bool sameValue(const FPObj* a, const FPObj* b, std::string* where) {
  // An integer 1 and a real 1.0 already differ here, before their numbers are looked at.
  if (a->type != b->type) {
    *where = "types " + std::to_string(a->type) + " and " + std::to_string(b->type);
    return false;
  }
  switch (a->type) {
    case kObjNull: return true;
    case kObjBool: return (a->v.boolean != 0) == (b->v.boolean != 0);
    case kObjInt: return a->v.integer == b->v.integer;
    case kObjReal: return a->v.real == b->v.real;
    case kObjName: return a->v.name == b->v.name;
    case kObjRef: return a->v.key == b->v.key;
    case kObjString:
      return a->v.string->length == b->v.string->length &&
             std::memcmp(a->v.string->bytes, b->v.string->bytes, a->v.string->length) == 0;
    case kObjArray:
      // Leaves `where` empty, so the enclosing entry says just "/Kids differs".
      if (a->v.array->count != b->v.array->count) return false;
      for (int32_t i = 0; i < a->v.array->count; ++i)
        if (!sameValue(&a->v.array->elements[i], &b->v.array->elements[i], where)) return false;
      return true;
    case kObjDict: {
      // sameDict counts a pending error as a difference, so one left by an earlier call has to go
      // first.
      trvClearError();
      return sameDict(a->v.dict, b->v.dict, where);
    }
    default: return false;
  }
}

// The key of the first leaf below the page tree root, following /Kids [0].
FPObjKey firstPageKey(FPDoc* doc, FPDict* catalog) {
  FPObj* node = storedValue(catalog, "Pages");
  // With /Pages 2 0 R and its /Kids [3 0 R], the first pass moves on to 3 and the second returns
  // it, as it has no /Kids array. The bound of 32 ends a tree whose /Kids lead back up. A result
  // of 0 means no page was found, and expectSame skips it.
  for (int depth = 0; node && node->type == kObjRef && depth < 32; ++depth) {
    FPObjKey key = node->v.key;
    FPObj* object = fpDocGetObj(doc, key);
    if (!object || object->type != kObjDict) return 0;
    FPObj* kids = fpDictFind(object->v.dict, "Kids");  // the array itself
    if (!kids || kids->type != kObjArray) return key;
    if (kids->v.array->count == 0) return 0;
    node = &kids->v.array->elements[0];
  }
  return 0;
}

class ObjectOracle : public folvo::test::InterpTest {
 protected:
  // qpdf's text of object `key` read back into this test's scratch document.
  const FPObj* qpdfObject(const CorpusFile& file, FPObjKey key) {
    auto text = folvo::test::runQpdf({"--show-object=" + std::to_string(fpObjKeyNumber(key)) + "," +
                                      std::to_string(fpObjKeyGeneration(key))},
                                     file.full());
    if (!text) return nullptr;
    // Whatever the last text left would upset the count below. The returned operand stays on this
    // stack, so use it before the next call.
    fpOpStackClear(doc);
    if (run(*text) != 0 || fpOpStackCount(doc) != 1) return nullptr;
    return fpOpStackPeek(doc, 0);
  }

  void expectSame(const CorpusFile& file, FPDoc* read, FPObjKey key) {
    if (!key) return;
    SCOPED_TRACE("object " + std::to_string(fpObjKeyNumber(key)));
    const FPObj* ours = fpDocGetObj(read, key);
    ASSERT_NE(ours, nullptr) << trvGetErrorMsg();
    const FPObj* theirs = qpdfObject(file, key);
    ASSERT_NE(theirs, nullptr) << "qpdf's text did not read back";
    std::string where;
    EXPECT_TRUE(sameValue(ours, theirs, &where)) << where;
    // Counts comparisons, not matches: EXPECT_TRUE goes on after a difference, while a failed
    // ASSERT returns before this.
    ++compared;
  }

  int compared = 0;
};

TEST_F(ObjectOracle, CatalogAndFirstPageMatchQpdf) {
  if (!folvo::test::qpdfAvailable()) GTEST_SKIP() << "qpdf not installed";
  const auto files = folvo::test::classicPlainFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus";
  int opened = 0;
  for (const CorpusFile& file : files) {
    if (file.check != "ok" || opened >= 60) continue;
    SCOPED_TRACE(file.path);
    folvo::OpenDocPtr read(fpDocOpen(file.full().c_str()));
    ASSERT_NE(read, nullptr) << trvGetErrorMsg();
    ++opened;
    FPObjKey root = fpXrefGetRoot(read.get());
    expectSame(file, read.get(), root);
    expectSame(file, read.get(), firstPageKey(read.get(), read->catalog));
  }
  // A file adds at most two, so 60 opened files need 61 comparisons: catalogs alone do not pass,
  // and neither does a run that opened nothing.
  EXPECT_GT(compared, opened);
}

}  // namespace
