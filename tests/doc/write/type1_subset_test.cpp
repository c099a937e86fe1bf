// Type 1 programs cut down to the glyphs a document shows: URW's Nimbus Sans
// with one accented letter rewritten as an accent on a base letter (seac),
// assembled and read back by t1utils, keeps exactly the named glyphs, the
// parts of the accented one and .notdef; a damaged program is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "core/base/engine_settings.h"
#include "doc/write/font_subset_type1_internal.h"
#include "support/file_io.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

const char* const kNimbusType1 = "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1";

Type1Parts type1PartsOf(const std::string& program) {
  Type1Parts parts;
  EXPECT_EQ(fpType1SplitProgram(reinterpret_cast<const uint8_t*>(program.data()),
                                static_cast<uint32_t>(program.size()), "test", &parts),
            0);
  return parts;
}

// The glyph names t1disasm lists in the CharStrings of the program at `path`.
std::set<std::string> disassembledGlyphs(const std::filesystem::path& path, std::string* listing) {
  *listing = runCommand("t1disasm " + shellQuote(path.string())).output;
  std::set<std::string> names;
  std::istringstream lines(*listing);
  const std::regex glyph("^/([A-Za-z0-9._]+) \\{$");
  std::smatch match;
  bool inCharStrings = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("/CharStrings") != std::string::npos) inCharStrings = true;
    if (inCharStrings && std::regex_match(line, match, glyph)) names.insert(match[1]);
  }
  return names;
}

class Type1SubsetTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(engine_.code(), 0);
    if (!std::filesystem::exists(kNimbusType1)) GTEST_SKIP() << "needs fonts-urw-base35";
    if (!programAvailable("t1disasm") || !programAvailable("t1asm")) GTEST_SKIP() << "needs t1utils";
    dir_ = scratchDir("type1subset");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  EngineScope engine_;
  std::filesystem::path dir_;
};

TEST_F(Type1SubsetTest, TheNamedGlyphsStayWithTheBaseAndAccentOfAnAccentedOne) {
  // eacute drawn as e (StandardEncoding 101) under acute (194), by seac.
  std::string source = runCommand("t1disasm " + shellQuote(kNimbusType1)).output;
  const std::regex eacute("/eacute \\{[^}]*\\}");
  source = std::regex_replace(source, eacute, "/eacute {\n\t40 556 hsbw\n\t0 0 0 101 194 seac\n\t}",
                              std::regex_constants::format_first_only);
  writeFile(dir_ / "seac.txt", source);
  ASSERT_EQ(runCommand("t1asm -b " + shellQuote((dir_ / "seac.txt").string()) + " " +
                       shellQuote((dir_ / "seac.pfb").string()))
                .status,
            0);
  const Type1Parts whole = type1PartsOf(readFile(dir_ / "seac.pfb"));
  Type1Parts subset;
  ASSERT_TRUE(fpType1Subset(whole, {"A", "eacute", "notInTheFont"}, &subset));
  EXPECT_EQ(subset.clear, whole.clear);
  EXPECT_EQ(subset.trailer, whole.trailer);
  EXPECT_LT(subset.encrypted.size() * 20, whole.encrypted.size());
  writeFile(dir_ / "subset.pfa", subset.clear + subset.encrypted + subset.trailer);
  std::string listing;
  EXPECT_EQ(disassembledGlyphs(dir_ / "subset.pfa", &listing),
            (std::set<std::string>{".notdef", "A", "eacute", "e", "acute"}));
  EXPECT_NE(listing.find("/CharStrings 5 dict"), std::string::npos);
  // What lies around the glyphs stays: the subroutines, and the end of the
  // private part.
  EXPECT_NE(listing.find("/Subrs 5 array"), std::string::npos);
  EXPECT_NE(listing.find("closefile"), std::string::npos);
}

TEST_F(Type1SubsetTest, ADamagedProgramIsNotCut) {
  const Type1Parts whole = type1PartsOf(readFile(kNimbusType1));
  Type1Parts cut = whole;
  cut.encrypted.resize(whole.encrypted.size() / 2);  // an entry runs past the part
  Type1Parts garbled = whole;
  for (std::size_t k = 200; k < garbled.encrypted.size(); k += 7) garbled.encrypted[k] ^= 0x5A;
  Type1Parts empty = whole;
  empty.encrypted = "abcd";
  for (const Type1Parts* damaged : {&cut, &garbled, &empty}) {
    Type1Parts subset;
    subset.clear = "untouched";
    EXPECT_FALSE(fpType1Subset(*damaged, {"A"}, &subset));
    EXPECT_EQ(subset.clear, "untouched");
  }
}

}  // namespace
}  // namespace folvo::test
