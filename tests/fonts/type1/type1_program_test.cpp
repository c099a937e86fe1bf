// Type 1 font programs through the interpreter: the font-program operators,
// the raw fonts made from what a program defines, and their sharing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/parser/dict_stack.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "fonts/type1/type1_program.h"
#include "support/interp_helpers.h"
#include "support/type1_builder.h"
#include "support/tt_load_helpers.h"

using namespace folvo::test;

namespace {

// Runs small font programs, built as text, through fpFontParseType1Stream and then looks at what
// the read leaves behind in the document: the font directory, the last defined font, the stacks
// and the error state. Parsing only defines dictionaries; fpRawFontFromProgram turns one into a
// raw font afterwards, and fpType1LoadProgram does both for a font-file stream. That split is why
// a font can parse without error and still be refused later.
const std::string kClearFont =
    "/Clear << /FontName /Clear /UniqueID 4711 /PaintType 2 /Encoding StandardEncoding "
    "/CharStrings << /G20 1 /G41 2 /G7E 3 >> /Private << >> >> definefont\n";
// The clear font first, then the encrypted one.
Type1Program clearThenSecret() {
  Type1Program program;
  // Prepended rather than assigned, so the builder's own clear text stays between this font and
  // the encrypted part.
  program.clear = kClearFont + program.clear;
  return program;
}

class FontProgram : public InterpTest {
 protected:
  // A font-file stream over `program` whose dictionary holds /Length2.
  struct FontFile {
    // A negative length2 leaves /Length2 out while the stream still gets a dictionary. Programs
    // with no encrypted part pass -1, and so does the test of the missing key.
    FontFile(FPDoc* doc, const std::string& text, long length2) : file(doc, text) {
      file.stream()->dict = fpDictCreate(doc);
      if (length2 >= 0) fpDictPutKey(file.stream()->dict, "Length2", fpObjInt(length2));
    }
    TextFile file;
    FPStream* stream() { return file.stream(); }
  };
  // Gives null when the document has no font directory yet, when the name is absent and when its
  // value is not a dictionary, so one null check in a test covers all three.
  FPDict* defined(const char* name) {
    FPDictEntry** slot = doc->fontDirectory ? fpDictFindSlot(doc->fontDirectory, fpNameIntern(name)) : nullptr;
    return slot && *slot && (*slot)->value.type == kObjDict ? (*slot)->value.v.dict : nullptr;
  }
};

TEST_F(FontProgram, DefinesFontsInTheDocumentsDirectory) {
  // Both rounds use the same document, so the second defines Clear and Secret again under names
  // already used.
  for (bool segmentHeader : {false, true}) {
    SCOPED_TRACE(segmentHeader);
    Type1Program program = clearThenSecret();
    program.segmentHeader = segmentHeader;
    FontFile file(doc, program.text(), program.length2());
    ASSERT_EQ(fpFontParseType1Stream(doc, file.stream()), 0) << trvGetErrorMsg();
    ASSERT_NE(defined("Clear"), nullptr);
    ASSERT_NE(defined("Secret"), nullptr);
    // Clear is defined first and Secret last, so the last-font fields must point at Secret.
    EXPECT_EQ(doc->lastFontDict, defined("Secret"));
    EXPECT_EQ(doc->lastFontName, fpNameIntern("Secret"));
    // The names never reach the dictionary stack, and the stacks are as before.
    EXPECT_EQ(fpDictStackFind(doc, fpNameIntern("Secret")), nullptr);
    EXPECT_EQ(fpDictStackFind(doc, fpNameIntern("Clear")), nullptr);
    EXPECT_EQ(fpOpStackCount(doc), 0);
    EXPECT_EQ(doc->execTop, -1);
    EXPECT_EQ(doc->readMode, kReadDocumentFile);
  }
}

// What a program defines goes with its read: the next program finds none of
// it. Its decrypted file cannot be kept under a name at all, as it is freed
// when the program closes it.
TEST_F(FontProgram, NamesAndFilesGoWithTheirProgram) {
  Type1Program first;
  // /FX is a plain number in the clear part, and the encrypted part then tries to rebind it to the
  // current file. That def is what fails, so /Leak has already been defined when the program
  // stops.
  first.clear = "/FX 0 def /Leak (s) def " + first.clear;
  first.secret = "/FX currentfile def " + first.secret;
  FontFile a(doc, first.text(), first.length2());
  EXPECT_EQ(fpFontParseType1Stream(doc, a.stream()), kErrTypeCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "A file cannot be kept in an array or dictionary");
  EXPECT_EQ(doc->execTop, -1);
  // Each text must fail at its first word, as an unknown name. Had FX survived as the number 0,
  // the error would come from readstring instead.
  for (const char* text : {"FX 100 string readstring", "Leak"}) {
    FontFile b(doc, text, -1);
    EXPECT_EQ(fpFontParseType1Stream(doc, b.stream()), kErrNoSuchObject) << text;
  }
  EXPECT_EQ(fpDictStackFind(doc, fpNameIntern("FX")), nullptr);
  EXPECT_EQ(doc->dictTop, 0);
}

TEST_F(FontProgram, RawFontFromTheDefinedDictionary) {
  Type1Program program = clearThenSecret();
  FontFile file(doc, program.text(), program.length2());
  ASSERT_EQ(fpFontParseType1Stream(doc, file.stream()), 0) << trvGetErrorMsg();
  RawFontPtr clear(fpRawFontFromProgram(defined("Clear")));
  ASSERT_NE(clear, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(clear->kind, kRawFontType1);
  EXPECT_EQ(clear->uniqueId, 4711);
  // PaintType 2 in the clear font gives an unfilled raw font.
  EXPECT_EQ(clear->filled, 0);
  EXPECT_EQ(clear->numbering, 1);  // G20, G41, G7E: hexadecimal codes
  ASSERT_EQ(fpArrayCount(clear->encoding), 256);
  // Code 65 is A in StandardEncoding, and code 0 has no glyph there, so it reads .notdef.
  EXPECT_STREQ(fpObjGetName(&clear->encoding->elements[65])->text, "A");
  EXPECT_STREQ(fpObjGetName(&clear->encoding->elements[0])->text, ".notdef");
  // The dictionary remembers the raw font made from it: the look-up gives the same pointer, not a
  // second font.
  EXPECT_EQ(fpProgramDictRawFont(defined("Clear")), clear.get());
  RawFontPtr secret(fpRawFontFromProgram(defined("Secret")));
  ASSERT_NE(secret, nullptr);
  EXPECT_EQ(secret->uniqueId, -1);
  EXPECT_EQ(secret->filled, 1);
  EXPECT_EQ(secret->numbering, 0);
}

// Subroutines and charstrings read whole by RD, whatever bytes they hold
// (delimiters, line ends, a byte that elsewhere starts a segment header)
// and wherever the blocks of the decrypted text end: the program is longer
// than several.
TEST_F(FontProgram, BinaryStringsReadWhole) {
  constexpr int kCount = 300;
  std::vector<std::string> bodies;
  std::string subrs, glyphs;
  for (int k = 0; k < kCount; ++k) {
    std::string body;
    // Lengths run from 20 (k = 0) to 80 (k = 60), then start over at k = 61. As 131 is odd, the
    // first 256 values of k give 256 different first bytes, so every byte value opens some body;
    // at k = 128 it is 128.
    for (int b = 0; b < 20 + k % 61; ++b) body += static_cast<char>((k * 131 + b * 29) & 0xFF);
    bodies.push_back(body);
    const std::string length = std::to_string(body.size());
    // The length counts only the body. The single space after RD ends the word and is not part of
    // the string, so for k = 0 exactly 20 bytes follow it.
    subrs += "dup " + std::to_string(k) + " " + length + " RD " + body + " NP\n";
    glyphs += "/g" + std::to_string(k) + " " + length + " -| " + body + " |-\n";
  }
  Type1Program program;
  // With a length on the stack, RD makes a string that long, puts the file beneath it, fills it
  // and pops readstring's boolean, leaving just the string for NP or |- to store.
  program.secret = "/RD {string currentfile exch readstring pop} executeonly def "
                   "/-| {string currentfile exch readstring pop} executeonly def "
                   "/NP {noaccess put} executeonly def /|- {noaccess def} executeonly def\n"
                   "/Subrs " + std::to_string(kCount) + " array\n" + subrs + "/Subs exch def\n" +
                   "/CharStrings " + std::to_string(kCount) + " dict dup begin\n" + glyphs + "end /Glyphs exch def\n" +
                   "/Secret << /FontName /Secret /Encoding StandardEncoding /CharStrings Glyphs "
                   "/Private << /Subrs Subs >> >> definefont pop mark currentfile closefile";
  FontFile file(doc, program.text(), program.length2());
  ASSERT_EQ(fpFontParseType1Stream(doc, file.stream()), 0) << trvGetErrorMsg();
  FPDict* font = defined("Secret");
  ASSERT_NE(font, nullptr);
  FPDict* charStrings = fpDictFindDict(font, "CharStrings");
  FPArray* subrArray = fpDictFindArray(fpDictFindDict(font, "Private"), "Subrs");
  ASSERT_NE(charStrings, nullptr);
  ASSERT_NE(subrArray, nullptr);
  ASSERT_EQ(fpArrayCount(subrArray), kCount);
  // Built from the stored length, since bodies may hold zero bytes. The "(none)" for a missing or
  // non-string object cannot equal a body, as those have at least 20 bytes.
  auto text = [](const FPObj* object) {
    return object && object->type == kObjString
               ? std::string(reinterpret_cast<const char*>(object->v.string->bytes), object->v.string->length)
               : std::string("(none)");
  };
  for (int k = 0; k < kCount; ++k) {
    EXPECT_EQ(text(fpArrayGetObj(subrArray, k)), bodies[k]) << k;
    EXPECT_EQ(text(fpDictFind(charStrings, ("g" + std::to_string(k)).c_str())), bodies[k]) << k;
  }
}

TEST_F(FontProgram, IncompleteFontsAreRefused) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"/F << /CharStrings << >> /Private << >> >> definefont", "Font program without /Encoding"},
      {"/F << /Encoding StandardEncoding /Private << >> >> definefont", "Font program without /CharStrings"},
      {"/F << /Encoding StandardEncoding /CharStrings << >> /Private 3 >> definefont", "Font program without /Private"},
  };
  for (const auto& c : cases) {
    FontFile file(doc, c.text, -1);
    // definefont accepts the incomplete dictionary; the refusal comes only from making the raw
    // font. In the last case /Private is present but a number, which counts as missing.
    ASSERT_EQ(fpFontParseType1Stream(doc, file.stream()), 0) << trvGetErrorMsg();
    EXPECT_EQ(fpRawFontFromProgram(doc->lastFontDict), nullptr);
    EXPECT_STREQ(trvGetErrorMsg(), c.message);
  }
}

TEST_F(FontProgram, SharedThroughTheFontFileOnly) {
  Type1Program program = clearThenSecret();
  FontFile first(doc, program.text(), program.length2());
  FontFile second(doc, program.text(), program.length2());
  RawFontPtr one(fpType1LoadProgram(doc, first.stream()));
  ASSERT_NE(one, nullptr) << trvGetErrorMsg();
  // Compared as a bare pointer because `one` already owns this font; a second RawFontPtr would
  // free it twice.
  EXPECT_EQ(fpType1LoadProgram(doc, first.stream()), one.get());
  EXPECT_EQ(fpStreamGetRawFont(first.stream()), one.get());
  // Another program of the same font name has its own raw font.
  RawFontPtr two(fpType1LoadProgram(doc, second.stream()));
  ASSERT_NE(two, nullptr);
  EXPECT_NE(two.get(), one.get());
  EXPECT_NE(two->charStrings, one->charStrings);
  // Cuts only the stream's link to the font, which `one` still holds.
  fpStreamForgetRawFont(first.stream());
  EXPECT_EQ(fpStreamGetRawFont(first.stream()), nullptr);
}

TEST_F(FontProgram, FaultyProgramsFailCleanly) {
  Type1Program program = clearThenSecret();
  const std::string whole = program.text();
  // Cut anywhere, even inside the encrypted part before closefile: the
  // decrypting copy is freed and the stacks are given back.
  for (std::size_t cut = 0; cut <= whole.size(); cut += 5) {
    FontFile file(doc, whole.substr(0, cut), program.length2());
    // The result is left unchecked, since what matters at each cut is the state of the stacks.
    // /Length2 keeps the whole program's value, so it can promise more data than the cut leaves.
    fpFontParseType1Stream(doc, file.stream());
    EXPECT_EQ(doc->execTop, -1) << cut;
    EXPECT_EQ(fpOpStackCount(doc), 0) << cut;
  }
  FontFile noLength(doc, whole, -1);
  EXPECT_EQ(fpFontParseType1Stream(doc, noLength.stream()), kErrMissingKey);
  // Leaves operands but never reaches definefont, so there is no font to load.
  FontFile noFont(doc, "/X 1 2 3", -1);
  EXPECT_EQ(fpType1LoadProgram(doc, noFont.stream()), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "Font program defined no font");
  // The first two rows show the order of definefont's checks: the dictionary on top is tested
  // before the name below it.
  const struct {
    const char* text;
    const char* message;
  } errors[] = {
      {"1 definefont", "dict expected for 'definefont'"},
      {"1 << >> definefont", "name expected for 'definefont'"},
      {"1 closefile", "Stream expected for 'closefile'"},
      {"1 eexec", "File expected for 'eexec'"},
  };
  for (const auto& e : errors) {
    FontFile file(doc, e.text, -1);
    EXPECT_EQ(fpFontParseType1Stream(doc, file.stream()), kErrTypeCheck) << e.text;
    EXPECT_STREQ(trvGetErrorMsg(), e.message);
  }
}

TEST_F(FontProgram, OperatorsActOnlyInFontPrograms) {
  // The operands suit the operators, so the error must come from running them in page content.
  for (const char* text : {"StandardEncoding", "/F << >> definefont", "currentfile eexec", "currentfile closefile"}) {
    EXPECT_EQ(run(text, kReadPageContent), kErrNotInScope) << text;
  }
}

}  // namespace
