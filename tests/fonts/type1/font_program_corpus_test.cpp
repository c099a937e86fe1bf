// Every embedded font program of the corpus files (FontFile, FontFile2 and
// FontFile3 streams of their font descriptors) loads, or fails with an error
// that says why; TrueType programs are read by the toolkit's reader and agree
// with FreeType on what both read; Type 1 programs read the same with the
// interpreter's entry reader as without it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/base/error_status.h"
#include "core/objects/object_access.h"
#include "doc/model/document_raii.h"
#include "doc/model/object_walk.h"
#include "fonts/type1/type1_program.h"
#include "fonts/sfnt/ft_glue.h"
#include "fonts/sfnt/tt_reader.h"
#include "program_read_outcome.h"
#include "support/corpus_manifest.h"
#include "support/test_paths.h"
#include "support/tt_load_helpers.h"

using namespace folvo::test;

namespace {

struct Program {
  FPStream* stream;
  const char* key;  // FontFile, FontFile2 or FontFile3
  std::string subtype;  // of a FontFile3 stream
};

struct Walk {
  std::vector<Program> programs;
  std::set<FPStream*> seen;
};

int collectPrograms(FPObjKey, FPObj* object, void* user) {
  auto* walk = static_cast<Walk*>(user);
  if (object->type != kObjDict) return 0;
  for (const char* key : {"FontFile", "FontFile2", "FontFile3"}) {
    FPObj* value = fpDictFind(object->v.dict, key);
    if (!value || value->type != kObjFile || !walk->seen.insert(value->v.stream).second) continue;
    FPObj* subtype = fpDictFind(value->v.stream->dict, "Subtype");
    walk->programs.push_back({value->v.stream, key, subtype && subtype->type == kObjName ? subtype->v.name->text : ""});
  }
  trvClearError();
  return 0;
}

// Calls `visit` with each file of `files` that opens and the programs it holds.
template <typename Visit>
void forEachProgramFile(const std::vector<CorpusFile>& files, Visit visit) {
  for (const CorpusFile& file : files) {
    trvClearError();
    folvo::OpenDocPtr doc(fpDocOpen(file.full().c_str()));
    if (!doc) continue;
    Walk walk;
    fpDocForEachObject(doc.get(), collectPrograms, &walk);
    visit(doc.get(), file, walk);
  }
}

uint8_t kindOf(const Program& program) {
  std::string key = program.key;
  if (key == "FontFile") return kRawFontType1;
  if (key == "FontFile2") return kRawFontTrueType;
  return program.subtype == "CIDFontType0C" ? kRawFontCIDCFF : kRawFontCFF;
}

struct Tally {
  int loaded = 0, refused = 0, parsed = 0;
  std::vector<std::string> faults;
};

// A Type 1 program through the interpreter: its raw font, or null after
// checking that the refusal says why.
RawFontPtr parseType1(FPDoc* doc, const Program& program, const std::string& where, Tally* tally) {
  trvClearError();
  RawFontPtr raw(fpType1LoadProgram(doc, program.stream));
  if (raw) {
    ++tally->parsed;
    fpStreamForgetRawFont(program.stream);
  } else if (trvGetError() == 0) {
    tally->faults.push_back(where + ": program refused without error");
  }
  trvClearError();
  return raw;
}

// The program through the toolkit's reader (TrueType) or as bytes (the
// others, whose readers come later), then into FreeType.
void check(FPDoc* doc, const Program& program, const std::string& where, Tally* tally) {
  trvClearError();
  RawFontPtr owned;
  RawFontPtr parsed;
  RawFont bytesOnly = {};
  const RawFont* raw = nullptr;
  if (kindOf(program) == kRawFontTrueType) {
    owned.reset(fpTTLoadProgram(doc, program.stream, "F"));
    raw = owned.get();
  } else {
    if (kindOf(program) == kRawFontType1) parsed = parseType1(doc, program, where, tally);
    bytesOnly.kind = kindOf(program);
    bytesOnly.programBytes = fpFontStreamLoad(program.stream, doc->mainChain, &bytesOnly.programLength);
    if (bytesOnly.programBytes) raw = &bytesOnly;
  }
  const bool ours = raw != nullptr;
  FT_Face face = nullptr;
  if (raw) fpFTOpenFace(fpFTLibrary(), raw, 0, &face);
  if (face) {
    ++tally->loaded;
    if (owned && owned->tt.glyphCount > face->num_glyphs)
      tally->faults.push_back(where + ": " + std::to_string(owned->tt.glyphCount) + " glyphs, FreeType " +
                              std::to_string(face->num_glyphs));
    if (parsed && parsed->charStrings->count != face->num_glyphs)
      tally->faults.push_back(where + ": " + std::to_string(parsed->charStrings->count) + " CharStrings, FreeType " +
                              std::to_string(face->num_glyphs));
    fpFTCloseFace(face);
    return;
  }
  ++tally->refused;
  // A refusal must say why.
  if (trvGetError() == 0 || trvGetErrorMsg()[0] == '\0')
    tally->faults.push_back(where + (ours ? ": FreeType refused without error" : ": refused without error"));
}

TEST(FontProgramCorpus, EmbeddedProgramsLoadOrFailClearly) {
  if (corpusDir().empty()) GTEST_SKIP() << "no corpus on this machine";
  folvo::EngineScope engine;
  ASSERT_EQ(engine.code(), 0);
  std::map<std::string, Tally> byKey;
  int files = 0;
  forEachProgramFile(classicPlainFiles(), [&](FPDoc* doc, const CorpusFile& file, const Walk& walk) {
    files += !walk.programs.empty();
    for (const Program& program : walk.programs) check(doc, program, file.path + " " + program.key, &byKey[program.key]);
  });
  std::string report;
  int loaded = 0;
  for (const auto& [key, tally] : byKey) {
    report += key + ": " + std::to_string(tally.loaded) + " loaded, " + std::to_string(tally.refused) + " refused, " +
              std::to_string(tally.parsed) + " parsed by the interpreter\n";
    for (const std::string& fault : tally.faults) report += "  " + fault + "\n";
    EXPECT_TRUE(tally.faults.empty()) << key;
    loaded += tally.loaded;
  }
  std::printf("%d files with programs\n%s", files, report.c_str());
  EXPECT_GT(loaded, 100) << report;
  // Type 1 programs run through the interpreter nearly all define their font.
  EXPECT_GT(byKey["FontFile"].parsed, byKey["FontFile"].loaded * 9 / 10) << report;
}

// With the entry reader and without it, each Type 1 program defines the
// same font (glyph names and charstrings, Encoding, Subrs and the rest),
// with the same result, work and memory.
TEST(FontProgramCorpus, EntryReaderReadsAsTheInterpreter) {
  if (corpusDir().empty()) GTEST_SKIP() << "no corpus on this machine";
  folvo::EngineScope engine;
  ASSERT_EQ(engine.code(), 0);
  int programs = 0, taken = 0, fonts = 0;
  forEachProgramFile(wholeCorpus(), [&](FPDoc* doc, const CorpusFile& file, const Walk& walk) {
    for (const Program& program : walk.programs) {
      if (kindOf(program) != kRawFontType1) continue;
      // A first read leaves the font defined in the document for both.
      readProgramOutcome(doc, program.stream, false);
      const ProgramReadOutcome fast = readProgramOutcome(doc, program.stream, true);
      const ProgramReadOutcome general = readProgramOutcome(doc, program.stream, false);
      EXPECT_EQ(fast, general) << file.path;
      ++programs;
      fonts += !fast.font.empty();
      taken += fast.readerTook > 0;
    }
  });
  std::printf("%d Type 1 programs, %d define a font, the entry reader took entries of %d\n", programs, fonts, taken);
  // The entries of nearly every program that defines a font have the shapes
  // the reader knows.
  EXPECT_GT(taken, fonts * 9 / 10);
}

}  // namespace
