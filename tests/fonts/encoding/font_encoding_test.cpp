// The glyph names of simple fonts: base encodings, Differences plain and
// against a program, the symbolic kind and the producer kind.
#include "fonts/encoding/font_encoding.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "fonts/encoding/encoding.h"
#include "fonts/encoding/glyph_names.h"
#include "fonts/encoding/numbered_names.h"
#include "fonts/encoding/font_unicode.h"
#include "font_test_support.h"

using namespace folvo::test;

namespace {

// A font program as the encoding set-up sees it.
struct FakeProgram {
  // Glyph names the fake program can draw. A set counts each name as 0 or 1, so the count itself
  // can serve as the answer of hasGlyph.
  std::set<std::string> glyphs;
  // The program's own Encoding, indexed by code; a null slot means the program says nothing about
  // that code. glyphsOf does not attach it, so a test that wants it used has to set
  // program.encoding itself.
  const char* encoding[256] = {};
  // Builds the view of this program that the encoding set-up takes. Everything except the
  // numbering and the two glyph lookup fields stays zero, so a test switches on only the fields it
  // is about. The view points back at this object, which therefore has to outlive it and stay in
  // place.
  FPProgramGlyphs glyphsOf(int numbering) {
    FPProgramGlyphs program = {};
    program.numbering = numbering;
    // The lambda captures nothing, which lets it convert to a plain function pointer; the
    // FakeProgram comes back through the void pointer stored in program.program below.
    program.hasGlyph = [](const void* p, const char* name) {
      return static_cast<int>(static_cast<const FakeProgram*>(p)->glyphs.count(name));
    };
    program.program = this;
    return program;
  }
};

// Tests load a small font through the normal loader, then read the names table it left or run the
// set-up again with a fake program.
class FontEncodingTest : public FontTest {
 protected:
  // Writes the entries into a file whose object 1 is the font, and loads that object. A failed
  // load is reported here with the entries and the error text, but the null is still returned, so
  // callers assert on it before they use the font.
  FPFont* loadOne(const std::string& entries) {
    PdfBuilder builder;
    builder.object(1, "<< /Type /Font " + entries + " >>");
    useFile(builder);
    FPFont* font = loadFont(1);
    EXPECT_NE(font, nullptr) << entries << ": " << trvGetErrorMsg();
    return font;
  }
  // A TrueType font with widths for every code, so no name is cleared.
  FPFont* simpleFont(const std::string& entries, int flags = 32) {
    // 256 equal widths match FirstChar 0 and LastChar 255 exactly. Flags 32 is the PDF bit for a
    // nonsymbolic font, which keeps the symbolic kinds out of tests that are not about them.
    std::string widths;
    for (int i = 0; i < 256; ++i) widths += " 500";
    return loadOne("/Subtype /TrueType /BaseFont /Test /FirstChar 0 /LastChar 255 /Widths [" + widths +
                   "] /FontDescriptor << /Flags " + std::to_string(flags) + " >> " + entries);
  }
  // Turns an unnamed code into the text "(null)", so that tables can expect a missing name with
  // the same string comparison as a real one. The code is used as an index unchecked and must lie
  // in 0 to 255.
  static const char* name(const FPFont* font, int code) { return font->names[code] ? font->names[code] : "(null)"; }
};

TEST_F(FontEncodingTest, BaseEncodingNames) {
  FPFont* font = simpleFont("/Encoding /WinAnsiEncoding");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->encodingKind, kEncodingWinAnsi);
  EXPECT_STREQ(name(font, 0x80), "Euro");
  EXPECT_STREQ(name(font, 0x7F), "bullet");
  for (int code = 0; code < 24; ++code) EXPECT_EQ(font->names[code], nullptr) << code;
  // Compares addresses, not text: the names table has to hold the pointer that fpGlyphStdName
  // returns.
  EXPECT_EQ(font->names['A'], fpGlyphStdName("A"));  // the list's own copy
  // The kind and the names are checked apart because they can differ. An unknown encoding name
  // gives the own-names kind with no name for A, and a number in place of an encoding keeps the
  // Standard kind but also leaves A unnamed. A dictionary has the own-names kind even when its
  // BaseEncoding fills the table.
  struct Row {
    const char* encoding;
    int kind;
    int code;
    const char* glyph;
  } rows[] = {
      {"/Encoding /MacRomanEncoding", kEncodingMacRoman, 0xDB, "currency"},
      {"/Encoding /StandardEncoding", kEncodingStandard, 0xA4, "fraction"},
      {"/Encoding /PDFDocEncoding", kEncodingStandard, 0xA4, "fraction"},
      {"/Encoding /Identity-H", kEncodingOwnNames, 'A', "(null)"},
      {"/Encoding 12", kEncodingStandard, 'A', "(null)"},
      {"/Encoding << /BaseEncoding /MacRomanEncoding >>", kEncodingOwnNames, 0xDB, "currency"},
      {"", kEncodingStandard, 'A', "A"},  // the producer names nothing: Standard
  };
  for (const Row& row : rows) {
    font = simpleFont(row.encoding);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->encodingKind, row.kind) << row.encoding;
    EXPECT_STREQ(name(font, row.code), row.glyph) << row.encoding;
    // An encoding dictionary alone does not count as having differences; it takes a Differences
    // array.
    EXPECT_EQ(font->hasDifferences, 0) << row.encoding;
  }
}

TEST_F(FontEncodingTest, PlainDifferences) {
  // A number in Differences sets the current code and each name after it takes the next one: 128
  // places Euro, uni20AC and G41 at 128, 129 and 130, then 65 starts over for three.oldstyle. The
  // starts -3, 1.5 and 300 are odd on purpose and must leave the codes checked below as they are.
  FPFont* font = simpleFont(
      "/Encoding << /BaseEncoding /MacRomanEncoding /Differences [128 /Euro /uni20AC /G41 65 /three.oldstyle "
      "254 /a /b /c -3 /d 1.5 /e 300 /f] >>");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->encodingKind, kEncodingOwnNames);
  EXPECT_EQ(font->hasDifferences, 1);
  EXPECT_EQ(font->differencesWithoutBase, 0);
  // Raised by names such as uni20AC that are not in the glyph list; the next font shows that a
  // plain number does not raise it.
  EXPECT_EQ(font->nonStandardNames, 1);
  EXPECT_STREQ(name(font, 128), "Euro");
  EXPECT_EQ(font->names[128], fpGlyphStdName("Euro"));
  EXPECT_STREQ(name(font, 129), "uni20AC");
  EXPECT_STREQ(name(font, 130), "G41");
  EXPECT_STREQ(name(font, 65), "three.oldstyle");
  EXPECT_STREQ(name(font, 254), "a");
  EXPECT_STREQ(name(font, 255), "b");  // "c" would be code 256: skipped
  EXPECT_STREQ(name(font, 0xDB), "currency");  // the base names the rest
  // G41 sits at 130, while its digits read as hex would be 65, so the numbers are not taken as hex
  // codes. The font further down with G43 at 67, which is 0x43, gets the hex style.
  EXPECT_EQ(font->numberedStyle, kNumberedDecimal);

  // Here space is 32, A is 33 and the name "65" sits at code 66, so the number in the name differs
  // from its code and the names do not count as codes.
  font = simpleFont("/Encoding << /BaseEncoding /WinAnsiEncoding /Differences [32 /space /A 66 /65] >>");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->nonStandardNames, 0);  // "65" is a number, not a strange name
  EXPECT_STREQ(name(font, 33), "A");
  EXPECT_EQ(fpFontNamesAreCodes(font), 0);

  font = simpleFont("/Encoding << /BaseEncoding /WinAnsiEncoding /Differences [67 /G43] >>");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->numberedStyle, kNumberedHex);  // G43 at 0x43
  EXPECT_EQ(fpFontNamesAreCodes(font), 1);

  // With no BaseEncoding the flag differencesWithoutBase is set, and the codes that Differences
  // leaves alone still get names: 66 is B from StandardEncoding.
  font = simpleFont("/Encoding << /Differences [65 /G41] >>");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->differencesWithoutBase, 1);
  EXPECT_EQ(font->encodingKind, kEncodingStandard);  // the symbolic kind of a plain font
  EXPECT_STREQ(name(font, 65), "G41");
  EXPECT_STREQ(name(font, 66), "B");
}

TEST_F(FontEncodingTest, SymbolicKinds) {
  // None of these fonts has an Encoding entry, so the kind comes from the base font name and the
  // flags. A subset prefix such as ABCDEF+ is ignored, ZapfChancery is enough for the ZapfDingbats
  // kind, but SymbolMT does not count as Symbol. A TrueType font named Symbol gets the kind with
  // Flags 4 and loses it with Flags 32, while the Type1 rows need no descriptor.
  struct Row {
    const char* entries;
    int kind;
    int code;
    const char* glyph;
  } rows[] = {
      {"/Subtype /Type1 /BaseFont /Symbol", kEncodingSymbol, 0x61, "alpha"},
      {"/Subtype /Type1 /BaseFont /ZapfDingbats", kEncodingZapfDingbats, 0x21, "a1"},
      {"/Subtype /TrueType /BaseFont /ABCDEF+Symbol /FirstChar 0 /LastChar 255 /Widths [1] "
       "/FontDescriptor << /Flags 4 >>",
       kEncodingSymbol, 0x61, "alpha"},
      {"/Subtype /TrueType /BaseFont /ZapfChancery /FirstChar 0 /LastChar 255 /Widths [1] "
       "/FontDescriptor << /Flags 4 >>",
       kEncodingZapfDingbats, 0x21, "a1"},
      {"/Subtype /TrueType /BaseFont /SymbolMT /FirstChar 0 /LastChar 255 /Widths [1] "
       "/FontDescriptor << /Flags 4 >>",
       kEncodingStandard, 0x61, "a"},
      {"/Subtype /TrueType /BaseFont /ABCDEF+Symbol /FirstChar 0 /LastChar 255 /Widths [1] "
       "/FontDescriptor << /Flags 32 >>",
       kEncodingStandard, 0x61, "a"},
      {"/Subtype /Type1 /BaseFont /Arial", kEncodingStandard, 0x61, "a"},
  };
  for (const Row& row : rows) {
    FPFont* font = loadOne(row.entries);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->encodingKind, row.kind) << row.entries;
    EXPECT_STREQ(name(font, row.code), row.glyph) << row.entries;
    // Asked directly, the function has to agree with the kind that loading stored in the font.
    EXPECT_EQ(fpFontSymbolicKind(doc, font), row.kind) << row.entries;
  }
}

TEST_F(FontEncodingTest, ProducerKinds) {
  // The match ignores case and looks inside the text, so "WINDOWS" and "(Windows)" both count. The
  // control character row is written as two literals because "\x01c" would be read as one hex
  // escape. In the long row "windows" starts at byte 200, just past the part that is searched.
  struct Row {
    std::string producer;
    int kind;
  } rows[] = {
      {"Mac OS X 10.6.8 Quartz PDFContext", kEncodingMacRoman},
      {"Acrobat Distiller 5.0 (Windows)", kEncodingWinAnsi},
      {"StarOffice 6.0 for Solaris", kEncodingMacRoman},
      {"WINDOWS", kEncodingWinAnsi},
      {"Ma\x01" "c", kEncodingMacRoman},  // non-printable characters are dropped
      {"pdfTeX-1.40.3", kEncodingStandard},
      {std::string(200, 'x') + "windows", kEncodingStandard},  // past the first 200 bytes
      {"", kEncodingStandard},
  };
  // The length is passed along with the pointer, so the text is bounded by its size and not by a
  // terminator.
  for (const Row& row : rows)
    EXPECT_EQ(fpProducerKindOfText(row.producer.data(), static_cast<uint32_t>(row.producer.size())), row.kind)
        << row.producer;
  // A null text gives the default kind even when a length is claimed for it.
  EXPECT_EQ(fpProducerKindOfText(nullptr, 5), kEncodingStandard);
}

// Differences without BaseEncoding over a program that numbers its glyphs:
// names the program lacks take the base name of their number.
TEST_F(FontEncodingTest, DifferencesAgainstANumberedProgram) {
  // The five names take codes 65 to 69 in order, one for each way a name can be settled against
  // the program.
  FPFont* font = loadOne(
      "/Subtype /Type1 /BaseFont /Test /FirstChar 0 /LastChar 255 /Widths [1] /FontDescriptor << /Flags 32 >> "
      "/Encoding << /Differences [65 /G41 /G42 /.notdef /G44-alt /G45z] >>");
  ASSERT_NE(font, nullptr);
  FakeProgram fake;
  fake.glyphs = {"G41", "G44"};
  FPProgramGlyphs program = fake.glyphsOf(kNumberedHex);
  // Runs the set-up again on a font that is already loaded; 0 means success. G41 is in the program
  // and stays. G42 is not, so its number 0x42 is looked up in the base encoding and gives B.
  // .notdef is kept although the fake program does not have it.
  ASSERT_EQ(fpFontSetEncodingWith(font, &program), 0);
  EXPECT_STREQ(name(font, 65), "G41");
  EXPECT_STREQ(name(font, 66), "B");  // StandardEncoding's name of 0x42
  EXPECT_STREQ(name(font, 67), ".notdef");
  EXPECT_STREQ(name(font, 68), "G44");  // cut at the hyphen, then found
  EXPECT_STREQ(name(font, 69), "E");    // the number stops at z
  EXPECT_EQ(font->differencesWithoutBase, 1);

  // Programs whose numbers are no codes take the cut names plainly.
  program = fake.glyphsOf(kNumberedHexNotCodes);
  // The second run on the same font gets G42 back at 66, where the first had put B. The set-up
  // therefore starts from the font's own entries and not from the names left by the run before.
  fpFontSetEncodingWith(font, &program);
  EXPECT_STREQ(name(font, 66), "G42");
  EXPECT_STREQ(name(font, 68), "G44");
}

// Names are interned and shared: cutting one for a program makes a new name.
TEST_F(FontEncodingTest, CuttingANameLeavesTheSharedNameWhole) {
  // The same name is used twice in one font, in Differences and under Other, so that a cut made in
  // place would show up in an entry that has nothing to do with the encoding.
  FPFont* font = loadOne(
      "/Subtype /Type1 /BaseFont /Test /FirstChar 0 /LastChar 255 /Widths [1] /FontDescriptor << /Flags 32 >> "
      "/Encoding << /Differences [65 /G41-x] >> /Other /G41-x");
  ASSERT_NE(font, nullptr);
  FakeProgram fake;
  fake.glyphs = {"G41"};
  FPProgramGlyphs program = fake.glyphsOf(kNumberedHex);
  fpFontSetEncodingWith(font, &program);
  EXPECT_STREQ(name(font, 65), "G41");
  FPName* shared = fpNameFind("G41-x");
  ASSERT_NE(shared, nullptr);
  EXPECT_STREQ(shared->text, "G41-x");
  // Text and length are stored apart, so both are checked: a cut that changed only one of them
  // would leave the shared name inconsistent.
  EXPECT_EQ(shared->length, 5);
  FPObj* other = fpDictGetObj(font->dict, "Other", kObjName);
  ASSERT_NE(other, nullptr);
  EXPECT_STREQ(other->v.name->text, "G41-x");

  // The cut comes at the first character that cannot be part of a glyph name. Periods and
  // underscores can, so a.sc and uni20AC_x stay whole, while a-b becomes a.
  struct Row {
    const char* in;
    const char* out;
  } rows[] = {{"a.sc", "a.sc"}, {"a-b", "a"}, {".notdef", ".notdef"}, {"uni20AC_x", "uni20AC_x"}, {"-x", ""}};
  for (const Row& row : rows) {
    FPName* in = fpNameIntern(row.in);
    FPName* out = fpGlyphNameCut(in);
    ASSERT_NE(out, nullptr);
    EXPECT_STREQ(out->text, row.out) << row.in;
    EXPECT_STREQ(in->text, row.in);
    // When there is nothing to cut, the very same interned name must come back, not an equal copy.
    if (std::string(row.in) == row.out) {
      EXPECT_EQ(out, in);
    }
  }
  EXPECT_EQ(fpGlyphNameCut(nullptr), nullptr);
}

TEST_F(FontEncodingTest, ProgramEncodingsAndNumbering) {
  // The trailing space lets a test append further entries to this text.
  const std::string plain =
      "/Subtype /Type1 /BaseFont /Test /FirstChar 0 /LastChar 255 /Widths [1] /FontDescriptor << /Flags 32 >> ";
  FakeProgram fake;
  fake.glyphs = {"G42", "G43", "G41"};
  fake.encoding[0x41] = "G41";
  fake.encoding[0x50] = "odd.name";
  fake.encoding[0x60] = "quoteleft";

  // Without Encoding, a program without numbering gives its own Encoding.
  FPFont* font = loadOne(plain);
  ASSERT_NE(font, nullptr);
  FPProgramGlyphs program = fake.glyphsOf(kNumberedNone);
  // Only the pointer is handed over, so the fake's table has to live as long as the program view
  // is used.
  program.encoding = fake.encoding;
  fpFontSetEncodingWith(font, &program);
  EXPECT_EQ(font->encodingKind, kEncodingOwnNames);
  EXPECT_STREQ(name(font, 0x41), "G41");
  EXPECT_STREQ(name(font, 0x42), "B");  // the program leaves it
  EXPECT_EQ(font->nonStandardNames, 1);  // odd.name
  // ... unless its encoding is in range format.
  program.rangeEncoding = 1;
  fpFontSetEncodingWith(font, &program);
  EXPECT_EQ(font->encodingKind, kEncodingStandard);
  EXPECT_STREQ(name(font, 0x41), "A");

  // A program numbered by code renames the font's names to its own.
  font = loadOne(plain + "/Encoding << /Differences [67 /C] >>");
  ASSERT_NE(font, nullptr);
  // The fake has G41, G42 and G43 but not G44. Its Encoding leaves 0x42 empty, yet G42 is expected
  // there, so the renaming asks which glyphs exist and does not go by the Encoding.
  program = fake.glyphsOf(kNumberedHex);
  program.encoding = fake.encoding;
  fpFontSetEncodingWith(font, &program);
  EXPECT_STREQ(name(font, 0x41), "G41");
  EXPECT_STREQ(name(font, 0x42), "G42");
  EXPECT_STREQ(name(font, 0x43), "C");  // Differences come after the renaming
  EXPECT_STREQ(name(font, 0x44), "D");  // the program has no G44

  // TrueType programs whose code table is short or draws control codes.
  struct Row {
    // Either sign alone is enough for the own-names kind: a table of 10 codes, or a full one of
    // 256 that maps low codes. With neither, the font stays at Standard.
    int codeTableSize, mapsLowCodes, kind;
  } rows[] = {{10, 0, kEncodingOwnNames}, {256, 1, kEncodingOwnNames}, {256, 0, kEncodingStandard}};
  for (const Row& row : rows) {
    font = loadOne(plain);
    ASSERT_NE(font, nullptr);
    // A fresh view drops the Encoding attached above, so only the TrueType fields set next can
    // change the result.
    program = fake.glyphsOf(kNumberedNone);
    program.trueType = 1;
    program.codeTableSize = row.codeTableSize;
    program.mapsLowCodes = row.mapsLowCodes;
    fpFontSetEncodingWith(font, &program);
    EXPECT_EQ(font->encodingKind, row.kind) << row.codeTableSize << " " << row.mapsLowCodes;
  }
}

}  // namespace
