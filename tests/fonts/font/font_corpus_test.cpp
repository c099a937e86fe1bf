// The fonts of real files, as our loader makes them, against pdffonts: for
// every font dictionary reachable from the pages' /Resources /Font, its kind,
// whether its program is embedded and whether it has a ToUnicode map.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/document_raii.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/objects/object_table.h"
#include "doc/model/document_raii.h"
#include "core/objects/dict_find.h"
#include "fonts/font/font.h"
#include "font_test_support.h"
#include "support/shell.h"
#include "support/corpus_manifest.h"
#include "support/test_paths.h"

using namespace folvo::test;

namespace {

// One row of pdffonts: its type column, "yes"/"no" columns and object number.
struct OracleFont {
  std::string type;
  bool embedded = false;
  bool toUnicode = false;
};

std::string trim(const std::string& text) {
  std::size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// pdffonts' rows by object number. Its lines are "%-36s %-17s %-16s %-3s
// %-3s %-3s %6d %2d": a long name pushes the rest right, so the fields are
// read from the end of the line.
bool runPdffonts(const std::filesystem::path& pdf, std::map<int, OracleFont>* fonts) {
  // pdffonts loops on some damaged files: it gets 20 seconds.
  folvo::test::CommandResult result = folvo::test::runCommand("pdffonts " + folvo::test::shellQuote(pdf.string()), 20);
  if (result.status != 0) return false;
  const std::string& out = result.output;
  constexpr std::size_t kTail = 22, kEncoding = 17, kType = 18;
  std::istringstream lines(out);
  std::string line;
  for (int head = 0; head < 2 && std::getline(lines, line); ++head) {
  }
  while (std::getline(lines, line)) {
    if (line.size() < kTail + kEncoding + kType) continue;
    std::istringstream tail(line.substr(line.size() - kTail));
    std::string emb, sub, uni;
    int number = 0, generation = 0;
    if (!(tail >> emb >> sub >> uni >> number >> generation)) continue;
    std::string type = trim(line.substr(line.size() - kTail - kEncoding - kType, kType));
    (*fonts)[number] = OracleFont{type, emb == "yes", uni == "yes"};
  }
  return true;
}

// The kind our loader gives a font of pdffonts' type; multiple-master fonts
// are of no kind of their own.
int kindOfType(const std::string& type, FPDict* fontDict) {
  FPName* subtype = fpDictFindName(fontDict, "Subtype");
  if (subtype && std::string(subtype->text) == "MMType1") return kFontOtherKind;
  if (type.rfind("CID TrueType", 0) == 0) return kFontCIDType2;
  if (type.rfind("CID Type 0", 0) == 0) return kFontCIDType0;
  if (type.rfind("Type 1", 0) == 0) return kFontType1;
  if (type == "Type 3") return kFontType3;
  return kFontOtherKind;  // TrueType and the rest
}

// A program file in the descriptor of the font or of its descendant; the
// glyph procedures of a Type 3 font count as its program.
bool hasProgram(FPDict* fontDict) {
  if (fpDictFind(fontDict, "CharProcs")) return true;
  FPArray* descendants = fpDictFindArray(fontDict, "DescendantFonts");
  FPDict* dict = fontDict;
  if (descendants && descendants->count > 0) {
    FPObj* first = fpArrayGetObj(descendants, 0);
    if (first && first->type == kObjDict) dict = first->v.dict;
  }
  FPDict* descriptor = fpDictFindDict(dict, "FontDescriptor");
  return fpDictFind(descriptor, "FontFile") || fpDictFind(descriptor, "FontFile2") || fpDictFind(descriptor, "FontFile3");
}

struct Walk {
  FPDoc* doc;
  std::set<FPObjKey> visited;
  std::map<int, FPDict*> fonts;  // by object number
};

int addFont(const char*, FPObj* value, void* data) {
  auto* walk = static_cast<Walk*>(data);
  if (value->type != kObjRef) return 0;
  FPObj* font = fpDocGetObj(walk->doc, value->v.key);
  if (font && font->type == kObjDict) walk->fonts[static_cast<int>(fpObjKeyNumber(value->v.key))] = font->v.dict;
  return 0;
}

// The page tree from `node` down, resources inherited; each node once.
void walkPages(Walk* walk, FPDict* node, FPDict* resources, int depth) {
  if (depth > 64 || (node->ownKey && !walk->visited.insert(node->ownKey).second)) return;
  if (FPDict* own = fpDictFindDict(node, "Resources")) resources = own;
  FPArray* kids = fpDictFindArray(node, "Kids");
  if (!kids) {
    if (FPDict* fonts = fpDictFindDict(resources, "Font")) fpDictForEach(fonts, addFont, walk);
    return;
  }
  for (int32_t i = 0; i < kids->count; ++i) {
    FPObj* kid = fpArrayGetObj(kids, i);
    if (kid && kid->type == kObjDict) walkPages(walk, kid->v.dict, resources, depth + 1);
  }
}

TEST(FontCorpus, FontsMatchPdffonts) {
  if (corpusDir().empty()) GTEST_SKIP() << "no corpus";
  folvo::EngineScope engine;
  std::filesystem::path cmaps = assembledCMapDir();
  if (!cmaps.empty()) fpSetCMapDir(cmaps.string().c_str());
  int files = 0, compared = 0;
  for (const CorpusFile& file : classicPlainFiles()) {
    std::map<int, OracleFont> oracle;
    if (!runPdffonts(file.full(), &oracle)) continue;
    folvo::OpenDocPtr doc(fpDocOpen(file.full().string().c_str()));
    if (!doc) continue;  // files the reader refuses are the reader's tests' concern
    FPDict* pages = fpDictFindDict(doc->catalog, "Pages");
    if (!pages) continue;
    Walk walk{doc.get(), {}, {}};
    walkPages(&walk, pages, nullptr, 0);
    ++files;
    for (const auto& [number, dict] : walk.fonts) {
      auto expected = oracle.find(number);
      if (expected == oracle.end()) continue;
      FPFont* font = fpFontLoad(doc.get(), dict);
      ASSERT_NE(font, nullptr) << file.path << " object " << number << ": " << trvGetErrorMsg();
      ++compared;
      const OracleFont& row = expected->second;
      EXPECT_EQ(font->kind & ~kFontBuiltInMetrics, kindOfType(row.type, dict))
          << file.path << " object " << number << " (" << row.type << ")";
      EXPECT_EQ(hasProgram(dict), row.embedded) << file.path << " object " << number;
      // ToUnicode texts with junk after their mappings (a misspelt operator, a
      // stray ">") keep the mappings read before it, as pdffonts counts them.
      EXPECT_EQ(font->toUnicode != nullptr, row.toUnicode) << file.path << " object " << number;
    }
  }
  EXPECT_GT(files, 0);
  EXPECT_GT(compared, 0);
  std::printf("compared %d fonts of %d files\n", compared, files);
}

}  // namespace
