// The two matchers that choose a built-in substitute, and the standard
// name a chosen substitute stands for.
#include <gtest/gtest.h>

#include <string>

#include "font_test_support.h"
#include "fonts/font/font_record.h"
#include "fonts/font/raw_font.h"
#include "fonts/match/font_dir.h"
#include "fonts/match/font_match.h"
#include "support/file_io.h"

using namespace folvo::test;

namespace {

constexpr int32_t kNoFlags = 0;

class FontMatch : public FontTest {
 protected:
  void SetUp() override {
    FontTest::SetUp();
    // Descriptors: 10 italic (-12), 11 fixed pitch, 12 serif, 13 no flags,
    // 14 slanted by less than half a degree, 15 without Flags.
    PdfBuilder pdf;
    pdf.object(10, "<< /Type /FontDescriptor /Flags 32 /ItalicAngle -12 >>")
        .object(11, "<< /Type /FontDescriptor /Flags 33 /ItalicAngle 0 >>")
        .object(12, "<< /Type /FontDescriptor /Flags 34 /ItalicAngle 0 >>")
        .object(13, "<< /Type /FontDescriptor /Flags 32 /ItalicAngle 0 >>")
        .object(14, "<< /Type /FontDescriptor /Flags 32 /ItalicAngle -0.3 >>")
        .object(15, "<< /Type /FontDescriptor /ItalicAngle 0 >>");
    useFile(pdf);
    folder_ = scratchDir("fontmatch");
    writeFile(folder_ / "fonts.dir",
              "9\n"
              "nimbussansl-regular.pfb -urw-nimbus sans l-regular-r-normal--0-0-0-0-p-0-iso8859-1\n"
              "nimbussansl-bold.pfb -urw-nimbus sans l-bold-r-normal--0-0-0-0-p-0-iso8859-1\n"
              "helv.pfb -adobe-helvetica-medium-r-normal--0-0-0-0-p-0-iso8859-1\n"
              "helvb.pfb -adobe-helvetica-bold-r-normal--0-0-0-0-p-0-iso8859-1\n"
              "helvbo.pfb -adobe-helvetica-bold-o-normal--0-0-0-0-p-0-iso8859-1\n"
              "courier.pfb -adobe-courier-medium-r-normal--0-0-0-0-m-0-iso8859-1\n"
              "tim.pfb -adobe-times-medium-r-normal--0-0-0-0-p-0-iso8859-1\n"
              "timi.pfb -adobe-times-medium-i-normal--0-0-0-0-p-0-iso8859-1\n"
              "sym.pfb -adobe-symbol-medium-r-normal--0-0-0-0-p-0-adobe-fontspecific\n");
    ASSERT_EQ(fpReadFontsDir(&fonts_, folder_.c_str()), 0) << trvGetErrorMsg();
  }
  void TearDown() override {
    fpBuiltInFontsClear(&fonts_);
    std::filesystem::remove_all(folder_);
    FontTest::TearDown();
  }

  // The file the name matcher chooses, or "-" for none.
  std::string byName(const char* name, int32_t flags = kNoFlags) {
    return fileOf(fontMatchByName(&fonts_, name, flags));
  }
  // The file the descriptor matcher chooses with descriptor object `number` (0: none).
  std::string byDescriptor(const char* name, int number, int32_t flags = kNoFlags) {
    return fileOf(fontMatchByDescriptor(&fonts_, name, flags, number ? dictOf(number) : nullptr));
  }
  std::string fileOf(int index) const { return index < 0 ? "-" : fonts_.entries[index].file; }
  std::string standardName(const char* file, int byDescriptor, int32_t flags) {
    for (int32_t k = 0; k < fonts_.count; ++k) {
      if (std::string(fonts_.entries[k].file) != file) continue;
      char name[kRawFontSubstituteNameSize];
      fontSubstituteName(&fonts_.entries[k], byDescriptor, flags, name);
      return name;
    }
    return "?";
  }

  std::filesystem::path folder_;
  BuiltInFonts fonts_ = {};
};

TEST_F(FontMatch, TheNameMatcherChoosesByFamilyThenWeightThenSlant) {
  struct Row {
    const char* name;
    int32_t flags;
    const char* file;
  } rows[] = {
      // The family shares more than four leading characters; the weight decides.
      {"NimbusSanL-Bold", kNoFlags, "nimbussansl-bold.pfb"},
      {"NimbusSanL-Regu", kNoFlags, "nimbussansl-regular.pfb"},
      // No weight in the name: the first upright candidate.
      {"Helvetica", kNoFlags, "helv.pfb"},
      {"Helvetica-Bold", kNoFlags, "helvb.pfb"},
      {"Helvetica-BoldOblique", kNoFlags, "helvbo.pfb"},
      {"Times-Italic", kNoFlags, "timi.pfb"},
      {"TimesNewRomanPSMT", kNoFlags, "tim.pfb"},
      {"Symbol", kNoFlags, "sym.pfb"},
      // A font flagged nonsymbolic takes a symbol set only when its name starts with the set's family.
      {"SymbolMT", kFontFlagNonsymbolic, "sym.pfb"},
      {"SegoeUISymbol", kNoFlags, "sym.pfb"},
      {"SegoeUISymbol", kFontFlagNonsymbolic, "-"},
      // A name that says courier, or a fixed-pitch font, may take a courier family.
      {"CourierNewPSMT", kNoFlags, "courier.pfb"},
      {"Courier", kNoFlags, "courier.pfb"},
      {"Couri-Fake", kNoFlags, "-"},
      {"Couri-Fake", kFontFlagFixedPitch, "courier.pfb"},
      // No family fits.
      {"ArialMT", kNoFlags, "-"},
  };
  for (const Row& row : rows) EXPECT_EQ(byName(row.name, row.flags), row.file) << row.name;
}

TEST_F(FontMatch, AnItalicDescriptorTakesTheSlantedCandidate) {
  EXPECT_EQ(byName("Times-Book"), "tim.pfb");
  EXPECT_EQ(byDescriptor("Times-Book", 0), "tim.pfb");
  EXPECT_EQ(byDescriptor("Times-Book", 13), "tim.pfb");
  EXPECT_EQ(byDescriptor("Times-Book", 10), "timi.pfb");
}

// Without a candidate the descriptor matcher falls to a standard family:
// courier for fixed pitch, times for serif, else helvetica (zapfdingbats
// for a "ding" name without descriptor), bold for bold, black or demi names,
// slanted for italic or oblique names and a slanted descriptor.
TEST_F(FontMatch, WithoutCandidateTheDescriptorMatcherNamesAStandardFamily) {
  struct Row {
    const char* name;
    int descriptor;
    int32_t flags;
    const char* file;
  } rows[] = {
      {"ArialMT", 0, kNoFlags, "helv.pfb"},
      {"ArialMT", 13, kNoFlags, "helv.pfb"},
      {"ArialMT", 11, kNoFlags, "courier.pfb"},
      {"ArialMT", 12, kNoFlags, "tim.pfb"},
      {"Arial-Black", 13, kNoFlags, "helvb.pfb"},
      {"Arial,Demi", 13, kNoFlags, "helvb.pfb"},
      {"Arial,BoldItalic", 13, kNoFlags, "helvbo.pfb"},
      {"Arial-Bold", 10, kNoFlags, "helvbo.pfb"},
      {"Arial-Bold", 14, kNoFlags, "helvb.pfb"},
      {"Garamond-Italic", 12, kNoFlags, "timi.pfb"},
      // Without a descriptor the font's own flags and its name decide.
      {"Garamond", 0, kFontFlagSerif, "tim.pfb"},
      {"GaramondRoman", 0, kNoFlags, "tim.pfb"},
      {"GaramondRoman", 0, kFontFlagFixedPitch, "courier.pfb"},
      {"Garamond", 0, kFontFlagFixedPitch, "helv.pfb"},
      // No entry of the family, weight and slant: the first entry.
      {"Wingding", 0, kNoFlags, "nimbussansl-regular.pfb"},
      {"Arial-Oblique", 13, kNoFlags, "nimbussansl-regular.pfb"},
      // A descriptor without Flags reads as none.
      {"ArialMT", 15, kNoFlags, "helv.pfb"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(byDescriptor(row.name, row.descriptor, row.flags), row.file) << row.name << " " << row.descriptor;
}

TEST_F(FontMatch, TheStandardNameFollowsTheMatcher) {
  struct Row {
    const char* file;
    int byDescriptor;
    int32_t flags;
    const char* name;
  } rows[] = {
      // The name matcher takes every file for Times but courier and helvetica ones.
      {"helvbo.pfb", 0, kNoFlags, "Helvetica-BoldOblique"},
      {"nimbussansl-bold.pfb", 0, kNoFlags, "Times-Bold"},
      {"helvbo.pfb", 1, kNoFlags, "Helvetica-BoldOblique"},
      {"helvbo.pfb", 1, kFontFlagSerif, "Times-BoldItalic"},
      {"helv.pfb", 1, kNoFlags, "Helvetica"},
      {"timi.pfb", 1, kFontFlagSerif, "Times-Italic"},
      // Courier by file name with either matcher; by fixed pitch only through descriptors.
      {"courier.pfb", 0, kNoFlags, "Courier"},
      {"helv.pfb", 1, kFontFlagFixedPitch, "Courier"},
      {"helv.pfb", 0, kFontFlagFixedPitch, "Helvetica"},
      {"tim.pfb", 0, kFontFlagFixedPitch, "Times-Roman"},
      {"helvb.pfb", 1, kFontFlagFixedPitch, "Courier-Bold"},
      {"sym.pfb", 0, kNoFlags, "Symbol"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(standardName(row.file, row.byDescriptor, row.flags), row.name) << row.file << " " << row.byDescriptor;
}

}  // namespace
