// Installed CFF and Type 1 fonts embedded into documents: a Type 1 program
// split into the parts a PDF keeps (checked by decrypting its encrypted
// part), from a PFB file, a binary one and a hexadecimal one alike, with
// hostile programs refused; and the simple fonts made of URW's OpenType and
// Type 1 files, with their programs and widths.
#include "doc/fonts/installed_outline_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/base/error_status.h"
#include "core/filters/stream_record.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/object_table.h"
#include "fonts/font/font.h"
#include "fonts/font/font_raw.h"
#include "fonts/font/raw_font.h"
#include "open_test_support.h"
#include "save_test_support.h"
#include "support/file_io.h"
#include "support/pdf_builder.h"

namespace folvo::test {
namespace {

const char* const kUrwOpenType = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";
const char* const kUrwType1 = "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1";
const char* const kUrwPfb = "/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb";

// The plain text of an encrypted Type 1 part (eexec, its 4 leading bytes
// dropped).
std::string eexecDecrypt(const std::string& cipher) {
  uint16_t r = 55665;
  std::string plain;
  for (unsigned char c : cipher) {
    plain.push_back(static_cast<char>(c ^ (r >> 8)));
    r = static_cast<uint16_t>((c + r) * 52845u + 22719u);
  }
  return plain.size() > 4 ? plain.substr(4) : "";
}

Type1Parts splitType1Text(const std::string& program, int* rc) {
  Type1Parts parts;
  trvClearError();
  *rc = fpType1SplitProgram(reinterpret_cast<const uint8_t*>(program.data()), static_cast<uint32_t>(program.size()),
                            "test", &parts);
  return parts;
}

// The parts of a real program: the clear text up to eexec and its line end,
// an encrypted part that decrypts to the Private dictionary and the
// CharStrings through to closefile, and the trailer of zeros and
// cleartomark; nothing lost on the way.
void expectSoundParts(const Type1Parts& parts, std::size_t total) {
  EXPECT_EQ(parts.clear.rfind("%!PS-AdobeFont-1.0", 0), 0u);
  const std::size_t eexec = parts.clear.rfind("eexec");
  ASSERT_NE(eexec, std::string::npos);
  const std::string lineEnd = parts.clear.substr(eexec + 5);
  EXPECT_TRUE(lineEnd == "\n" || lineEnd == "\r" || lineEnd == "\r\n") << lineEnd.size();
  const std::string plain = eexecDecrypt(parts.encrypted);
  EXPECT_NE(plain.find("/Private"), std::string::npos);
  EXPECT_NE(plain.find("/CharStrings"), std::string::npos);
  EXPECT_NE(plain.find("closefile", plain.size() - 64), std::string::npos);
  EXPECT_EQ(parts.trailer.find_first_not_of("0\r\n"), parts.trailer.find("cleartomark"));
  EXPECT_GE(std::count(parts.trailer.begin(), parts.trailer.end(), '0'), 512);
  EXPECT_EQ(parts.clear.size() + parts.encrypted.size() + parts.trailer.size(), total);
}

TEST(Type1Split, RealProgramsSplitWhereTheirPartsMeet) {
  if (!std::filesystem::exists(kUrwType1) || !std::filesystem::exists(kUrwPfb)) GTEST_SKIP() << "needs fonts-urw-base35";
  int rc = 0;
  const std::string binary = readFile(kUrwType1);
  const Type1Parts plain = splitType1Text(binary, &rc);
  ASSERT_EQ(rc, 0) << trvGetErrorMsg();
  expectSoundParts(plain, binary.size());
  // A PFB file: six bytes before each of its three segments, two at its end.
  const std::string pfb = readFile(kUrwPfb);
  const Type1Parts segments = splitType1Text(pfb, &rc);
  ASSERT_EQ(rc, 0) << trvGetErrorMsg();
  expectSoundParts(segments, pfb.size() - 3 * 6 - 2);
  // The same program with its encrypted part in hexadecimal, 64 digits a
  // line; the line end before the zeros goes with the trailer.
  std::string hex;
  for (std::size_t k = 0; k < plain.encrypted.size(); ++k) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(plain.encrypted[k]));
    hex += digits;
    if (k % 32 == 31) hex += '\n';
  }
  const Type1Parts fromHex = splitType1Text(plain.clear + hex + "\n" + plain.trailer, &rc);
  ASSERT_EQ(rc, 0) << trvGetErrorMsg();
  EXPECT_EQ(fromHex.clear, plain.clear);
  EXPECT_EQ(fromHex.encrypted, plain.encrypted);
  EXPECT_EQ(fromHex.trailer, "\n" + plain.trailer);
}

TEST(Type1Split, HostileProgramsAreRefused) {
  const std::string segment = std::string("\x80\x01", 2) + std::string("\x05\x00\x00\x00", 4) + "eexec";
  const struct {
    const char* what;
    std::string program;
  } rows[] = {
      {"empty", ""},
      {"no eexec", "%!PS-AdobeFont-1.0: X\n/FontName /X def\n"},
      {"nothing encrypted", "%!PS-AdobeFont-1.0: X\ncurrentfile eexec\n\x01\x02"},
      {"a segment past the end", std::string("\x80\x01\xff\xff\xff\x7f", 6) + "eexec"},
      {"a truncated header", std::string("\x80\x02\x05", 3)},
      {"an unknown segment", segment + std::string("\x80\x07\x01\x00\x00\x00x", 7)},
      {"a PFB without encrypted part", segment + std::string("\x80\x03", 2)},
  };
  for (const auto& row : rows) {
    int rc = 0;
    splitType1Text(row.program, &rc);
    EXPECT_EQ(rc, kErrParsing) << row.what;
  }
}

class InstalledOutlineFont : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    if (!std::filesystem::exists(kUrwOpenType) || !std::filesystem::exists(kUrwType1))
      GTEST_SKIP() << "needs fonts-urw-base35";
    doc_ = open(parsePageBuilder("10 0 R").stream(10, "<< >>", "").build());
    ASSERT_NE(doc_, nullptr) << trvGetErrorMsg();
  }
  void TearDown() override {
    doc_.reset();
    SaveTest::TearDown();
  }
  FPDict* make(const char* file, int cff) {
    trvClearError();
    return fpInstalledOutlineFontDict(doc_.get(), file, "Test Font", cff);
  }
  std::string entry(FPDict* dict, const char* key) {
    FPObj* value = fpDictFind(dict, key);
    return value ? serialise(doc_.get(), value) : "-";
  }
  // The width of `code` in the font's Widths array.
  std::string width(FPDict* dict, int code) {
    FPArray* widths = fpDictFindArray(dict, "Widths");
    FPObj* first = fpDictFind(dict, "FirstChar");
    if (!widths || !first) return "-";
    FPObj* value = fpArrayGetObj(widths, code - first->v.integer);
    return value ? serialise(doc_.get(), value) : "-";
  }

  OpenDocPtr doc_;
};

TEST_F(InstalledOutlineFont, BothFormatsBecomeSimpleFontsOverTheirWholePrograms) {
  const struct {
    const char* file;
    int cff;
    const char* programKey;
    uint8_t rawKind;
  } rows[] = {{kUrwOpenType, 1, "FontFile3", kRawFontCFF}, {kUrwType1, 0, "FontFile", kRawFontType1}};
  for (const auto& row : rows) {
    FPDict* dict = make(row.file, row.cff);
    ASSERT_NE(dict, nullptr) << row.file << ": " << trvGetErrorMsg();
    EXPECT_EQ(entry(dict, "Subtype"), "/Type1");
    EXPECT_EQ(entry(dict, "BaseFont"), "/Test#20Font");
    EXPECT_EQ(entry(dict, "Encoding"), "/WinAnsiEncoding");
    EXPECT_EQ(entry(dict, "FirstChar"), "32");
    EXPECT_EQ(entry(dict, "LastChar"), "255");
    // Nimbus Sans has Helvetica's widths: space 278, A 667, m 833, eacute 556.
    EXPECT_EQ(width(dict, ' '), "278") << row.file;
    EXPECT_EQ(width(dict, 'A'), "667") << row.file;
    EXPECT_EQ(width(dict, 'm'), "833") << row.file;
    EXPECT_EQ(width(dict, 0xE9), "556") << row.file;
    FPDict* descriptor = fpDictFindDict(dict, "FontDescriptor");
    FPStream* program = fpDictFindStream(descriptor, row.programKey);
    ASSERT_NE(program, nullptr) << row.file;
    if (row.cff) {
      EXPECT_EQ(entry(program->dict, "Subtype"), "/Type1C");
      EXPECT_EQ(entry(program->dict, "Length1"), "-");
    } else {
      int rc = 0;
      const Type1Parts parts = splitType1Text(readFile(row.file), &rc);
      EXPECT_EQ(entry(program->dict, "Length1"), std::to_string(parts.clear.size()));
      EXPECT_EQ(entry(program->dict, "Length2"), std::to_string(parts.encrypted.size()));
      EXPECT_EQ(entry(program->dict, "Length3"), std::to_string(parts.trailer.size()));
    }
    FPObj value = {};
    value.type = kObjDict;
    value.v.dict = dict;
    ASSERT_NE(fpDocAddObj(doc_.get(), &value, nullptr), nullptr);
    FPFont* font = fpFontLoad(doc_.get(), dict);
    ASSERT_NE(font, nullptr) << trvGetErrorMsg();
    if (!font->rawFont) fpFontLoadRawFont(font, nullptr);
    ASSERT_NE(font->rawFont, nullptr) << row.file << ": " << trvGetErrorMsg();
    EXPECT_EQ(font->rawFont->kind, row.rawKind) << row.file;
  }
}

TEST_F(InstalledOutlineFont, AProgramOfAnotherKindIsRefused) {
  const std::filesystem::path garbage = dir_ / "garbage.otf";
  writeFile(garbage, "OTTO not really a font");
  const std::string missing = (dir_ / "missing.otf").string();
  const struct {
    const char* file;
    int cff;
    int code;
  } rows[] = {
      {kUrwType1, 1, kErrParsing},             // Type 1 asked for as CFF
      {kUrwOpenType, 0, kErrParsing},          // CFF asked for as Type 1
      {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 1, kErrParsing},
      {garbage.c_str(), 1, kErrParsing},
      {missing.c_str(), 1, kErrOpenFailed},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(make(row.file, row.cff), nullptr) << row.file;
    EXPECT_EQ(trvGetError(), row.code) << row.file << ": " << trvGetErrorMsg();
  }
}

}  // namespace
}  // namespace folvo::test
