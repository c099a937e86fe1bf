// Words the plain-text export must not get wrong, through fvprobe as the
// export job runs in the program: words broken at line ends joined or kept
// by the word list, and text drawn twice in one place written once.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/pdf_builder.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

class ReadingProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    if (probeProgram().empty()) GTEST_SKIP() << "needs fvprobe";
    scratch_ = scratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override {
    if (!scratch_.empty()) std::filesystem::remove_all(scratch_);
  }

  // The page of `content` (F1 Helvetica) exported as
  // plain text.
  std::string exportedText(const std::string& content) {
    pdf_ = scratch_ / "in.pdf";
    writeHelveticaPages(pdf_.string(), {content});
    const std::filesystem::path out = scratch_ / "out.txt";
    const CommandResult result = runCommand(
        shellQuote(probeProgram().string()) + " export " + shellQuote(pdf_.string()) + " " + shellQuote(out.string()), 60,
        false);
    EXPECT_EQ(result.status, 0) << result.output;
    std::ifstream in(out, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path scratch_, pdf_;
};

std::string lineAt(float x, float y, const std::string& text, const std::string& font = "F1", int size = 10) {
  return "BT /" + font + " " + std::to_string(size) + " Tf " + std::to_string(x) + " " + std::to_string(y) + " Td (" +
         text + ") Tj ET\n";
}

std::vector<std::string> wordsOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The word list the program finds beside it decides: "well" and "known"
// are words and "wellknown" is none, so that hyphen stays; "example" is a
// word; "ance" is a suffix of the list, so "compliance" joins.
TEST_F(ReadingProbe, LineEndHyphensFollowTheWordList) {
  if (assembledDataFile("Folvo.dat").empty()) GTEST_SKIP() << "the word list is not assembled";
  const std::string text = exportedText(lineAt(72, 700, "Some text after a well-") +
                                        lineAt(72, 688, "known hyphen and an exam-") +
                                        lineAt(72, 676, "ple of compli-") + lineAt(72, 664, "ance to rules."));
  EXPECT_NE(text.find("Some text after a well-known hyphen and an example of compliance to rules."), std::string::npos)
      << text;
}

// A word drawn twice at one place, a heading drawn again a third of a
// point to the right for a bold look, and a shadow drawn in grey under
// its text: each written once, the words pdftotext reads there.
TEST_F(ReadingProbe, TextDrawnTwiceIsWrittenOnce) {
  const std::string content = lineAt(72, 700, "twice") + lineAt(72, 700, "twice") +
                              lineAt(72, 670, "A Bold Heading", "F1", 16) + lineAt(72.3f, 670, "A Bold Heading", "F1", 16) +
                              "0.6 g\n" + lineAt(72.4f, 639.6f, "With a shadow") + "0 g\n" +
                              lineAt(72, 640, "With a shadow") + lineAt(72, 610, "and a last line.");
  const std::string text = exportedText(content);
  const std::vector<std::string> expected = {"twice", "A", "Bold", "Heading", "With", "a", "shadow", "and", "a", "last", "line."};
  EXPECT_EQ(wordsOf(text), expected) << text;
  const CommandResult theirs = runCommand("pdftotext " + shellQuote(pdf_.string()) + " -");
  ASSERT_EQ(theirs.status, 0);
  EXPECT_EQ(wordsOf(text), wordsOf(theirs.output));
}

}  // namespace
}  // namespace folvo::test
