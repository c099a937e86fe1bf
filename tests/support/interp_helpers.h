#pragma once
// A started engine and an empty document for interpreter tests, with helpers
// that run text through the interpreter and read back the operand stack.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/objects/document_raii.h"
#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/parser/interp.h"
#include "core/parser/interp_stacks.h"
#include "core/objects/object_text.h"
#include "core/text/pdf_string.h"

namespace folvo::test {

// A memory feed over a copy of `text`, rewound and ready, as a file record.
class TextFile {
 public:
  TextFile(FPDoc* doc, std::string_view text) {
    FPSTRING* string = fpStringCreate(nullptr, text.data(), static_cast<uint32_t>(text.size()));
    feed_ = fpMemFeedCreate(string, 1);
    fpFeedReset(feed_);
    stream_.owner = doc;
    stream_.topFeed = feed_;
  }
  ~TextFile() { fpFeedFree(feed_); }
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  FPStream* stream() { return &stream_; }
  FPFeed* feed() { return feed_; }

 private:
  FPFeed* feed_;
  FPStream stream_ = {};
};

class InterpTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(engine_.code(), 0);
    owned_.reset(fpDocAllocate());
    doc = owned_.get();
    ASSERT_NE(doc, nullptr);
  }

  // Runs `text` to its end in `mode`; returns the run's result.
  int run(std::string_view text, FPReadMode mode = kReadDocumentFile) {
    TextFile file(doc, text);
    doc->readMode = mode;
    trvClearError();
    return fpInterpRunFile(doc, file.stream());
  }

  // The operand stack, bottom first, each object as fpObjToString prints it.
  std::vector<std::string> stack() {
    std::vector<std::string> texts;
    for (int depth = fpOpStackCount(doc) - 1; depth >= 0; --depth) texts.push_back(text(fpOpStackPeek(doc, depth)));
    return texts;
  }

  static std::string text(const FPObj* object) {
    char* printed = fpObjToString(object);
    std::string result = printed ? printed : "";
    std::free(printed);
    return result;
  }

 private:
  folvo::EngineScope engine_;  // declared first: stopped after the document is freed
  folvo::DocPtr owned_;

 protected:
  FPDoc* doc = nullptr;
};

}  // namespace folvo::test
