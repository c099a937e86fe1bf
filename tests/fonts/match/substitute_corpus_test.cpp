// The fonts of real files whose program is not embedded (pdffonts says so)
// get a substitute FreeType opens; the standard fonts get their URW clones
// and the standard names. Other fonts may draw with installed fonts, which
// differ from machine to machine: only that a face opens is compared.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "core/objects/document_raii.h"
#include "doc/model/document_raii.h"
#include "core/objects/dict_find.h"
#include "core/objects/object_make.h"
#include "fonts/font/font.h"
#include "fonts/font/font_raw.h"
#include "support/corpus_manifest.h"
#include "support/page_fonts.h"
#include "support/pdffonts_oracle.h"
#include "support/test_paths.h"

using namespace folvo::test;

namespace {

const std::set<std::string> kStandardFonts = {
    "Helvetica",   "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique", "Times-Roman",
    "Times-Bold",  "Times-Italic",   "Times-BoldItalic",  "Courier",               "Courier-Bold",
    "Courier-Oblique", "Courier-BoldOblique", "Symbol", "ZapfDingbats"};

TEST(SubstituteCorpus, FontsWithoutProgramDrawWithASubstitute) {
  if (corpusDir().empty()) GTEST_SKIP() << "no corpus";
  const std::filesystem::path folder = assembledFontsDir();
  if (folder.empty()) GTEST_SKIP() << "the data folder is not assembled (scripts/prepare-data.sh)";
  folvo::EngineScope engine;
  int files = 0, standard = 0, other = 0;
  const std::vector<CorpusFile> corpus = classicPlainFiles();
  // A third of the files, to keep the test short.
  for (std::size_t at = 0; at < corpus.size(); at += 3) {
    const CorpusFile& file = corpus[at];
    const auto rows = runPdffonts(file.full());
    if (!rows) continue;
    std::map<int, PdffontsRow> missing;
    for (const PdffontsRow& row : *rows)
      if (!row.embedded && (row.type == "Type 1" || row.type == "TrueType")) missing[row.number] = row;
    if (missing.empty()) continue;
    folvo::OpenDocPtr doc(fpDocOpen(file.full().c_str()));
    if (!doc) continue;
    ++files;
    for (const auto& [number, dict] : pageFonts(doc.get())) {
      auto row = missing.find(number);
      if (row == missing.end()) continue;
      FPFont* font = fpFontLoad(doc.get(), dict);
      if (!font) continue;  // the loader's corpus test says why
      const std::string where = file.path + " object " + std::to_string(number) + " " + row->second.name;
      trvClearError();
      RawFont* raw = fpFontLoadRawFont(font, folder.c_str());
      ASSERT_NE(raw, nullptr) << where << ": " << trvGetErrorMsg();
      EXPECT_NE(font->face, nullptr) << where;
      FPName* baseFont = fpDictFindName(dict, "BaseFont");
      if (baseFont && kStandardFonts.count(baseFont->text)) {
        ++standard;
        EXPECT_STREQ(raw->substituteName, baseFont->text) << where;
        EXPECT_EQ(std::filesystem::path(font->substitutePath).filename().string(), std::string(baseFont->text) + ".pfb")
            << where;
      } else {
        ++other;
      }
    }
  }
  EXPECT_GT(standard, 0);
  std::printf("substituted %d standard and %d other fonts of %d files\n", standard, other, files);
}

}  // namespace
