#pragma once
// Function dictionaries made by running PDF text through the interpreter, and
// function streams made by hand over memory feeds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/objects/object_make.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/filters/feed.h"
#include "core/functions/math_func.h"
#include "core/objects/name.h"
#include "core/text/pdf_string.h"
#include "core/filters/stream_record.h"
#include "support/interp_helpers.h"

namespace folvo::test {

class FunctionTest : public InterpTest {
 protected:
  void TearDown() override {
    for (FPFeed* feed : feeds_) fpFeedFree(feed);
  }

  // The object that running `text` leaves on top of the operand stack.
  FPObj object(std::string_view text) {
    fpOpStackClear(doc);
    EXPECT_EQ(run(text), 0) << text << ": " << trvGetErrorMsg();
    FPObj* top = fpOpStackPop(doc);
    return top ? *top : FPObj{};
  }

  FPDict* dict(std::string_view text) {
    FPObj made = object(text);
    EXPECT_EQ(made.type, kObjDict) << text;
    return made.type == kObjDict ? made.v.dict : nullptr;
  }

  // A stream with the dictionary of `dictText` delivering `data`.
  FPStream* stream(std::string_view dictText, std::string_view data) {
    FPSTRING* string = fpStringCreate(nullptr, data.data(), static_cast<uint32_t>(data.size()));
    FPFeed* feed = fpMemFeedCreate(string, 1);
    feeds_.push_back(feed);
    auto& made = streams_.emplace_back(std::make_unique<FPStream>());
    *made = FPStream{};
    made->length = static_cast<long>(data.size());
    made->owner = doc;
    made->dict = dict(dictText);
    made->topFeed = feed;
    return made.get();
  }

  // Sets `key` of `dict` to an array of `parts`.
  void putArray(FPDict* target, const char* key, const std::vector<FPObj>& parts) {
    FPArray* array = fpArrayCreate(doc, 0);
    for (const FPObj& part : parts) ASSERT_EQ(fpArrayAppend(array, &part), 0);
    FPObj value = fpObjMakeArray(array);
    ASSERT_EQ(fpDictPut(target, fpNameIntern(key), &value), 0);
  }

  int load(std::string_view text, MathFunc* function) {
    trvClearError();
    return fpMathFuncLoad(doc, nullptr, dict(text), function);
  }

  int loadStream(std::string_view dictText, std::string_view data, MathFunc* function) {
    FPStream* made = stream(dictText, data);
    trvClearError();
    return fpMathFuncLoad(doc, made, nullptr, function);
  }

  // The outputs for `inputs`; `count` outputs are asked for.
  std::vector<float> eval(MathFunc* function, std::vector<float> inputs, int count) {
    std::vector<float> outputs(static_cast<std::size_t>(count), -99.0f);
    int rc = fpMathFuncEval(function, inputs.data(), outputs.data(), static_cast<int>(inputs.size()), count);
    EXPECT_EQ(rc, 0) << trvGetErrorMsg();
    return outputs;
  }

  static void expectNear(const std::vector<float>& actual, const std::vector<double>& expected, const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i)
      EXPECT_NEAR(actual[i], expected[i], 1e-5 * (1.0 + std::abs(expected[i]))) << what << " output " << i;
  }

 private:
  std::vector<FPFeed*> feeds_;
  std::vector<std::unique_ptr<FPStream>> streams_;
};

}  // namespace folvo::test
