// Named CMap files of the CMap folder: names a document may give, usecmap
// chains, and the predefined CMaps the build assembles.
#include <gtest/gtest.h>

#include <string>

#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "fonts/cmap/cmap_load_internal.h"
#include "font_test_support.h"

using namespace folvo::test;

namespace {

// Loads CMaps by name and checks the values, error codes and parser state that result. Each test
// first settles the folder, because that setting decides what a name can find: texts written
// through cmapFolder, the source or assembled folder, or none at all. It then loads through the
// fixture and looks codes up in the result. Several tests also check that fpCMapCurrent is null,
// since a load that leaves its CMap current would leak into the next one.
class CMapFileTest : public FontTest {
 protected:
  CMap* load(const char* name) {
    // Clearing first makes a later trvGetError speak for this load alone, which the loops over
    // many names rely on.
    trvClearError();
    CMap* cmap = fpCMapLoadFile(doc, name);
    if (cmap) owned_.push_back(cmap);
    return cmap;
  }

  // A predefined CMap folder, or skip.
  bool usePredefined() {
    // An empty path means there is no assembled folder. The caller must do the skipping itself,
    // because GTEST_SKIP returns only from the function it stands in.
    std::filesystem::path dir = assembledCMapDir();
    if (dir.empty()) return false;
    fpSetCMapDir(dir.string().c_str());
    return true;
  }
};

// Two-byte codes with a single mapping, 0x0001 to 0x41. The text defines no CMapName, so that word
// near the end is a stray one and the load must succeed regardless.
const char* const kBase =
    "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
    "/CIDSystemInfo << /Registry (Adobe) /Ordering (Test) /Supplement 0 >> def\n"
    "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
    "1 beginbfchar <0001> <0041> endbfchar\n"
    "endcmap CMapName currentdict /CMap defineresource pop end end\n";

// Names come from documents (an /Encoding, a usecmap operand, a CIDSystemInfo):
// none may reach a file outside the CMap folder.
TEST_F(CMapFileTest, NamesThatCouldLeaveTheFolderAreRefused) {
  // Base really exists here, so a refusal of "../Base" or "Base\n" comes from the check on the
  // name; a name merely not found would give kErrOpenFailed.
  cmapFolder({{"Base", kBase}});
  const std::string longName(200, 'a');
  for (const char* name : {"../Base", "/etc/passwd", "a/b", "..", ".", ".hidden", "", "a\\b", "x y", "Base\n",
                           "..Base", "Ba..se", "%s", longName.c_str()}) {
    EXPECT_EQ(load(name), nullptr) << name;
    EXPECT_EQ(trvGetError(), kErrBadFilename) << name;
    EXPECT_EQ(fpCMapCurrent(), nullptr);
  }
  EXPECT_EQ(load(nullptr), nullptr);
  // Dots, plus signs, underscores and hyphens are fine inside a name: "a+b_c.d" passes, while
  // "Ba..se" above fails for its double dot.
  for (const char* name : {"Base", "UniJIS-UCS2-H", "Adobe-Japan1-6", "tarvel-winansii", "a+b_c.d"})
    EXPECT_EQ(fpCMapNameIsSafe(name), 1) << name;
  EXPECT_NE(load("Base"), nullptr) << trvGetErrorMsg();
}

// Across blocks the first mapping normally wins, and usecmap stands before both blocks here. Code
// 1 must still give 0x5A and not Base's 0x41, so used entries have to rank behind the CMap's own.
TEST_F(CMapFileTest, UsecmapEntriesGiveWayToTheCMapsOwn) {
  cmapFolder({{"Base", kBase},
              {"Top",
               "12 dict begin begincmap /Base usecmap\n"
               "1 beginbfchar <0002> <0042> endbfchar\n"
               "1 beginbfchar <0001> <005A> endbfchar\n"
               "endcmap end"}});
  CMap* cmap = load("Top");
  ASSERT_NE(cmap, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(valueOf(cmap, 1), 0x5A);  // the CMap's own entry overrides the used one
  EXPECT_EQ(valueOf(cmap, 2), 0x42);
  // Top declares no codespace range, so the one counted is Base's.
  EXPECT_EQ(cmap->rangeCount, 1);
  EXPECT_EQ(fpCMapCurrent(), nullptr);
}

// Self and the PingA/PingB pair would load each other forever without a limit. In Hostile, #2F is
// the name escape for a slash, so the check must see the decoded "../etc/passwd". Empty opens but
// yields no CMap, hence a different code from a file that cannot be opened.
TEST_F(CMapFileTest, BrokenChainsFailCleanly) {
  cmapFolder({{"Self", "begincmap /Self usecmap"},
              {"PingA", "begincmap /PingB usecmap"},
              {"PingB", "begincmap /PingA usecmap"},
              {"Missing", "begincmap /NoSuchFile usecmap"},
              {"InBlock", "begincmap 1 beginbfchar <01> /Base usecmap <41> endbfchar"},
              {"Hostile", "begincmap /..#2Fetc#2Fpasswd usecmap"},
              {"Empty", "% no CMap here\n"},
              {"Base", kBase}});
  struct Row {
    const char* name;
    int code;
  } rows[] = {
      {"Self", kErrLimitCheck}, {"PingA", kErrLimitCheck}, {"Missing", kErrOpenFailed},
      {"InBlock", kErrSyntax},  {"Hostile", kErrBadFilename}, {"Empty", kErrDoesNotExist},
      {"NoSuchFile", kErrOpenFailed},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(load(row.name), nullptr) << row.name;
    EXPECT_EQ(trvGetError(), row.code) << row.name << ": " << trvGetErrorMsg();
    EXPECT_EQ(fpCMapCurrent(), nullptr) << row.name;
  }
  EXPECT_NE(load("Base"), nullptr) << "the failures leave nothing behind";
}

TEST_F(CMapFileTest, WithoutAFolderOnlyTheIdentityCMapsLoad) {
  fpSetCMapDir(nullptr);
  EXPECT_EQ(load("UniJIS-UCS2-H"), nullptr);
  EXPECT_EQ(trvGetError(), kErrOpenFailed);
  for (const char* name : {"Identity-H", "Identity-V"}) {
    CMap* cmap = load(name);
    ASSERT_NE(cmap, nullptr) << name << ": " << trvGetErrorMsg();
    for (int code : {0x0000, 0x0041, 0x1234, 0xABCD, 0xFFFF}) {
      // An unmapped code looks up as itself, so equal values alone would not show that the
      // identity mapping is there.
      EXPECT_TRUE(fpCMapIsMapped(cmap, code)) << name << " " << code;
      EXPECT_EQ(valueOf(cmap, code), code) << name << " " << code;
    }
    for (int byte : {0x00, 0x41, 0x81, 0xFF}) EXPECT_EQ(cmapCodeLength(cmap, byte), 2) << name << " " << byte;
    FPDict* info = fpDictFindDict(fpCMapGetDict(cmap), "CIDSystemInfo");
    char registry[16] = {}, ordering[16] = {};
    ASSERT_NE(info, nullptr) << name;
    fpDictGetStringBuf(info, "Registry", registry, sizeof registry);
    fpDictGetStringBuf(info, "Ordering", ordering, sizeof ordering);
    EXPECT_STREQ(registry, "Adobe");
    EXPECT_STREQ(ordering, "Identity");
    FPObj* mode = fpDictFind(fpCMapGetDict(cmap), "WMode", kObjInt);
    // A missing WMode counts as 0, so Identity-H may leave it out but Identity-V must say 1.
    EXPECT_EQ(mode ? mode->v.integer : 0, std::string(name) == "Identity-V" ? 1 : 0) << name;
    EXPECT_EQ(fpCMapCurrent(), nullptr);
  }
}

// A CMap of the folder may build on an identity CMap that the folder lacks.
TEST_F(CMapFileTest, AFolderCMapUsesTheBuiltInIdentity) {
  cmapFolder({{"Top",
               "12 dict begin begincmap /Identity-H usecmap\n"
               "1 begincidrange <0041> <0042> 900 endcidrange\n"
               "endcmap end"}});
  CMap* cmap = load("Top");
  // Success already shows that Identity-H was found, since a usecmap target that cannot be opened
  // fails the whole load.
  ASSERT_NE(cmap, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(valueOf(cmap, 0x41), 900);  // its own entries override the identity
  EXPECT_EQ(valueOf(cmap, 0x42), 901);
  EXPECT_EQ(valueOf(cmap, 0x43), 0x43);
  EXPECT_EQ(valueOf(cmap, 0x4E00), 0x4E00);
}

TEST_F(CMapFileTest, OurToUnicodeMapsCIDsToWinAnsiAndUnicode) {
  // This CMap comes from the source folder, so the test needs no assembled data and never skips.
  fpSetCMapDir(sourceCMapDir().string().c_str());
  CMap* cmap = load("tarvel-winansii");
  ASSERT_NE(cmap, nullptr) << trvGetErrorMsg();
  struct Row {
    int cid, unicode;
  } rows[] = {{0x41, 0x41}, {0x80, 0x20AC}, {0x7F, 0x2022}, {0x8C, 0x152}, {0x93, 0x201C}, {0xE9, 0xE9},
              {0xA0, 0x20}, {0x05, 0x05}, {0x100, 0x100}, {0x4E00, 0x4E00}, {0xFFFF, 0xFFFF}};
  for (const Row& row : rows) {
    EXPECT_TRUE(fpCMapIsMapped(cmap, row.cid)) << row.cid;
    EXPECT_EQ(valueOf(cmap, row.cid), row.unicode) << row.cid;
  }
  EXPECT_EQ(fpCMapReverse(cmap, 0x20AC), 0x80);
}

TEST_F(CMapFileTest, PredefinedCMapsDecodeKnownCodes) {
  if (!usePredefined()) GTEST_SKIP() << "the CMap folder is not assembled (scripts/prepare-data.sh)";
  struct Row {
    const char* name;
    int code, value;
  } rows[] = {
      {"90ms-RKSJ-H", 0x41, 264},     {"90ms-RKSJ-H", 0x8140, 633},  {"90ms-RKSJ-H", 0x8260, 790},
      {"90ms-RKSJ-V", 0x41, 264},     {"90ms-RKSJ-V", 0x8141, 7887},  // vertical form over the used H map
      {"90ms-RKSJ-V", 0x8140, 633},   {"UniJIS-UTF16-H", 0x5C, 97},  // a cidchar block
      {"UniJIS-UCS2-H", 0x3042, 843}, {"UniJIS-UCS2-H", 0x4E00, 1200},
      {"UniJIS-UCS2-H", 0x41, 34},    {"Adobe-Japan1-UCS2", 843, 0x3042}, {"Adobe-Japan1-UCS2", 633, 0x3000},
      {"Adobe-Japan1-UCS2", 34, 0x41}, {"Identity-H", 0x1234, 0x1234}, {"Identity-V", 0xABCD, 0xABCD},
  };
  // The Adobe-Japan1-UCS2 rows run the other way, from CID to Unicode: UniJIS-UCS2-H takes 0x3042
  // to 843, and this one takes 843 back to 0x3042.
  for (const Row& row : rows) {
    CMap* cmap = load(row.name);
    ASSERT_NE(cmap, nullptr) << row.name << ": " << trvGetErrorMsg();
    EXPECT_EQ(valueOf(cmap, row.code), row.value) << row.name << " " << std::hex << row.code;
  }
  CMap* rksj = load("90ms-RKSJ-H");
  EXPECT_EQ(cmapCodeLength(rksj, 0x41), 1);
  EXPECT_EQ(cmapCodeLength(rksj, 0x81), 2);
  EXPECT_EQ(cmapCodeLength(rksj, 0xA5), 1);  // half-width katakana
  CMap* unicode = load("Adobe-Japan1-UCS2");
  // CIDs 526 and 843 both give 0x3042, so a reverse lookup need not return the CID one started
  // from.
  EXPECT_EQ(fpCMapReverse(unicode, 0x3042), 526);  // the first of the CIDs that show it
  EXPECT_EQ(valueOf(unicode, 526), 0x3042);
}

}  // namespace
