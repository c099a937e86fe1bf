// The eexec section of a real Type 1 font program, taken from a public PDF of
// the corpus with qpdf.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/filters/feed.h"
#include "core/filters/filters.h"
#include "support/feed_helpers.h"
#include "support/test_paths.h"

using folvo::FeedPtr;
using namespace folvo::test;

namespace {

bool commandSucceeds(const std::string& command) { return std::system(command.c_str()) == 0; }

TEST(EExecCorpus, Type1FontProgramDecryptsIdenticallyAfterReset) {
  const auto pdf = corpusDir() / "normalized/pypdf/010-pdflatex-forms/pdflatex-forms.pdf";
  if (corpusDir().empty() || !std::filesystem::exists(pdf)) GTEST_SKIP() << "corpus not on this machine";
  if (!commandSucceeds("qpdf --version >/dev/null 2>&1")) GTEST_SKIP() << "qpdf not installed";
  const auto dir = scratchDir("eexec");
  const std::string quoted = "'" + pdf.string() + "'";
  ASSERT_TRUE(commandSucceeds("qpdf --show-object=32 " + quoted + " > '" + (dir / "dict").string() + "'"));
  ASSERT_TRUE(commandSucceeds("qpdf --show-object=32 --filtered-stream-data " + quoted + " > '" +
                              (dir / "font").string() + "'"));
  const Bytes dict = readBytes(dir / "dict");
  const Bytes font = readBytes(dir / "font");
  const std::string key = "/Length1 ";
  auto at = std::search(dict.begin(), dict.end(), key.begin(), key.end());
  ASSERT_NE(at, dict.end());
  long clearLength = 0;
  std::from_chars(reinterpret_cast<const char*>(&*at) + key.size(),
                  reinterpret_cast<const char*>(dict.data() + dict.size()), clearLength);
  ASSERT_GT(clearLength, 0);
  ASSERT_GT(static_cast<long>(font.size()), clearLength + 4);

  // The loader reads the first four bytes of the section itself; the feed
  // below the eexec feed starts after them, so that a reset rewinds to there.
  const std::string path = (dir / "font").string();
  FeedPtr feed(fpEExecFeedCreate(fpFileFeedCreate(path.c_str(), clearLength + 4, -1), &font[clearLength], 4, -1));
  ASSERT_EQ(fpFeedReset(feed.get()), 0);
  const Bytes plain = readByBlocks(feed.get(), 1000);
  const std::string text(plain.begin(), plain.end());
  EXPECT_NE(text.find("/Private"), std::string::npos);
  EXPECT_NE(text.find("/CharStrings"), std::string::npos);
  EXPECT_NE(text.find("closefile"), std::string::npos);
  ASSERT_EQ(fpFeedReset(feed.get()), 0);
  EXPECT_EQ(readByGetc(feed.get()), plain);
  std::filesystem::remove_all(dir);
}

}  // namespace
