// The font lists of real files against pdffonts: each listed font is a font
// pdffonts finds, with its name, type, embedding, subset tag and ToUnicode
// map; every font a page's resources name is listed, each dictionary once.
// pdffonts also lists the fonts of annotation appearances and form-field
// defaults, which no page's content uses: those are counted, not compared.
// Half of the corpus files take part, to keep the test short.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/objects/dict.h"
#include "core/objects/document_raii.h"
#include "doc/fonts/doc_font_list.h"
#include "doc/model/document_raii.h"
#include "fonts/font/font.h"
#include "fonts/font/font_kind_text.h"
#include "fonts/list/font_list.h"
#include "support/corpus_manifest.h"
#include "support/page_fonts.h"
#include "support/pdffonts_oracle.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

TEST(DocFontListCorpus, TheFontListIsWhatPdffontsFindsOnThePages) {
  if (corpusDir().empty()) GTEST_SKIP() << "no corpus";
  folvo::EngineScope engine;
  const std::filesystem::path cmaps = assembledCMapDir();
  if (!cmaps.empty()) fpSetCMapDir(cmaps.c_str());
  int files = 0, compared = 0, elsewhere = 0;
  const std::vector<CorpusFile> corpus = classicPlainFiles();
  // Every other file: the font loader's own corpus test reads them all.
  for (std::size_t at = 0; at < corpus.size(); at += 2) {
    const CorpusFile& file = corpus[at];
    const auto rows = runPdffonts(file.full());
    if (!rows) continue;
    folvo::OpenDocPtr doc(fpDocOpen(file.full().c_str()));
    if (!doc) continue;  // files the reader refuses are the reader's tests' concern
    std::map<int, PdffontsRow> oracle;
    for (const PdffontsRow& row : *rows)
      if (row.number) oracle[row.number] = row;
    int32_t count = 0;
    FontList* list = fpDocGetFontList(doc.get(), &count);
    ASSERT_TRUE(list || trvGetError() == 0) << file.path << ": " << trvGetErrorMsg();
    ++files;
    std::set<FPDict*> dicts;
    std::set<int> listed;
    for (int32_t k = 0; k < count; ++k) {
      const FontList& entry = list[k];
      const int number = static_cast<int>(fpObjKeyNumber(entry.fontDict->ownKey));
      const std::string where = file.path + " object " + std::to_string(number);
      EXPECT_TRUE(dicts.insert(entry.fontDict).second) << where << " listed twice";
      listed.insert(number);
      auto row = oracle.find(number);
      if (number == 0) continue;  // a direct font dictionary: pdffonts gives it no number
      ASSERT_NE(row, oracle.end()) << where << " is no font pdffonts finds";
      ++compared;
      if (row->second.name != "[none]") {
        EXPECT_EQ(entry.name, row->second.name) << where;
      }
      EXPECT_EQ(fpFontTypeText(entry.fontDict), row->second.type) << where;
      EXPECT_EQ(fpFontIsEmbedded(entry.fontDict) != 0, row->second.embedded) << where;
      EXPECT_EQ(fpFontSkipSubsetPrefix(entry.name) != entry.name, row->second.subset) << where;
      EXPECT_EQ(entry.font && entry.font->toUnicode, row->second.toUnicode) << where;
    }
    for (const auto& [number, dict] : pageFonts(doc.get())) {
      if (!oracle.count(number) || listed.count(number)) continue;
      // A font the loader refuses is left out of the list.
      trvClearError();
      EXPECT_EQ(fpFontLoad(doc.get(), dict), nullptr) << file.path << " object " << number << " is not listed";
    }
    for (const auto& [number, row] : oracle) elsewhere += !listed.count(number);
  }
  EXPECT_GT(files, 0);
  EXPECT_GT(compared, 0);
  std::printf("compared %d fonts of %d files; %d fonts pdffonts finds outside the pages' resources\n", compared, files,
              elsewhere);
}

}  // namespace
}  // namespace folvo::test
