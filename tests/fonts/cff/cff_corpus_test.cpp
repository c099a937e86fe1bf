// Every FontFile3 program of the corpus files is read as fontTools reads it
// (glyph count, glyph names or CIDs, FontMatrix, default and nominal widths)
// and draws every glyph with FreeType's outline bounds; a program we refuse
// says why.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/base/error_status.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/object_access.h"
#include "doc/model/document_raii.h"
#include "doc/model/object_walk.h"
#include "fonts/cff/cff_program.h"
#include "fonts/cff/cff_reader.h"
#include "core/objects/dict_find.h"
#include "fonts/outline/glyph_build.h"
#include "fonts/sfnt/tt_reader.h"
#include "outline_test_support.h"
#include "support/corpus_manifest.h"
#include "support/file_io.h"
#include "support/shell.h"
#include "support/test_paths.h"

using namespace folvo::test;

namespace {

// Compares our CFF reader with two independent ones over the corpus documents. The test opens each
// document, gathers its distinct FontFile3 streams with collectPrograms, and gives the bytes of
// each to both askFontTools and cffParse. compareProgram then checks the program's figures and
// names, and compareGlyphs the outlines. Differences do not stop the run: they collect in one
// Tally, which is printed and judged at the end.
const char* const kPython = "/usr/bin/python3";
// Its FDSelect gives glyph 0 no font dictionary: fontTools cannot draw that
// glyph, and FreeType draws it otherwise than we do (we give it the first).
const char* const kGlyph0WithoutFontDict = "pdfjs/bug1146106.pdf";

struct Oracle {
  // Stays -1 until a "count" line is read; askFontTools takes a negative count as a failed reading
  // even if the script exits with 0.
  int count = -1;
  std::vector<double> matrix;
  double defaultWidth = 0, nominalWidth = 0;
  std::vector<std::string> names;
};

// fontTools' reading of the program, through tests/fonts/cff/cff_fonttools.py.
bool askFontTools(const std::string& bytes, Oracle* oracle) {
  // Per process: other test runs on this machine ask the oracle at the same time.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("folvo-cff-oracle-" + std::to_string(getpid()) + ".cff");
  // The script takes a file path, so the program's bytes go through a temporary file.
  writeFile(file, bytes);
  const std::string script = (sourceDir() / "tests/fonts/cff/cff_fonttools.py").string();
  CommandResult result = runCommand(std::string(kPython) + " " + shellQuote(script) + " " + shellQuote(file.string()));
  // Removed before the status is looked at, so a failed run leaves no file behind either.
  std::filesystem::remove(file);
  if (result.status != 0) return false;
  std::istringstream lines(result.output);
  std::string word;
  // The output is a run of tagged words: each known tag takes its own operands, such as "count 3",
  // and an unknown word is passed over.
  while (lines >> word) {
    if (word == "count") {
      lines >> oracle->count;
    } else if (word == "matrix") {
      // compareProgram reads six entries by index, so the vector gets its full size before they
      // are filled.
      oracle->matrix.resize(6);
      for (double& v : oracle->matrix) lines >> v;
    } else if (word == "widths") {
      lines >> oracle->defaultWidth >> oracle->nominalWidth;
    } else if (word == "glyph") {
      int index;
      std::string name;
      // The index is read only to step past it. Names are appended in the order printed, so the
      // script must list the glyphs from 0 upward for names[k] to belong to glyph k.
      lines >> index >> name;
      oracle->names.push_back(name);
    }
  }
  return oracle->count >= 0;
}

// The vector keeps the order in which the streams are found, while the set drops repeats, so a
// program shared by several font descriptors is compared once.
struct Walk {
  std::vector<FPStream*> programs;
  std::set<FPStream*> seen;
};

int collectPrograms(FPObjKey, FPObj* object, void* user) {
  auto* walk = static_cast<Walk*>(user);
  if (object->type != kObjDict) return 0;
  FPObj* value = fpDictFind(object->v.dict, "FontFile3");
  if (value && value->type == kObjFile && walk->seen.insert(value->v.stream).second) walk->programs.push_back(value->v.stream);
  // Clears whatever the lookup left behind, so that it cannot pass for the message of a later
  // step.
  trvClearError();
  return 0;
}

// Turns the dictionary from glyph name to glyph index into a list of names by index. The range
// check keeps a bad index from writing past the list; a glyph without an entry keeps an empty
// name, and of two names for one glyph the last visited stays.
int collectName(const char* key, FPObj* value, void* names) {
  auto* byGlyph = static_cast<std::vector<std::string>*>(names);
  if (value->type == kObjInt && value->v.integer >= 0 && value->v.integer < static_cast<int32_t>(byGlyph->size()))
    (*byGlyph)[static_cast<std::size_t>(value->v.integer)] = key;
  return 0;
}

// Only faults fail the test. refused and glyphFaults are counts for the report, since a refusal
// with a message is allowed when fontTools cannot read the program either, and so is a glyph that
// fails with a message.
struct Tally {
  int programs = 0, refused = 0, glyphs = 0, glyphFaults = 0;
  std::vector<std::string> faults;
  std::vector<std::string> refusals;  // programs neither we nor fontTools read
};

void fault(Tally* tally, const std::string& text) {
  // Keeps the first 30 texts so that one bad program cannot flood the report. The final check only
  // asks whether the list is empty, so dropping the rest does not change the verdict.
  if (tally->faults.size() < 30) tally->faults.push_back(text);
}

// Our names against fontTools': glyph names as they are, CIDs as "cid00042".
void compareNames(const RawFont* raw, const Oracle& oracle, const std::string& where, Tally* tally) {
  std::vector<std::string> ours(static_cast<std::size_t>(raw->cff->charStrings.count));
  fpDictForEach(raw->charStrings, collectName, &ours);
  for (std::size_t k = 0; k < ours.size() && k < oracle.names.size(); ++k) {
    std::string expected = oracle.names[k];
    // Glyph 0 is .notdef by the CFF format, so it passes whatever our dictionary calls it.
    if (k == 0 && expected == ".notdef") continue;
    if (raw->cff->cidKeyed) {
      char text[16];
      // Glyph 0 is CID 0 by definition and is not looked up in the charset.
      std::snprintf(text, sizeof text, "cid%05d", k == 0 ? 0 : raw->cff->charset[k]);
      if (expected == text) continue;
    } else if (ours[k] == expected) {
      continue;
    }
    // fontTools makes names that repeat unique with a "#n" suffix.
    if (!raw->cff->cidKeyed && expected.rfind(ours[k] + "#", 0) == 0) continue;
    fault(tally, where + ": glyph " + std::to_string(k) + " is " + ours[k] + ", fontTools " + expected);
    // One mismatch per program is enough: a charset read one place off would make nearly every
    // later name differ as well.
    return;
  }
}

void compareProgram(FPDoc* doc, const RawFont* raw, const Oracle& oracle, const std::string& where, Tally* tally) {
  // With different counts, index k may mean different glyphs on the two sides, so nothing further
  // is compared.
  if (raw->cff->charStrings.count != oracle.count) {
    fault(tally, where + ": " + std::to_string(raw->cff->charStrings.count) + " glyphs, fontTools " +
                     std::to_string(oracle.count));
    return;
  }
  compareNames(raw, oracle, where, tally);
  FPArray* matrix = fpDictFindArray(raw->programDict, "FontMatrix");
  // A program without a FontMatrix in our dictionary skips this check. The tolerance is small
  // beside the usual entry of 0.001.
  for (int k = 0; k < 6 && matrix; ++k)
    if (std::fabs(fpObjToFloat(fpArrayGetObj(matrix, k)) - oracle.matrix[static_cast<std::size_t>(k)]) > 1e-6)
      fault(tally, where + ": FontMatrix differs");
  FPDict* privateDict = raw->privateDict;
  // In a CID-keyed program the widths belong to the font dictionaries, so those of dictionary 0
  // are compared. It must be loaded before fdArray[0] is read, and loading changes the font, hence
  // the cast. If loading fails, the program's own Private dictionary is used.
  if (raw->cff->cidKeyed && cffFontDictLoad(doc, const_cast<RawFont*>(raw), 0) == 0)
    privateDict = raw->cff->fdArray[0].privateDict;
  // CFF's default for both widths is 0. Falling back to -1 makes a key absent from our dictionary
  // show up as a difference where fontTools gives 0, instead of passing unnoticed.
  const float defaultWidth = fpDictNumberOr(privateDict, "defaultWidthX", -1);
  const float nominalWidth = fpDictNumberOr(privateDict, "nominalWidthX", -1);
  if (std::fabs(defaultWidth - oracle.defaultWidth) > 1e-3 || std::fabs(nominalWidth - oracle.nominalWidth) > 1e-3)
    fault(tally, where + ": widths " + std::to_string(defaultWidth) + " " + std::to_string(nominalWidth));
}

// Every glyph's control box against FreeType's (its glyph index for simple
// programs, its CID for CID-keyed ones), within one unit.
void compareGlyphs(FPDoc* doc, RawFont* raw, FT_Face face, const std::string& where, Tally* tally) {
  OutlineScope scope;
  // Starts at 1 for the one file whose glyph 0 is known to differ; its other glyphs are still
  // compared.
  const int32_t first = where.find(kGlyph0WithoutFontDict) != std::string::npos ? 1 : 0;
  for (int32_t glyph = first; glyph < raw->cff->charStrings.count; ++glyph) {
    ++tally->glyphs;
    GlyphOutline* outline = scope.fresh();
    // Cleared for each glyph, so that the silent failure check below sees only a message set by
    // this glyph.
    trvClearError();
    if (fpGlyphOutlineOfCFFGlyph(doc, raw, outline, glyph) != 0) {
      ++tally->glyphFaults;
      if (trvGetErrorMsg()[0] == '\0') fault(tally, where + ": glyph " + std::to_string(glyph) + " failed silently");
      continue;
    }
    // If glyph 2 of a CID-keyed program has CID 9 in the charset, FreeType is asked for 9; in a
    // simple program it is asked for 2.
    const FT_UInt index = static_cast<FT_UInt>(raw->cff->cidKeyed ? (glyph == 0 ? 0 : raw->cff->charset[glyph]) : glyph);
    // Unscaled and unhinted loading keeps FreeType's points in font units, comparable with ours. A
    // glyph that FreeType cannot load gives nothing to compare and is passed over.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) continue;
    const FT_Outline& theirs = face->glyph->outline;
    FPRect box = {};
    const bool ours = glyphOutlineControlBox(outline, &box);
    // Two empty outlines agree, as for a space; an outline on one side only is a fault. Leaving
    // here also ensures that points[0] exists below.
    if (!ours || theirs.n_points == 0) {
      if (ours != (theirs.n_points > 0)) fault(tally, where + ": glyph " + std::to_string(glyph) + " drawn by one only");
      continue;
    }
    FT_Pos x0 = theirs.points[0].x, y0 = theirs.points[0].y, x1 = x0, y1 = y0;
    // Takes in every point, curve control points included, because our side is a control box too
    // and not the tight bounds of the curves.
    for (int k = 1; k < theirs.n_points; ++k) {
      x0 = std::min(x0, theirs.points[k].x), y0 = std::min(y0, theirs.points[k].y);
      x1 = std::max(x1, theirs.points[k].x), y1 = std::max(y1, theirs.points[k].y);
    }
    // FreeType's unscaled points are whole numbers while ours may have fractions, so 99.4 against
    // 100 passes and 98.5 does not. The extra 0.001 absorbs floating-point error at exactly one
    // unit.
    if (std::fabs(box.left - x0) > 1.001 || std::fabs(box.bottom - y0) > 1.001 || std::fabs(box.right - x1) > 1.001 ||
        std::fabs(box.top - y1) > 1.001)
      fault(tally, where + ": glyph " + std::to_string(glyph) + " box differs");
  }
}

TEST(CFFCorpus, ProgramsReadAsFontToolsAndFreeTypeReadThem) {
  if (corpusDir().empty()) GTEST_SKIP() << "no corpus on this machine";
  // Tries the import itself, not just the interpreter. Without fontTools every askFontTools call
  // would fail, compareProgram would be skipped each time, and the test could pass without that
  // comparison.
  if (!std::filesystem::exists(kPython) || runCommand(std::string(kPython) + " -c 'import fontTools'").status != 0)
    GTEST_SKIP() << "python3-fonttools is missing: run scripts/install-deps.sh";
  folvo::EngineScope engine;
  ASSERT_EQ(engine.code(), 0);
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  Tally tally;
  for (const CorpusFile& file : classicPlainFiles()) {
    trvClearError();
    folvo::OpenDocPtr doc(fpDocOpen(file.full().c_str()));
    // A document that does not open has no programs to compare and is not a fault here.
    if (!doc) continue;
    Walk walk;
    fpDocForEachObject(doc.get(), collectPrograms, &walk);
    for (FPStream* stream : walk.programs) {
      const std::string where = file.path;
      uint32_t size = 0;
      trvClearError();
      const uint8_t* bytes = fpFontStreamLoad(stream, doc->mainChain, &size);
      if (!bytes) continue;
      // The face opened below may read these bytes for as long as it lives. The copy is declared
      // before the face, so it is destroyed after it.
      const std::string program(reinterpret_cast<const char*>(bytes), size);
      Oracle oracle;
      const bool theyRead = askFontTools(program, &oracle);
      // Clears anything left before parsing, so that an empty message after a refusal really means
      // cffParse gave none.
      trvClearError();
      RawFontPtr raw(cffParse(doc.get(), bytes, size, nullptr));
      if (!raw) {
        ++tally.refused;
        if (trvGetErrorMsg()[0] == '\0') fault(&tally, where + ": refused without a message");
        // Refusing a program that fontTools reads is a fault; one that both refuse is only listed
        // in the report.
        if (theyRead) fault(&tally, where + ": refused (" + trvGetErrorMsg() + "), fontTools reads it");
        else tally.refusals.push_back(where + ": " + trvGetErrorMsg());
        continue;
      }
      ++tally.programs;
      // If fontTools fails on a program that we read, its figures go unchecked, but the outlines
      // are still compared with FreeType's.
      if (theyRead) compareProgram(doc.get(), raw.get(), oracle, where, &tally);
      FacePtr face = openFace(library, program);
      if (face) compareGlyphs(doc.get(), raw.get(), face.get(), where, &tally);
    }
  }
  // The faces belong to the loop body and are gone by now; FreeType requires them to be released
  // no later than their library.
  FT_Done_FreeType(library);
  std::string report = std::to_string(tally.programs) + " programs read, " + std::to_string(tally.refused) +
                       " refused, " + std::to_string(tally.glyphs) + " glyphs, " + std::to_string(tally.glyphFaults) +
                       " failed\n";
  for (const std::string& text : tally.refusals) report += "  refused: " + text + "\n";
  for (const std::string& text : tally.faults) report += "  " + text + "\n";
  std::printf("%s", report.c_str());
  EXPECT_TRUE(tally.faults.empty()) << report;
  // Guards against an empty success: if documents stopped opening or streams stopped being found,
  // there would be no faults to report either.
  EXPECT_GT(tally.programs, 50) << report;
}

}  // namespace
