// Output sinks: memory, file and standard output, and the toolkit's stack
// of them.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/base/error_status.h"
#include "core/base/nozzle.h"
#include "core/text/istr_escape.h"
#include "export/outmap/export_output_map.h"
#include "export/output/style_output.h"
#include "export/sinks/file_nozzle.h"
#include "export/sinks/mem_nozzle.h"
#include "export/sinks/nozzle_write.h"
#include "export_record.h"
#include "support/file_io.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

// Text goes into the sinks as UTF-16 or C strings and is compared as UTF-8. A memory sink is read
// through textOf, which also checks the reported length against the text, and a file sink by
// reading its file once the sink is closed. The first tests drive one sink directly, while the
// SinkStack tests push several and write through writeToSinks, which goes from the top down until
// an exclusive sink has taken the text.
std::string textOf(Nozzle* sink) {
  int length = -1;
  std::u16string text = taken(trvMemNozzleGetText(sink, &length));
  EXPECT_EQ(length, static_cast<int>(text.size()));
  return utf8(text);
}

TEST(MemorySink, CapturesExactly) {
  Nozzle* sink = trvMemNozzleCreate(1);
  ASSERT_TRUE(sink);
  EXPECT_EQ(textOf(sink), "");
  EXPECT_EQ(trvNozzleWrite(sink, u"a\u00e9"), 2);
  EXPECT_EQ(sink->writeChar(sink, 0x20AC), 1);
  EXPECT_EQ(trvNozzleWriteC(sink, "<x>"), 3);
  EXPECT_EQ(trvNozzleWrite(sink, u""), 0);
  EXPECT_EQ(textOf(sink), "a\xc3\xa9\xe2\x82\xac<x>");
  // A memory sink counts UTF-16 units: 2 + 1 + 3 + 0 = 6, although the same text is nine bytes in
  // UTF-8.
  EXPECT_EQ(sink->count, 6);
  EXPECT_EQ(textOf(sink), "a\xc3\xa9\xe2\x82\xac<x>") << "taking the text leaves it";
  trvNozzleClose(sink);
  trvNozzleClose(nullptr);
}

class FileSink : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = scratchDir("FileSink");
    // The escape setting decides the bytes a file sink writes and outlasts the fixture, so
    // TearDown sets it again instead of leaving UTF-8 to later tests.
    istrSetEscape(kEscapeUtf8, nullptr, nullptr);
  }
  void TearDown() override {
    istrSetEscape(2, nullptr, nullptr);
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};

TEST_F(FileSink, WritesAppendsAndIsNoMemorySink) {
  const std::string path = (dir_ / "out.txt").string();
  Nozzle* sink = trvFileNozzleCreate(path.c_str(), 0, 1);
  ASSERT_TRUE(sink);
  EXPECT_EQ(sink->kind, kNozzleFile);
  // A file sink counts bytes: these five characters give 6 because the accented letter takes two,
  // and the x below makes 7.
  EXPECT_EQ(trvNozzleWrite(sink, u"caf\u00e9 "), 6);
  EXPECT_EQ(sink->writeChar(sink, 'x'), 1);
  EXPECT_EQ(sink->count, 7);
  int length = 0;
  EXPECT_EQ(trvMemNozzleGetText(sink, &length), nullptr);
  EXPECT_EQ(trvGetError(), kErrBadNozzle);
  EXPECT_STREQ(trvGetErrorMsg(), "Not a memory nozzle");
  trvNozzleClose(sink);
  // With 1 as the second argument the existing content is kept, so the exclamation mark lands
  // after the first sink's text.
  sink = trvFileNozzleCreate(path.c_str(), 1, 1);
  ASSERT_TRUE(sink);
  trvNozzleWriteC(sink, "!");
  trvNozzleClose(sink);
  EXPECT_EQ(readFile(path), "caf\xc3\xa9 x!");
}

TEST_F(FileSink, APathThatCannotBeOpenedLeavesNoSink) {
  // The folder "missing" is never created, so the open has to fail.
  const std::string path = (dir_ / "missing" / "out.txt").string();
  EXPECT_EQ(trvFileNozzleCreate(path.c_str(), 0, 1), nullptr);
  EXPECT_EQ(trvGetError(), kErrOpenFailed);
  EXPECT_EQ(std::string(trvGetErrorMsg()).rfind("Failed to open file '" + path + "' for output :", 0), 0u);
}

TEST_F(FileSink, StandardOutputStaysOpen) {
  const std::string path = (dir_ / "stdout.txt").string();
  // Text still buffered in stdout would otherwise end up in the test's file once the descriptor is
  // swapped.
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(file, 0);
  dup2(file, STDOUT_FILENO);
  close(file);
  Nozzle* sink = trvFileNozzleCreate(nullptr, 0, 0);
  ASSERT_TRUE(sink);
  EXPECT_STREQ(reinterpret_cast<FileNozzle*>(sink)->path, "");
  trvNozzleWrite(sink, u"to standard output\n");
  trvNozzleClose(sink);
  // Flushed while the descriptor still points at the file, so that "after" arrives there and shows
  // that closing the sink left stdout usable.
  const bool stillOpen = std::fputs("after\n", stdout) >= 0 && std::fflush(stdout) == 0;
  // Standard output is put back before the remaining checks, so their failure reports don't go
  // into the file.
  dup2(saved, STDOUT_FILENO);
  close(saved);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(readFile(path), "to standard output\nafter\n");
}

// The toolkit's stack of sinks, written from the top down.
class SinkStack : public ExportRecordTest {
 protected:
  Nozzle* push(uint32_t exclusive) {
    Nozzle* sink = trvMemNozzleCreate(exclusive);
    EXPECT_EQ(trvNozzlePush(sink), 0);
    return sink;
  }
};

TEST_F(SinkStack, ExclusiveSinksEndTheDescent) {
  Nozzle* bottom = push(1);
  Nozzle* middle = push(1);
  // The top sink is not exclusive, so it takes the text and passes it on; the middle one takes it
  // and ends the descent, and the bottom stays empty.
  Nozzle* top = push(0);
  MapPtr html(createExportOutputMap(kExportMapHtmlEntities));
  ASSERT_EQ(writeToSinks(html.get(), u"<b>", 0), 0);
  // writeText sends the text through the map, turning a<b into a&lt;b, while writeToSinks above
  // leaves its tag as it is despite being given the same map.
  ASSERT_EQ(writeText(nullptr, html.get(), u"a<b"), 0);
  EXPECT_EQ(textOf(top), "<b>a&lt;b");
  EXPECT_EQ(textOf(middle), "<b>a&lt;b");
  EXPECT_EQ(textOf(bottom), "");
  // With the top gone the next write starts at the middle sink, which still keeps it from the
  // bottom.
  ASSERT_EQ(trvNozzlePop(), 0);
  ASSERT_EQ(writeToSinks(nullptr, u"c", 0), 0);
  EXPECT_EQ(textOf(middle), "<b>a&lt;bc");
  EXPECT_EQ(textOf(bottom), "");
}

TEST_F(SinkStack, FortyDeep) {
  // None of the forty is exclusive, so one write must reach every slot from 39 down to 0.
  for (int i = 0; i < 40; ++i) push(0);
  Nozzle* extra = trvMemNozzleCreate(0);
  EXPECT_EQ(trvNozzlePush(extra), kErrStackOverflow);
  EXPECT_STREQ(trvGetErrorMsg(), "Too many nozzles");
  // The refused sink never got onto the stack, so the test closes it itself.
  trvNozzleClose(extra);
  ASSERT_EQ(writeToSinks(nullptr, u"all", 0), 0);
  EXPECT_EQ(textOf(trvGetRavlin()->nozzles[0]), "all");
  EXPECT_EQ(textOf(trvGetRavlin()->nozzles[39]), "all");
}

TEST_F(SinkStack, WithoutASinkTextGoesToOutputTxtInTheCurrentFolder) {
  const std::filesystem::path dir = scratchDir("SinkStackFallback");
  const std::filesystem::path previous = std::filesystem::current_path();
  // The fallback name is relative, hence the scratch folder as current folder. The result is only
  // checked after the old folder is restored, because a failed ASSERT returns at once and would
  // leave the process in the wrong one.
  std::filesystem::current_path(dir);
  const int rc = writeToSinks(nullptr, u"fallback", 0);
  trvNozzlePopAll();
  std::filesystem::current_path(previous);
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(readFile(dir / "output.txt"), "fallback");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace folvo::test
