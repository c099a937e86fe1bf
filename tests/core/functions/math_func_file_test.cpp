// Functions read from a PDF file: streams decoded through their filters,
// parts and numbers reached through references.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/encode_helpers.h"
#include "core/functions/math_func.h"
#include "core/objects/object_table.h"
#include "math_func_helpers.h"
#include "support/file_io.h"
#include "support/pdf_builder.h"
#include "support/test_paths.h"

namespace {

using folvo::test::FunctionTest;
using folvo::test::PdfBuilder;
using folvo::test::deflate;

// Evaluates functions that come out of a real PDF file on disk instead of objects made in memory.
// A test describes the file with PdfBuilder and hands it to useFile, which writes it to a scratch
// directory and makes it the document's file feed; loadObject then finds objects by searching the
// same text for their offsets. useFile must therefore come first, and objects reached by reference
// are loaded before the function that names them.
class FunctionFileTest : public FunctionTest {
 protected:
  void TearDown() override {
    // The path stays empty when a test ends before useFile has set it, and then there is nothing
    // to delete.
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
    FunctionTest::TearDown();
  }

  void useFile(const PdfBuilder& builder) {
    text_ = builder.build();
    dir_ = folvo::test::scratchDir("functions");
    std::string path = (dir_ / "file.pdf").string();
    folvo::test::writeFile(path, text_);
    FPFeed* feed = fpFileFeedCreate(path.c_str(), 0, -1);
    ASSERT_NE(feed, nullptr);
    fpDocSetFileFeed(doc, feed);
  }

  // Loads object `number` from its offset in the file; it stays in the
  // document's table, where references find it.
  FPObj* loadObject(int number) {
    // The leading newline keeps a search for object 5 from matching the end of "15 0 obj". It is
    // skipped again by the `at + 1` below, so loading starts at the object number.
    std::size_t at = text_.find("\n" + std::to_string(number) + " 0 obj");
    EXPECT_NE(at, std::string::npos) << number;
    // Drops any earlier error, so the message printed on failure belongs to this load.
    trvClearError();
    FPObj* object = fpDocLoadObjAt(doc, fpObjKeyMake(number, 0), doc->mainChain, static_cast<long>(at + 1));
    EXPECT_NE(object, nullptr) << number << ": " << trvGetErrorMsg();
    return object;
  }

 private:
  std::string text_;
  std::filesystem::path dir_;
};

TEST_F(FunctionFileTest, StitchingOverFilteredStreamsAndReferences) {
  PdfBuilder builder;
  builder.object(4, "1")
      .stream(5, "<< /FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 8 /Filter /ASCIIHexDecode >>",
              "00 FF>")
      .stream(6, "<< /FunctionType 4 /Domain [0 1] /Range [0 1] /Filter /FlateDecode >>",
              deflate("{ 1 exch\nsub }"))
      .object(7, "<< /FunctionType 3 /Domain [0 2] /Bounds [4 0 R] /Encode [0 1 0 1] /Functions [5 0 R 6 0 R] >>");
  useFile(builder);
  // Puts the bound and both parts in the object table before object 7 is used, whose /Bounds and
  // /Functions only name them by reference.
  for (int number : {4, 5, 6}) ASSERT_NE(loadObject(number), nullptr);
  FPObj* stitch = loadObject(7);
  ASSERT_NE(stitch, nullptr);

  MathFunc function;
  ASSERT_EQ(fpMathFuncLoadObj(doc, stitch, &function), 0) << trvGetErrorMsg();
  // The bound of 1, read through a reference, splits the Domain. 0.5 goes to the two-sample ramp;
  // 1.25 becomes 0.25 in the second part and gives 1 - 0.25; 2.0 becomes 1 and gives 0.
  expectNear(eval(&function, {0.5f}, 1), {0.5}, "sampled part");
  expectNear(eval(&function, {1.25f}, 1), {0.75}, "calculator part");
  expectNear(eval(&function, {2.0f}, 1), {0.0}, "end");

  // The calculator stream alone, loaded twice from the file.
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(fpMathFuncLoadObj(doc, loadObject(6), &function), 0) << trvGetErrorMsg();
    expectNear(eval(&function, {0.125f}, 1), {0.875}, "calculator stream");
  }
}

TEST_F(FunctionFileTest, ADamagedFilterFailsTheLoad) {
  PdfBuilder builder;
  builder.stream(5, "<< /FunctionType 4 /Domain [0 1] /Range [0 1] /Filter /FlateDecode >>", "not deflated");
  useFile(builder);
  MathFunc function;
  // Only success is ruled out here; the code depends on how the filter reports the bad data.
  EXPECT_NE(fpMathFuncLoadObj(doc, loadObject(5), &function), 0);
  EXPECT_EQ(function.functionType, kMathFuncNone);
}

}  // namespace
