// The fonts of real files, as our loader makes them, against pdffonts: for
// every font dictionary reachable from the pages' /Resources /Font, its kind,
// whether its program is embedded and whether it has a ToUnicode map.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "core/objects/dict.h"
#include "core/objects/document_raii.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/objects/object_table.h"
#include "doc/model/document_raii.h"
#include "core/objects/dict_find.h"
#include "fonts/font/font.h"
#include "fonts/font/font_kind_text.h"
#include "font_test_support.h"
#include "support/page_fonts.h"
#include "support/pdffonts_oracle.h"
#include "support/corpus_manifest.h"
#include "support/test_paths.h"

using namespace folvo::test;

namespace {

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

TEST(FontCorpus, FontsMatchPdffonts) {
  if (corpusDir().empty()) GTEST_SKIP() << "no corpus";
  folvo::EngineScope engine;
  std::filesystem::path cmaps = assembledCMapDir();
  if (!cmaps.empty()) fpSetCMapDir(cmaps.string().c_str());
  int files = 0, compared = 0;
  for (const CorpusFile& file : classicPlainFiles()) {
    const auto rows = runPdffonts(file.full());
    if (!rows) continue;
    std::map<int, PdffontsRow> oracle;
    for (const PdffontsRow& row : *rows) oracle[row.number] = row;
    folvo::OpenDocPtr doc(fpDocOpen(file.full().string().c_str()));
    if (!doc) continue;  // files the reader refuses are the reader's tests' concern
    ++files;
    for (const auto& [number, dict] : pageFonts(doc.get())) {
      auto expected = oracle.find(number);
      if (expected == oracle.end()) continue;
      FPFont* font = fpFontLoad(doc.get(), dict);
      ASSERT_NE(font, nullptr) << file.path << " object " << number << ": " << trvGetErrorMsg();
      ++compared;
      const PdffontsRow& row = expected->second;
      EXPECT_EQ(font->kind & ~kFontBuiltInMetrics, kindOfType(row.type, dict))
          << file.path << " object " << number << " (" << row.type << ")";
      EXPECT_EQ(fpFontIsEmbedded(dict) != 0, row.embedded) << file.path << " object " << number;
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
