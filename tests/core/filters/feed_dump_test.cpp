// A feed written to a file with bytes before and after it, as decoders that
// read files are given their input.
#include "core/filters/feed_dump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/base/error_status.h"
#include "support/feed_helpers.h"
#include "support/test_paths.h"

namespace {

using namespace folvo::test;

class FeedDumpTest : public testing::Test {
 protected:
  void SetUp() override { dir_ = scratchDir("feed-dump"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(FeedDumpTest, PrefixFeedAndSuffixLandInTheFile) {
  // More than the dump's buffer, so that it writes in several pieces.
  std::string data(200000, 'x');
  for (std::size_t i = 0; i < data.size(); i += 7) data[i] = static_cast<char>(i);
  folvo::FeedPtr feed(memFeed(bytesOf(data)));
  const auto path = dir_ / "dump.bin";
  ASSERT_EQ(dumpDataFeed("head", 4, feed.get(), "tail", 4, path.c_str()), 0) << trvGetErrorMsg();
  EXPECT_EQ(readFile(path), "head" + data + "tail");

  folvo::FeedPtr empty(memFeed({}));
  ASSERT_EQ(dumpDataFeed(nullptr, 0, empty.get(), nullptr, 0, path.c_str()), 0);
  EXPECT_EQ(readFile(path), "");
}

TEST_F(FeedDumpTest, AFileThatCannotBeMadeFailsCleanly) {
  folvo::FeedPtr feed(memFeed(bytesOf("data")));
  const auto path = dir_ / "missing" / "dump.bin";
  EXPECT_EQ(dumpDataFeed("p", 1, feed.get(), nullptr, 0, path.c_str()), kErrOpenFailed);
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
