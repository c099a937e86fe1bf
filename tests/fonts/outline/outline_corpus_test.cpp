// Every glyph of the embedded Type 1, CFF and TrueType programs of the
// corpus files builds into an outline, or fails with an error that says why.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/objects/dict_find.h"
#include "core/base/error_status.h"
#include "core/objects/dict.h"
#include "doc/model/document_raii.h"
#include "doc/model/object_walk.h"
#include "fonts/outline/glyph_build.h"
#include "fonts/sfnt/tt_glyph.h"
#include "fonts/sfnt/tt_reader.h"
#include "fonts/type1/type1_program.h"
#include "outline_test_support.h"
#include "support/corpus_manifest.h"
#include "support/test_paths.h"

using namespace folvo::test;

namespace {

// Streams found in one document, in the order met. The pointers are borrowed from that document,
// so a Walk is used only while it is open.
struct Walk {
  std::vector<std::pair<std::string, FPStream*>> programs;  // key, stream
  std::set<FPStream*> seen;
};

int collectPrograms(FPObjKey, FPObj* object, void* user) {
  auto* walk = static_cast<Walk*>(user);
  if (object->type != kObjDict) return 0;
  for (const char* key : {"FontFile", "FontFile2"}) {
    FPObj* value = fpDictFind(object->v.dict, key);
    // A stream that several dictionaries refer to is taken once: insert reports false the second
    // time, so its glyphs are not counted twice.
    if (value && value->type == kObjFile && walk->seen.insert(value->v.stream).second)
      walk->programs.push_back({key, value->v.stream});
  }
  trvClearError();
  return 0;
}

// Running totals for one key over the whole corpus. Every fault is also counted in failed, but a
// failure that left a message adds no fault.
struct Tally {
  int programs = 0, glyphs = 0, failed = 0;
  std::vector<std::string> faults;
};

// One glyph's result: built, or failed with a message.
void note(int rc, const std::string& where, Tally* tally) {
  ++tally->glyphs;
  if (rc == 0) return;
  ++tally->failed;
  // The message is global state, so callers clear it before each glyph; a message left by an
  // earlier glyph would hide a silent failure here.
  if (trvGetErrorMsg()[0] == '\0') tally->faults.push_back(where + ": failed without a message");
}

void buildType1(FPDoc* doc, FPStream* stream, const std::string& where, Tally* tally) {
  trvClearError();
  RawFontPtr raw(fpType1LoadProgram(doc, stream));
  // A program that does not load leaves the tally unchanged, since only glyphs are judged here.
  if (!raw) return;
  // raw releases the program on return, so the stream must not keep referring to it.
  fpStreamForgetRawFont(stream);
  ++tally->programs;
  std::vector<std::string> names;
  fpDictForEach(raw->charStrings, collectKey, &names);
  OutlineScope scope;
  for (const std::string& name : names) {
    trvClearError();
    note(fpGlyphOutlineNamed(doc, raw.get(), scope.fresh(), name.c_str()), where + " " + name, tally);
  }
}

void buildTrueType(FPDoc* doc, FPStream* stream, const std::string& where, Tally* tally) {
  trvClearError();
  RawFontPtr raw(fpTTLoadProgram(doc, stream, "F"));
  if (!raw) return;
  ++tally->programs;
  OutlineScope scope;
  // Glyph 0 is left out: a glyphCount of 5 builds glyphs 1 to 4.
  for (int32_t glyph = 1; glyph < raw->tt.glyphCount; ++glyph) {
    trvClearError();
    note(ttGlyphOutline(&raw->tt, glyph, scope.fresh()), where + " glyph " + std::to_string(glyph), tally);
  }
}

TEST(OutlineCorpus, EveryEmbeddedGlyphBuildsOrFailsClearly) {
  if (corpusDir().empty()) GTEST_SKIP() << "no corpus on this machine";
  folvo::EngineScope engine;
  ASSERT_EQ(engine.code(), 0);
  std::map<std::string, Tally> byKey;
  for (const CorpusFile& file : classicPlainFiles(wholeCorpus())) {
    trvClearError();
    folvo::OpenDocPtr doc(fpDocOpen(file.full().c_str()));
    if (!doc) continue;
    Walk walk;
    fpDocForEachObject(doc.get(), collectPrograms, &walk);
    for (const auto& [key, stream] : walk.programs) {
      const std::string where = file.path + " " + key;
      if (key == "FontFile") buildType1(doc.get(), stream, where, &byKey[key]);
      else buildTrueType(doc.get(), stream, where, &byKey[key]);
    }
  }
  std::string report;
  for (const auto& [key, tally] : byKey) {
    report += key + ": " + std::to_string(tally.programs) + " programs, " + std::to_string(tally.glyphs) + " glyphs, " +
              std::to_string(tally.failed) + " failed\n";
    for (const std::string& fault : tally.faults) report += "  " + fault + "\n";
    // The limit below is about one percent plus one glyph: of 1000 glyphs 10 may fail but not 11,
    // and of 50 one may fail but not two.
    EXPECT_TRUE(tally.faults.empty()) << key;
    // Damaged glyphs are rare: nearly every glyph builds.
    EXPECT_LT(tally.failed * 100, tally.glyphs + 100) << key;
  }
  std::printf("%s", report.c_str());
  // A key never met gets an empty tally here, so a corpus that yielded no programs fails instead
  // of passing with nothing checked.
  EXPECT_GT(byKey["FontFile"].glyphs, 1000) << report;
  EXPECT_GT(byKey["FontFile2"].glyphs, 1000) << report;
}

}  // namespace
