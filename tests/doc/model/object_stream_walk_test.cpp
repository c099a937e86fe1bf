// Documents whose object streams are too large to hold at once, made by
// bench/gen-objstm-pdf.py (strings numbered round-robin across the streams)
// and read with the held texts' limit lowered to two streams: the walk over
// every object and the save decode each stream once.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/objects/repair_notes.h"
#include "core/parser/xref.h"
#include "doc/model/object_walk.h"
#include "doc/write/save.h"
#include "open_test_support.h"
#include "support/shell.h"

namespace {

using folvo::OpenDocPtr;

constexpr int kStreams = 9;
constexpr int kPerStream = 24;
constexpr int kStringBytes = 2048;
constexpr int kFirstString = 4;  // the generator's objects 1 to 3 are the catalog, page tree and page

class ObjectStreamWalkTest : public folvo::test::OpenTest {
 protected:
  // The generated file opened, the held texts limited to two streams'.
  OpenDocPtr openGenerated() {
    const auto path = dir_ / "streams.pdf";
    const std::string script = (folvo::test::sourceDir() / "bench/gen-objstm-pdf.py").string();
    const std::string command = "/usr/bin/python3 " + folvo::test::shellQuote(script) + " " +
                                folvo::test::shellQuote(path.string()) + " " + std::to_string(kStreams) + " " +
                                std::to_string(kPerStream) + " " + std::to_string(kStringBytes);
    if (folvo::test::runCommand(command).status != 0) return nullptr;
    OpenDocPtr doc(fpDocOpen(path.c_str()));
    if (doc && fpXrefSetHeldObjTexts(doc.get(), std::size_t{2} * kPerStream * (kStringBytes + 2)) != 0) return nullptr;
    return doc;
  }
};

// The first bytes of string `number` as the generator writes it.
std::string stringStart(int number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%08d", number);
  return digits;
}

struct Walked {
  int strings = 0;
  int wrong = 0;
};

TEST_F(ObjectStreamWalkTest, WalkOverEveryObjectDecodesEachStreamOnce) {
  auto doc = openGenerated();
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  const int64_t before = fpXrefObjStreamDecodes(doc.get());
  Walked walked;
  const auto visit = [](FPObjKey key, FPObj* object, void* user) {
    auto* seen = static_cast<Walked*>(user);
    if (object->type != kObjString) return 0;
    ++seen->strings;
    const std::string text(reinterpret_cast<const char*>(object->v.string->bytes), object->v.string->length);
    if (text.size() != kStringBytes || text.compare(0, 8, stringStart(static_cast<int>(fpObjKeyNumber(key)))) != 0)
      ++seen->wrong;
    return 0;
  };
  ASSERT_EQ(fpDocForEachObject(doc.get(), visit, &walked), 0) << trvGetErrorMsg();
  EXPECT_EQ(walked.strings, kStreams * kPerStream);
  EXPECT_EQ(walked.wrong, 0);
  EXPECT_EQ(fpXrefObjStreamDecodes(doc.get()) - before, kStreams);
  EXPECT_EQ(fpDocRepairCount(doc.get()), 0);
}

TEST_F(ObjectStreamWalkTest, SaveDecodesEachStreamOnce) {
  auto doc = openGenerated();
  ASSERT_NE(doc, nullptr) << trvGetErrorMsg();
  const int64_t before = fpXrefObjStreamDecodes(doc.get());
  const auto saved = dir_ / "saved.pdf";
  ASSERT_EQ(fpDocSave(saved.c_str(), doc.get(), 0, 0, 0), 0) << trvGetErrorMsg();
  EXPECT_EQ(fpXrefObjStreamDecodes(doc.get()) - before, kStreams);
  // Every string is in the saved file, where it belongs.
  OpenDocPtr copy(fpDocOpen(saved.c_str()));
  ASSERT_NE(copy, nullptr) << trvGetErrorMsg();
  for (const int number : {kFirstString, kFirstString + 1, kFirstString + kStreams * kPerStream - 1}) {
    FPObj* object = fpDocGetObj(copy.get(), fpObjKeyMake(static_cast<uint32_t>(number), 0));
    ASSERT_NE(object, nullptr) << number << ": " << trvGetErrorMsg();
    ASSERT_EQ(object->type, kObjString);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(object->v.string->bytes), 8), stringStart(number));
  }
}

}  // namespace
