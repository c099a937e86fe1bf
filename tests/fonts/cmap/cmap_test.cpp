// CMaps built by running CMap text: codespace ranges, the mapping blocks,
// lookups in both directions, and what the CMap read mode refuses.
#include "fonts/cmap/cmap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/base/alloc.h"
#include "core/base/chain.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/filters/feed.h"
#include "core/parser/interp_stacks.h"
#include "fonts/cmap/cmap_load_internal.h"
#include "font_test_support.h"
#include "support/alloc_budget.h"

using namespace folvo::test;
using namespace std::literals;

namespace {

class CMapTest : public FontTest {
 protected:
  std::u16string lookup(CMap* cmap, uint32_t code) {
    char16_t values[kCMapMaxValues];
    int count = fpCMapLookup(cmap, values, kCMapMaxValues, code);
    return std::u16string(values, static_cast<std::size_t>(count));
  }
};

TEST_F(CMapTest, MappingBlocksGiveTheirValues) {
  CMap* cmap = toUnicode(
      "1 beginbfrange <0003> <0020> <0041> endbfrange\n"
      "1 beginbfrange <0010> <0011> <00660069> endbfrange\n"
      "2 beginbfchar <0030> /space <0031> <D83DDE00> endbfchar\n"
      "2 beginbfrange <0040> <0045> [<0061> <0020> <00660066>] <0070> <0071> [/a /space] endbfrange\n"
      "1 begincidrange <0100> <01FF> 500 endcidrange\n"
      "1 beginbfchar <0050> <41> endbfchar\n"
      "1 beginbfrange <0060> <0062> <004100FE> endbfrange");
  ASSERT_NE(cmap, nullptr) << trvGetErrorMsg();
  struct Row {
    int code;
    std::u16string values;
  } rows[] = {
      {0x05, u"C"},           // inside the first range, not the second
      {0x10, u"N"},           // the earlier range holds it first
      {0x20, u"^"},           // 0x41 + 0x1D
      {0x30, u" "},           // a glyph name stands for a space
      {0x31, u"\xD83D\xDE00"},  // a surrogate pair stays two units
      {0x40, u"a"},
      {0x41, u" "},
      {0x42, u"ff"},
      {0x43, u"\x0043"},      // past the array: unmapped, gives itself
      {0x101, u"\x01F5"},     // 500 + 1
      {0x50, u"A"},           // a one-byte destination is its byte
      {0x60, u"A\xFE"},
      {0x61, u"A\xFF"},
      {0x62, u"A\x00"s},      // the last byte counts up and wraps
      {0x70, u" "},           // names stand for spaces
      {0x71, u" "},
      {0x7777, u"\x7777"},
  };
  for (const Row& row : rows) EXPECT_EQ(lookup(cmap, row.code), row.values) << std::hex << row.code;
  EXPECT_TRUE(fpCMapIsMapped(cmap, 0x44) == 0 && fpCMapIsMapped(cmap, 0x42) == 1);
}

TEST_F(CMapTest, StringDestinationRangesCountTheLastByteUp) {
  CMap* cmap = toUnicode("1 beginbfrange <0010> <0011> <00660069> endbfrange");
  ASSERT_NE(cmap, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(lookup(cmap, 0x10), u"fi");
  EXPECT_EQ(lookup(cmap, 0x11), u"fj");
  EXPECT_EQ(fpCMapLookup(cmap, nullptr, 0, 0x10), 0);
  char16_t one[1];
  EXPECT_EQ(fpCMapLookup(cmap, one, 1, 0x10), 1);  // cut to the capacity
}

// Within a block the last mapping written for a code wins (the operands are
// taken from the top of the stack); across blocks the first block wins.
TEST_F(CMapTest, WithinABlockTheLastWrittenMappingWins) {
  CMap* cmap = toUnicode(
      "2 beginbfchar <0041> <0061> <0041> <0062> endbfchar\n"
      "2 beginbfrange <0050> <0052> <0070> <0051> <0051> <0078> endbfrange\n"
      "1 beginbfchar <0042> <0063> endbfchar 1 beginbfchar <0042> <0064> endbfchar");
  ASSERT_NE(cmap, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(lookup(cmap, 0x41), u"b");
  EXPECT_EQ(lookup(cmap, 0x50), u"p");
  EXPECT_EQ(lookup(cmap, 0x51), u"x");  // the range, written before, holds 0x51 too
  EXPECT_EQ(lookup(cmap, 0x52), u"r");
  EXPECT_EQ(lookup(cmap, 0x42), u"c");
}

// A block begun inside another (a damaged CMap's) ends on its own; the
// strings the outer block read before it stay until the outer block ends
// (ending the inner one freed them under the outer one's array).
TEST_F(CMapTest, ABlockBegunInsideAnotherKeepsTheOuterOnesStrings) {
  CMap* cmap = toUnicode(
      "1 beginbfrange <0001> <0002> [<00660069> 1 beginbfchar <0009> <00780079> endbfchar\n"
      "1 beginbfchar <000A> <007A007A> endbfchar <006A006B>] endbfrange");
  ASSERT_NE(cmap, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(lookup(cmap, 1), u"fi");
  EXPECT_EQ(lookup(cmap, 2), u"jk");
  EXPECT_EQ(lookup(cmap, 9), u"xy");
  EXPECT_EQ(lookup(cmap, 10), u"zz");
  EXPECT_EQ(cmap->blockDepth, 0);
}

// A range of long destination strings is one entry with one copy of the
// string, whatever the number of codes: a 1 KB file must not cost a gigabyte.
TEST_F(CMapTest, ALongDestinationIsKeptOnceForAWholeRange) {
  std::string destination(64000, '0');
  destination.replace(destination.size() - 4, 4, "0041");
  AllocationBudget budget(4 << 20);
  CMap* cmap = toUnicode("1 beginbfrange <0000> <FFFF> <" + destination + "> endbfrange");
  ASSERT_NE(cmap, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(cmap->entryCount, 1);
  EXPECT_LT(budget.used(), 1u << 20);
  std::vector<char16_t> values(16000);
  ASSERT_EQ(fpCMapLookup(cmap, values.data(), kCMapMaxValues, 0x0005), kCMapMaxValues);
  EXPECT_EQ(values[0], 0);
  ASSERT_EQ(fpCMapLookup(cmap, values.data(), 16000, 0x0005), 16000);
  EXPECT_EQ(values[15999], 0x46);  // the last byte counted up by 5
  EXPECT_EQ(fpCMapReverse(cmap, 0x46), -1);  // no code gives exactly one unit
}

// Copies of destinations have a byte budget per CMap: an array of one long
// string repeated by 'dup' would otherwise cost a copy per element, ending
// the load with the budget's error and keeping what was mapped within it.
TEST_F(CMapTest, DestinationCopiesStopAtTheirBudget) {
  std::string blocks = "1 beginbfrange <0000> <FFFF> [<" + std::string(2 * 100000, 'A') + ">";
  for (int i = 0; i < 1000; ++i) blocks += " dup";  // 100 MB of copies asked for
  blocks += "] endbfrange";
  AllocationBudget budget(16 << 20);
  CMap* cmap = toUnicode(blocks);
  EXPECT_EQ(trvGetError(), kErrLimitCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "CMap destinations exceed 4194304 bytes");
  ASSERT_NE(cmap, nullptr);
  EXPECT_EQ(cmap->entryCount, static_cast<int32_t>(kCMapMaxStringBytes / 100000));
  EXPECT_LT(budget.used(), 8u << 20);
}

TEST_F(CMapTest, CodeLengthFollowsTheCodespaceRanges) {
  CMap* cmap = runCMap("begincmap 2 begincodespacerange <00> <80> <8140> <9FFC> endcodespacerange endcmap");
  ASSERT_NE(cmap, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(cmapCodeLength(cmap, 0x41), 1);
  EXPECT_EQ(cmapCodeLength(cmap, 0x80), 1);
  EXPECT_EQ(cmapCodeLength(cmap, 0x81), 2);
  EXPECT_EQ(cmapCodeLength(cmap, 0xFF), 2);
  EXPECT_EQ(cmapCodeLength(nullptr, 0x41), 2);
  ASSERT_EQ(cmap->rangeCount, 2);  // a block's pairs are taken from the top of the stack: last written first
  EXPECT_EQ(cmap->ranges[0].low, 0x8140);
  EXPECT_EQ(cmap->ranges[1].high, 0x80);
}

TEST_F(CMapTest, CodesOfThreeAndFourBytesMapAndKeepTheirLength) {
  CMap* cmap = runCMap(
      "begincmap 4 begincodespacerange <00> <7F> <C080> <DFBF> <E08080> <EFBFBF> <F0808080> <F7BFBFBF> "
      "endcodespacerange 4 begincidchar <61> 12 <e38081> 38 <f0a8a780> 39 <f0a8a88f> 40 endcidchar "
      "1 begincidrange <f0a8ad80> <f0a8ad8f> 100 endcidrange endcmap");
  ASSERT_NE(cmap, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(valueOf(cmap, 0x61), 12);
  EXPECT_EQ(valueOf(cmap, 0xE38081), 38);
  EXPECT_EQ(valueOf(cmap, static_cast<int>(0xF0A8A780u)), 39);
  EXPECT_EQ(valueOf(cmap, static_cast<int>(0xF0A8A88Fu)), 40);
  EXPECT_EQ(valueOf(cmap, static_cast<int>(0xF0A8AD86u)), 106);
  EXPECT_EQ(fpCMapIsMapped(cmap, 0xE3), 0);  // only the whole code is mapped, not its first byte
  EXPECT_EQ(fpCMapReverse(cmap, 38), 0xE38081);
  struct Row {
    uint32_t code;
    int bytes;
  } rows[] = {{0x61, 1}, {0xC3A9, 2}, {0xE38081, 3}, {0xF0A8A780, 4}, {0x80, 0}, {0x0061, 1}, {0xFFFFFFFF, 0}};
  for (const Row& row : rows) EXPECT_EQ(cmapCodeBytes(cmap, row.code), row.bytes) << std::hex << row.code;
  EXPECT_EQ(cmapCodeLength(cmap, 0xF0), 4);
  EXPECT_EQ(cmapCodeLength(cmap, 0xE3), 3);
}

TEST_F(CMapTest, AtMost512CodespaceRanges) {
  auto ranges = [](int count) {
    std::string text = "begincmap " + std::to_string(count) + " begincodespacerange\n";
    char pair[32];
    for (int i = 0; i < count; ++i) {
      std::snprintf(pair, sizeof pair, "<%04X> <%04X>\n", i * 2, i * 2 + 1);
      text += pair;
    }
    return text + "endcodespacerange endcmap";
  };
  CMap* cmap = runCMap(ranges(512));
  ASSERT_NE(cmap, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(cmap->rangeCount, 512);
  int code = 0;
  EXPECT_EQ(runCMap(ranges(513), &code), nullptr);
  EXPECT_EQ(code, kErrLimitCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "Max code space ranges exceeded [512]");
}

TEST_F(CMapTest, MalformedBlocksFailWithTheirErrors) {
  struct Row {
    const char* text;
    int code;
    const char* message;
  } rows[] = {
      {"1 beginbfchar <01> <41> endbfchar", kErrNoSuchObject, "No current cmap"},
      {"begincmap 1 begincodespacerange <00> 255 endcodespacerange", kErrTypeCheck,
       "Code space range arguments must be strings"},
      {"begincmap 1 beginbfchar /a <41> endbfchar", kErrTypeCheck, "<Src> must be hex string"},
      {"begincmap 1 beginbfchar <01> 1.5 endbfchar", kErrTypeCheck, "Invalid/Unsupported type for CMAP dst"},
      {"begincmap 1 beginbfrange <01> /b <41> endbfrange", kErrTypeCheck, "srcCodeLow & srcCodeHight must be strings"},
      {"begincmap 1 beginbfrange <01> <02> 2.5 endbfrange", kErrTypeCheck, "Invalid/Unsupported type for CMAP dst"},
      {"begincmap 1 beginbfrange <01> <02> [1 2] endbfrange", kErrTypeCheck,
       "beginbfrange needs array of names or strings"},
      {"begincmap 1 beginbfrange <01> <02> [] endbfrange", kErrTypeCheck,
       "beginbfrange needs array of names or strings"},
      {"begincmap 1 beginbfchar <0102030405> <41> endbfchar", kErrTypeCheck, "CMap code must be 1 to 4 bytes"},
      {"begincmap 1 beginbfchar <> <41> endbfchar", kErrTypeCheck, "CMap code must be 1 to 4 bytes"},
      {"begincmap 1 beginbfchar <01> endbfchar", kErrStackUnderflow, "endbfchar: operands missing"},
      {"begincmap 5 usecmap", kErrTypeCheck, "Name expected for 'usecmap'"},
      {"(a) 1 def", kErrTypeCheck, "Name required for <def>"},
      {"(a) dict", kErrTypeCheck, "Number required for <dict>"},
      {"1 begin", kErrTypeCheck, "Dictionary required for <begin>"},
      {"end", kErrStackUnderflow, "Dict stack"},
  };
  for (const Row& row : rows) {
    int code = 0;
    EXPECT_EQ(runCMap(row.text, &code), nullptr) << row.text;
    EXPECT_EQ(code, row.code) << row.text;
    EXPECT_STREQ(trvGetErrorMsg(), row.message) << row.text;
    EXPECT_EQ(fpCMapCurrent(), nullptr) << row.text;
  }
}

// CMap text is document data: it runs the CMap vocabulary and nothing else,
// and whatever it leaves the interpreter is as it was.
TEST_F(CMapTest, TextRunsOnlyTheCMapVocabulary) {
  for (const char* text : {"1 0 R", "1 0 obj", "q", "BT", "1 1 add", "currentfile", "{ 1 } exec", "0 1 2 roll"}) {
    int code = 0;
    EXPECT_EQ(runCMap(std::string("begincmap ") + text, &code), nullptr) << text;
    EXPECT_EQ(code, kErrNotInScope) << text;
  }
  // Elsewhere the CMap operators refuse to act, so no CMap is left current.
  for (FPReadMode mode : {kReadDocumentFile, kReadPageContent, kReadFontProgram}) {
    EXPECT_EQ(run("begincmap", mode), kErrNotInScope);
    EXPECT_EQ(run("/X usecmap", mode), kErrNotInScope);
    EXPECT_EQ(fpCMapCurrent(), nullptr);
  }
}

// Real ToUnicode texts carry stray words (names with spaces, a '>' inside a
// name) and junk after their mappings; the mappings still count.
TEST_F(CMapTest, StrayWordsAndTrailingJunkKeepTheMappings) {
  CMap* cmap = toUnicode("/CMapName /font Noori Nastaleeq def /CMapType /UC> def\n"
                         "1 beginbfchar <0001> <0041> endbfchar currendict 2 defineresource");
  ASSERT_NE(cmap, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(valueOf(cmap, 1), 0x41);

  // A range block that breaks keeps the codes mapped before the break.
  cmap = toUnicode("1 beginbfrange <0001> <0002> [<0041> /b] endbfrange");
  ASSERT_NE(cmap, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(valueOf(cmap, 1), 0x41);
  EXPECT_EQ(toUnicode("1 beginbfrange <0001> <0002> [1 2] endbfrange"), nullptr);  // nothing mapped: no map
}

TEST_F(CMapTest, ARunRestoresTheInterpreterWhateverTheTextDoes) {
  TRVChain* chain = doc->currentChain;
  int32_t dictTop = doc->dictTop;
  FPDict* base = doc->dictStack[0];
  const char* texts[] = {
      "begincmap 1 begincodespacerange <00> <FF>",              // a block left open
      "begincmap 1 beginbfchar <01> <41> 1.5 <02> endbfchar",  // a block that fails
      "begincmap 4 dict begin 4 dict begin << /a 1",           // dictionaries left open
      "begincmap 1 beginbfrange <01> <02> [<41> ] ]",          // a stray bracket
  };
  for (const char* text : texts) {
    int code = 0;
    runCMap(text, &code);
    EXPECT_EQ(doc->currentChain, chain) << text;
    EXPECT_EQ(doc->dictTop, dictTop) << text;
    EXPECT_EQ(doc->dictStack[0], base) << text;
    EXPECT_EQ(fpOpStackCount(doc), 0) << text;
    EXPECT_EQ(doc->readMode, kReadDocumentFile) << text;
  }
  CMap* cmap = runCMap("begincmap 1 begincodespacerange <00> <FF> endcodespacerange 1 beginbfchar <01> <41>");
  ASSERT_NE(cmap, nullptr);
  EXPECT_EQ(cmap->blockDepth, 0);
  EXPECT_EQ(cmap->rangeCount, 1);
  EXPECT_FALSE(fpCMapIsMapped(cmap, 1));  // the open block never ended
}

TEST_F(CMapTest, TheDictionaryOnTopWhenTheCMapBeganHoldsItsEntries) {
  CMap* cmap = runCMap(
      "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
      "/CIDSystemInfo 3 dict dup begin /Registry (Adobe) def /Ordering (Japan1) def end def\n"
      "/CMapName /Test-H def endcmap CMapName currentdict /CMap defineresource pop end end");
  ASSERT_NE(cmap, nullptr) << trvGetErrorMsg();
  FPDict* dict = fpCMapGetDict(cmap);
  ASSERT_NE(dict, nullptr);
  FPObj* info = fpDictGetObj(dict, "CIDSystemInfo", kObjDict);
  ASSERT_NE(info, nullptr);
  char registry[16];
  EXPECT_EQ(fpDictGetStringBuf(info->v.dict, "Registry", registry, sizeof registry), 5);
  EXPECT_STREQ(registry, "Adobe");
  EXPECT_EQ(fpCMapGetDict(nullptr), nullptr);
}

// Names a CMap defines go with its read; a value defined inside a mapping
// block, whose strings are dropped when the block ends, is kept as a copy in
// the memory of the dictionary that keeps it.
TEST_F(CMapTest, NamesDefinedInABlockOutliveItAsCopiesAndDieWithTheRead) {
  CMap* first = runCMap(
      "begincmap 1 begincodespacerange <00> <FF> endcodespacerange\n"
      "2 beginbfchar /KS <00410042> def /KA [<0043> << /D <0044> >>] def <41> <0042> endbfchar\n"
      "1 beginbfchar <61> <0062> endbfchar KS KA");
  ASSERT_NE(first, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(valueOf(first, 0x61), 0x62);  // the later block overwrote the block chain
  FPDict* dict = fpCMapGetDict(first);
  FPObj* kept = fpDictGetObj(dict, "KS", kObjString);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(kept->v.string->bytes), kept->v.string->length), "\0A\0B"s);
  EXPECT_TRUE(trvChainOwns(doc->mainChain, kept->v.string));
  FPObj* array = fpDictGetObj(dict, "KA", kObjArray);
  ASSERT_NE(array, nullptr);
  EXPECT_TRUE(trvChainOwns(doc->mainChain, array->v.array->elements[0].v.string));
  FPObj* inner = fpDictGetObj(array->v.array->elements[1].v.dict, "D", kObjString);
  ASSERT_NE(inner, nullptr);
  EXPECT_TRUE(trvChainOwns(doc->mainChain, inner->v.string));
  // The next read knows none of them: KS is a stray word there.
  int code = 0;
  EXPECT_EQ(runCMap("begincmap 1 begincodespacerange <00> <FF> endcodespacerange 1 beginbfchar <41> KS endbfchar",
                    &code),
            nullptr);
  EXPECT_EQ(code, kErrStackUnderflow);
  EXPECT_EQ(doc->dictTop, 0);
}

// A CMap sees only its own dictionaries: the document's base dictionary is
// neither found, nor ended, nor filled.
TEST_F(CMapTest, TextSeesOnlyItsOwnDictionaries) {
  FPDict* base = doc->dictStack[0];
  ASSERT_EQ(fpDictPut(base, fpNameIntern("Outer"), fpObjInt(5)), 0);
  CMap* cmap = runCMap("begincmap /Mine 1 def end end end Outer 1 begincodespacerange <00> <FF> endcodespacerange");
  EXPECT_EQ(cmap, nullptr);
  EXPECT_EQ(base->count, 1);
  EXPECT_EQ(doc->dictTop, 0);
  // Found, Outer would be an integer where a string must stand (error 35);
  // unknown, it is passed over and the pair lacks its second half.
  int code = 0;
  EXPECT_EQ(runCMap("begincmap 1 begincodespacerange <00> Outer endcodespacerange", &code), nullptr);
  EXPECT_EQ(code, kErrStackUnderflow);
  cmap = runCMap("begincmap /Mine 1 def 1 begincodespacerange <00> <FF> endcodespacerange");
  ASSERT_NE(cmap, nullptr) << trvGetErrorMsg();
  EXPECT_NE(fpCMapGetDict(cmap), base);
  EXPECT_EQ(base->count, 1);
}

TEST_F(CMapTest, ReverseLookupTakesTheFirstCodeByCodespaceOrder) {
  CMap* cmap = runCMap(
      "begincmap 2 begincodespacerange <00> <7F> <80> <FF> endcodespacerange\n"
      "1 beginbfchar <10> <0041> endbfchar\n"
      "1 beginbfrange <90> <95> <0040> endbfrange\n"
      "1 beginbfchar <20> <00480049> endbfchar\n"
      "1 beginbfchar <30> /space endbfchar");
  ASSERT_NE(cmap, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(fpCMapReverse(cmap, 0x41), 0x91);  // the range <80> <FF>, written last, comes first
  EXPECT_EQ(fpCMapReverse(cmap, 0x40), 0x90);
  EXPECT_EQ(fpCMapReverse(cmap, 0x20), 0x30);
  EXPECT_EQ(fpCMapReverse(cmap, 0x42), 0x92);
  EXPECT_EQ(fpCMapReverse(cmap, 0x48), -1);  // only inside a sequence
  EXPECT_EQ(fpCMapReverse(cmap, 0x99), -1);
  EXPECT_EQ(fpCMapReverse(nullptr, 0x41), 0);
}

// The lookup structure answers as the plain rule does: the first entry in
// order of definition that holds the code, over many overlapping entries;
// within a block the mappings are taken from the top of the stack, so the
// last one written is defined first.
TEST_F(CMapTest, LargeCMapsAnswerAsTheFirstEntryRule) {
  std::mt19937 random(7);
  struct Entry {
    int low, high, value;
  };
  std::vector<Entry> entries;
  std::string text;
  char line[64];
  for (int block = 0; block < 200; ++block) {
    text += "100 beginbfrange\n";
    std::vector<Entry> written;
    for (int i = 0; i < 100; ++i) {
      int low = static_cast<int>(random() % 0xFF00);
      int high = low + static_cast<int>(random() % (i % 10 == 0 ? 4000 : 40));
      if (high > 0xFFFF) high = 0xFFFF;
      int value = static_cast<int>(random() % 0xF000);
      written.push_back({low, high, value});
      std::snprintf(line, sizeof line, "<%04X> <%04X> <%04X>\n", low, high, value);
      text += line;
    }
    entries.insert(entries.end(), written.rbegin(), written.rend());
    text += "endbfrange\n";
  }
  CMap* cmap = toUnicode(text);
  ASSERT_NE(cmap, nullptr) << trvGetErrorMsg();
  ASSERT_EQ(cmap->entryCount, 20000);
  for (int code = 0; code <= 0xFFFF; code += 7) {
    int expected = code;
    for (const Entry& e : entries) {
      if (code < e.low || code > e.high) continue;
      expected = (e.value + code - e.low) & 0xFFFF;
      break;
    }
    ASSERT_EQ(lookup(cmap, code), std::u16string(1, static_cast<char16_t>(expected))) << code;
  }
}

TEST_F(CMapTest, CountingCodesFollowsTheCodespaceRanges) {
  CMap* cmap = runCMap("begincmap 2 begincodespacerange <00> <80> <8140> <9FFC> endcodespacerange");
  ASSERT_NE(cmap, nullptr);
  // Codes of one to four bytes, laid out as UTF-8 lays out characters.
  CMap* utf8 = runCMap(
      "begincmap 4 begincodespacerange <00> <7F> <C080> <DFBF> <E08080> <EFBFBF> <F0808080> <F7BFBFBF> "
      "endcodespacerange");
  ASSERT_NE(utf8, nullptr);
  CMap* identity = runCMap("begincmap 1 begincodespacerange <0000> <FFFF> endcodespacerange");
  ASSERT_NE(identity, nullptr);
  // One-byte codes over part of a two-byte range: the shorter code wins.
  CMap* overlapping = runCMap("begincmap 2 begincodespacerange <0000> <FFFF> <00> <7F> endcodespacerange");
  ASSERT_NE(overlapping, nullptr);
  struct Row {
    std::string bytes;
    const CMap* cmap;
    std::vector<uint32_t> codes;
  } rows[] = {
      {"A\x81\x40" "B", cmap, {0x41, 0x8140, 0x42}},
      {"\x81", cmap, {0x81}},  // a lone last byte is a code of its own
      {"\x81\x40", nullptr, {0x81, 0x40}},
      {"", cmap, {}},
      {"a\xE3\x80\x81\xF0\xA8\xA7\x80z", utf8, {0x61, 0xE38081, 0xF0A8A780, 0x7A}},
      {"\xC3\xA9\xF0\xA8", utf8, {0xC3A9, 0xF0A8}},  // a string ending early ends its code
      // Bytes no range holds whole take the length their first byte's range gives.
      {"\xE3\x20\x20" "A", utf8, {0xE32020, 0x41}},
      {std::string("\x00\x41\xFF\xFF\x12", 5), identity, {0x0041, 0xFFFF, 0x12}},
      {"A\x81\x40\x7F\x80", overlapping, {0x41, 0x8140, 0x7F, 0x80}},
  };
  for (const Row& row : rows) {
    FPSTRING* string = fpStringCreate(nullptr, row.bytes.data(), static_cast<uint32_t>(row.bytes.size()));
    int32_t count = fpStringCountCodes(nullptr, string, row.cmap);
    std::vector<FPCharEntry> entries(static_cast<std::size_t>(count) + 1);
    EXPECT_EQ(fpStringCountCodes(entries.data(), string, row.cmap), count);
    std::vector<uint32_t> codes;
    for (int32_t i = 0; i < count; ++i) codes.push_back(entries[static_cast<std::size_t>(i)].code);
    EXPECT_EQ(codes, row.codes) << row.bytes;
    std::free(string);
  }
}

}  // namespace

namespace {

// Memory running out anywhere in a CMap run fails the run and keeps nothing.
TEST_F(CMapTest, RunningOutOfMemoryFailsCleanly) {
  TextFile file(doc,
                "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
                "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                "2 begincodespacerange <00> <7F> <8000> <FFFF> endcodespacerange\n"
                "2 beginbfchar <01> <00660069> <02> /space endbfchar\n"
                "2 beginbfrange <10> <20> <0041> <8000> <8002> [<0061> <0062> <0063>] endbfrange\n"
                "endcmap CMapName currentdict /CMap defineresource pop end end");
  bool loaded = false;
  long limit = 0;
  for (; limit < 200 && !loaded; ++limit) {
    fpFeedReset(file.feed());
    trvSetAllocationLimit(limit);
    int rc = fpCMapRun(doc, file.stream());
    trvSetAllocationLimit(-1);
    CMap* cmap = fpCMapTakeCurrent();
    loaded = rc == 0 && cmap;
    if (loaded) {
      EXPECT_EQ(lookup(cmap, 0x8001), u"b");
    } else {
      EXPECT_NE(rc, 0) << limit;
    }
    fpCMapFree(cmap);
  }
  EXPECT_TRUE(loaded);
  EXPECT_GT(limit, 3);  // some runs did fail
}

}  // namespace
