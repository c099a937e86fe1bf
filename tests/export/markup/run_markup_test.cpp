// Run markup written around runs of text: closed and opened by priority so
// that it stays nested, the colour black never marked, a font change in a
// band that writes the same opening keeping it open, and in font-style mode
// one class a combination.
#include "export/markup/run_markup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_flags.h"
#include "analysis/stats/font_stats.h"
#include "analysis/words/word_rec.h"
#include "core/base/buffer.h"
#include "core/ravlin/ravlin.h"
#include "export/outmap/export_output_map.h"
#include "export/sinks/mem_nozzle.h"
#include "fonts/font/font_record.h"
#include "export_record.h"

namespace folvo::test {
namespace {

class RunMarkupTest : public ExportRecordTest {
 protected:
  void SetUp() override {
    ExportRecordTest::SetUp();
    doc_ = std::make_unique<TRVDoc>();
    doc_->link.destId = -1;
    doc_->bodySize = 10;
    doc_->largestHeadingSize = 20;
    doc_->smallestSize = 6;
    style_.reset(trvStyleCreate());
    map_.reset(createExportOutputMap(kExportMapHtmlEntities));
    trvStyleSetOutputMap(style_.get(), map_.get());
    for (int slot = 0; slot < kStyleMarkupCount; ++slot) trvStyleSetMarkup(style_.get(), slot, "", "", 50);
    trvStyleSetMarkup(style_.get(), kMarkupBold, "<b>", "</b>", 1);
    trvStyleSetMarkup(style_.get(), kMarkupItalic, "<i>", "</i>", 2);
    trvStyleSetMarkup(style_.get(), kMarkupColour, "<c #[COLOR]>", "</c>", 5);
    sink_ = trvMemNozzleCreate(1);
    ASSERT_EQ(trvNozzlePush(sink_), 0);
  }
  void TearDown() override {
    trvNozzlePop();
    style_.reset();
    map_.reset();
    ExportRecordTest::TearDown();
  }

  // The markup written before a run of these values (and taken from the sink).
  std::string run(uint32_t bits, int32_t font = 0, uint32_t colour = 0, float size = 10) {
    const RunValues values{bits, font, colour, size, nullptr};
    EXPECT_EQ(markupClose(doc_.get(), style_.get(), values), 0);
    EXPECT_EQ(markupOpen(style_.get(), doc_.get(), values), 0);
    return written();
  }

  std::string written() {
    int length = 0;
    const std::string text = utf8(taken(trvMemNozzleGetText(sink_, &length)));
    trvNozzlePop();
    sink_ = trvMemNozzleCreate(1);
    EXPECT_EQ(trvNozzlePush(sink_), 0);
    return text;
  }

  std::unique_ptr<TRVDoc> doc_;
  StylePtr style_;
  MapPtr map_;
  Nozzle* sink_ = nullptr;
};

TEST_F(RunMarkupTest, AnOuterChangeClosesAndReopensTheInnerMarkup) {
  EXPECT_EQ(run(kRunBold | kRunItalic), "<b><i>");
  // Bold (1) is outer to italic (2): ending bold ends italic first.
  EXPECT_EQ(run(kRunItalic), "</i></b><i>");
  // Bold starting again outside the open italic.
  EXPECT_EQ(run(kRunBold | kRunItalic), "</i><b><i>");
  EXPECT_EQ(markupCloseAll(doc_.get(), style_.get()), 0);
  EXPECT_EQ(written(), "</i></b>");
  // With bold inner to italic, ending it closes it alone.
  trvStyleSetMarkup(style_.get(), kMarkupBold, "<b>", "</b>", 3);
  EXPECT_EQ(run(kRunBold | kRunItalic), "<i><b>");
  EXPECT_EQ(run(kRunItalic), "</b>");
  EXPECT_EQ(run(kRunBold | kRunItalic), "<b>");
}

TEST_F(RunMarkupTest, BlackIsNeverMarkedAndAColourChangeReopens) {
  EXPECT_EQ(run(0, 0, 0xFF0000), "<c #ff0000>");
  EXPECT_EQ(run(0, 0, 0x00FF00), "</c><c #00ff00>");
  EXPECT_EQ(run(0, 0, 0), "</c>");
  EXPECT_EQ(run(0, 0, 0), "");
}

TEST_F(RunMarkupTest, ABandOpensByTheSizeAndStaysForTheSameOpening) {
  ASSERT_EQ(trvStyleSetFontBands(style_.get(), 3, 2), 0);
  trvStyleSetFontBand(style_.get(), 1, "<big>", "</big>", 0);
  trvStyleSetFontBand(style_.get(), 2, "", "", 0);
  trvStyleSetFontBand(style_.get(), 3, "<small f[FONTINDEX]>", "</small>", 0);
  EXPECT_EQ(run(kRunBold, 0, 0, 20), "<big><b>");
  // Another font of the same band: "<big>" again, so the band stays.
  EXPECT_EQ(run(kRunBold, 1, 0, 19), "");
  EXPECT_EQ(run(kRunBold, 2, 0, 10), "</b></big><b>") << "the body band writes nothing";
  // The small band names its font: a new font closes and reopens it.
  EXPECT_EQ(run(kRunBold, 3, 0, 6), "</b><small f3><b>");
  EXPECT_EQ(run(kRunBold, 4, 0, 6), "</b></small><small f4><b>");
}

TEST_F(RunMarkupTest, FontStyleModeOpensOneClassACombination) {
  doc_->flags |= kDocClassMarkup;
  doc_->markupFonts = trvBufferCreate();
  const MarkupFont fonts[] = {{0, 0, 0}, {0, 0xFF0000, 0}, {0, 0, kRunBold}};
  for (const MarkupFont& font : fonts) ASSERT_EQ(trvBufferAdd(doc_->markupFonts, &font, sizeof font), 0);
  doc_->markupFontCount = 3;
  trvStyleSetMarkup(style_.get(), kMarkupFontStyle, "<span s[GENSETINDEX]>", "</span>", 10);
  trvStyleSetMarkup(style_.get(), kMarkupSuperscript, "<sup>", "</sup>", 2);
  EXPECT_EQ(run(0, 0, 0), "<span s0>");
  EXPECT_EQ(run(0, 0, 0xFF0000), "</span><span s1>") << "a colour alone changes the class once";
  EXPECT_EQ(run(kRunBold, 0, 0), "</span><span s2>") << "bold is the class's, no markup of its own";
  // Superscript is outer to the class: the class closes and opens inside it.
  EXPECT_EQ(run(kRunBold | kRunSuperscript, 0, 0), "</span><sup><span s2>");
  trvBufferFree(doc_->markupFonts);
}

// A galley's words take their fonts' attributes and statistics entries
// from a memo of the last few fonts: words that come back to a font the
// memo let go of, one font at two sizes and one name in two fonts get what
// the lookups themselves give.
TEST_F(RunMarkupTest, TheFontMemoAnswersAsTheLookupsDo) {
  const char* const names[] = {"Times-Bold", "Times-Italic", "Times-Roman"};
  FontStat stats[3] = {};
  for (int i = 0; i < 3; ++i) {
    std::strcpy(stats[i].name, names[i]);
    stats[i].size = 10.0f + static_cast<float>(i);
    doc_->fontStats[i] = &stats[i];
  }
  doc_->fontStatCount = 3;
  std::vector<FPFont> fonts(9);
  for (FPFont& font : fonts) std::memset(static_cast<void*>(&font), 0, sizeof font);
  fonts[5].descriptor.italicAngle = -12;
  RunFontMemo memo;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 12; ++i) {
      WordRec word = {};
      word.font = &fonts[static_cast<std::size_t>(i % 9)];
      word.fontName = names[i % 3];
      word.size = 10.0f + static_cast<float>(i % 2);
      RunValues values{kRunSuperscript, -1, 0, 0, nullptr};
      memo.fill(doc_.get(), &word, &values);
      EXPECT_EQ(values.bits, kRunSuperscript | runAttributeBits(word.font, word.fontName)) << round << " " << i;
      EXPECT_EQ(values.fontIndex, fontStatsFind(doc_.get(), word.size, word.fontName)) << round << " " << i;
    }
  }
  doc_->fontStatCount = 0;
}

}  // namespace
}  // namespace folvo::test
