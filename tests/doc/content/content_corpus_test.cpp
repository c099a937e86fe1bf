// Page content of real files run through the graphics operators: every run
// ends cleanly (text operators are not built yet and stop a run with their
// own error), the state around forms is put back, and paths come out.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "core/objects/array.h"
#include "core/objects/document_raii.h"
#include "core/base/error_status.h"
#include "core/parser/operators.h"
#include "doc/content/content_run.h"
#include "core/objects/dict_find.h"
#include "doc/model/document_raii.h"
#include "doc/content/gstate_ops.h"
#include "doc/page/page.h"
#include "doc/content/path_build.h"
#include "page_contents_run.h"
#include "support/corpus_manifest.h"

namespace folvo::test {
namespace {

constexpr int kPagesPerFile = 3;

struct Tally {
  int runs = 0;
  int paths = 0;
  int forms = 0;
  std::map<int, int> results;
};

void runStream(FPPage* page, FPStream* stream, Tally* tally) {
  trvClearError();
  int rc = fpInterpRunStream(page, stream);
  ++tally->runs;
  ++tally->results[rc];
  if (rc != 0) {
    EXPECT_EQ(trvGetError(), rc) << trvGetErrorMsg();
  }
  EXPECT_EQ(page->formResourcesTop, -1);
  EXPECT_EQ(page->gstateFloor, 0);
  EXPECT_LE(page->gstateDepth, kGStateStackSize);
  EXPECT_EQ(page->doc->readMode, kReadDocumentFile);
}

void runPage(FPPage* page, Tally* tally) {
  runPageContents(page, [&](FPStream* stream) { runStream(page, stream, tally); });
  for (VisObj* node = page->listHead.next; node; node = node->next) {
    if (node->kind == kVisPath) ++tally->paths;
    if (node->kind == kVisFormStart) ++tally->forms;
  }
}

TEST(ContentCorpus, PageContentRunsCleanly) {
  const auto files = classicPlainFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus";
  EngineScope engine;
  ASSERT_EQ(engine.code(), 0);
  Tally tally;
  for (const CorpusFile& file : files) {
    SCOPED_TRACE(file.path);
    OpenDocPtr doc(fpDocOpen(file.full().c_str()));
    if (!doc) continue;  // the reader's own tests cover files it refuses
    for (int32_t index = 0; index < std::min<int32_t>(doc->pageCount, kPagesPerFile); ++index) {
      FPPage* page = fpDocGetPage(doc.get(), index);
      if (page) runPage(page, &tally);
    }
  }
  std::string summary;
  for (const auto& [code, count] : tally.results) summary += " " + std::to_string(code) + ":" + std::to_string(count);
  SCOPED_TRACE("results" + summary);
  EXPECT_GT(tally.runs, 100);
  EXPECT_GT(tally.paths, 1000);
  EXPECT_GT(tally.forms, 10);
  EXPECT_GT(tally.results[0], 0);
}

}  // namespace
}  // namespace folvo::test
