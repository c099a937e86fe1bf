// Export styles: defaults, setters and their limits, the roles some
// sections set, style texts written through the macro language, and the
// CSS style sheet.
#include "export/style/trv_style.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/base/error_status.h"
#include "core/base/nozzle.h"
#include "core/ravlin/ravlin.h"
#include "export/outmap/export_output_map.h"
#include "export/output/style_output.h"
#include "export/roles/entity.h"
#include "export/sinks/mem_nozzle.h"
#include "export_record.h"
#include "support/file_io.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

// Runs the style API against a fresh style per test, made in SetUp on top of the export record
// fixture and owned by style_. Results are checked three ways: the return code, the last error
// message, and the style's own fields or the text that reached a sink. The active style is state
// outside the fixture, so tests that set it also check who holds it afterwards. The CssSheets
// tests build on the same fixture and read the written file back from a scratch folder.
class Styles : public ExportRecordTest {
 protected:
  void SetUp() override {
    ExportRecordTest::SetUp();
    style_.reset(trvStyleCreate());
    ASSERT_TRUE(style_);
  }
  static std::string text(const char16_t* units) { return units ? utf8(units) : "<none>"; }
  StylePtr style_;
};

TEST_F(Styles, NewStyleDefaults) {
  TRVStyle* style = style_.get();
  // -1 has every bit set, so no section that owns a mask bit starts switched off.
  EXPECT_EQ(style->sectionMask, -1);
  EXPECT_EQ(style->markupOn, 1);
  EXPECT_EQ(style->sectionOutput, 1);
  EXPECT_EQ(trvStyleGetFontBandCount(style), 1);
  EXPECT_EQ(style->bands->normal, 1);
  // Index 0 is the closing text and index 1 the opening one, as the galley test shows by reading
  // "<div>" back at 1. A new paragraph section therefore opens with nothing and closes with a
  // newline.
  EXPECT_EQ(text(trvStyleGetSectionText(style, kSectionPara, 0)), "\n");
  EXPECT_EQ(text(trvStyleGetSectionText(style, kSectionPara, 1)), "");
  EXPECT_EQ(text(trvStyleGetSectionText(style, kSectionPage, 0)), "");
  EXPECT_EQ(text(style->lineBreak), "\n");
  for (int slot = 0; slot < kStyleMarkupCount; ++slot) {
    EXPECT_EQ(text(style->markups[slot].open), " ");
    EXPECT_EQ(text(style->markups[slot].close), " ");
  }
  char16_t* open = nullptr;
  char16_t* close = nullptr;
  ASSERT_EQ(trvStyleGetLinkText(style, kLinkFile, &open, &close), 0);
  // Joining the two texts around a bar checks both at once: one space on each side means both
  // defaults are a single space.
  EXPECT_EQ(utf8(taken(open)) + "|" + utf8(taken(close)), " | ");
  EXPECT_EQ(style->run.fontIndex, -1);
  EXPECT_EQ(style->run.entityIndex, kEntityNone);
  EXPECT_EQ(style->run.fontStyleIndex, -1);
  EXPECT_EQ(trvStyleSectionBit(kSectionPara), 0x1);
  // 0x80000 is 1 << 19. The 0 expected next for the byline means that no bit of sectionMask stands
  // for that section.
  EXPECT_EQ(trvStyleSectionBit(kSectionWidgetList), 0x80000);
  EXPECT_EQ(trvStyleSectionBit(kSectionByline), 0);
}

TEST_F(Styles, AFreedStyleIsActiveNoLonger) {
  // Held by a plain pointer because the test frees it itself; a StylePtr would free it a second
  // time.
  TRVStyle* other = trvStyleCreate();
  ASSERT_TRUE(other);
  trvSetActiveStyle(other);
  trvStyleFree(other);
  EXPECT_EQ(trvGetActiveStyle(), nullptr) << "a macro run later finds no style rather than a freed one";
  trvSetActiveStyle(style_.get());
  // The opposite case: freeing a style that is not the active one must leave the active pointer
  // alone.
  TRVStyle* inactive = trvStyleCreate();
  ASSERT_TRUE(inactive);
  trvStyleFree(inactive);
  EXPECT_EQ(trvGetActiveStyle(), style_.get());
  trvSetActiveStyle(nullptr);
}

TEST_F(Styles, FontBandsAndTheirLimits) {
  TRVStyle* style = style_.get();
  // 19 is the largest table accepted. Bands count from 1, so band 19 is valid here and is stored
  // at index 19 of the array.
  ASSERT_EQ(trvStyleSetFontBands(style, 19, 10), 0);
  EXPECT_EQ(trvStyleGetFontBandCount(style), 19);
  ASSERT_EQ(trvStyleSetFontBand(style, 19, "<big>", "</big>", 3), 0);
  EXPECT_EQ(style->bands->bands[19].priority, 3);
  EXPECT_EQ(trvStyleSetFontBands(style, 20, 1), kErrOutOfRange);
  EXPECT_STREQ(trvGetErrorMsg(), "Too many font bands - max 19\n");
  // The normal band must lie between 1 and the band count, so with 5 bands both 0 and 6 are
  // refused.
  EXPECT_EQ(trvStyleSetFontBands(style, 5, 0), kErrOutOfRange);
  EXPECT_STREQ(trvGetErrorMsg(), "Invalid normal band - 0");
  EXPECT_EQ(trvStyleSetFontBands(style, 5, 6), kErrOutOfRange);
  EXPECT_EQ(trvStyleGetFontBandCount(style), 19) << "a refused table leaves the old one";
  ASSERT_EQ(trvStyleSetFontBands(style, 5, 3), 0);
  // Band 5 has been given no text in this test, and its opening text reads as null rather than as
  // an empty string.
  EXPECT_EQ(text(style->bands->bands[5].open), "<none>");
  // 0 and 6 lie just outside 1 to 5. The message quotes the current count of 5, not the overall
  // limit of 19.
  for (int band : {0, 6}) {
    EXPECT_EQ(trvStyleSetFontBand(style, band, "a", "b", 0), kErrOutOfRange);
    EXPECT_STREQ(trvGetErrorMsg(), "Illegal band - max 5\n");
  }
}

TEST_F(Styles, SectionsThatSetRoles) {
  TRVStyle* style = style_.get();
  // Setting the caption section also writes its texts into the entity named "Caption", which is
  // why they are read back through the entity table.
  ASSERT_EQ(trvStyleSetSection(style, kSectionCaption, "<cap>", "</cap>"), 0);
  const char16_t* open = nullptr;
  const char16_t* close = nullptr;
  ASSERT_EQ(entityGetTexts(entityFindByName("Caption"), &open, &close), 0);
  EXPECT_EQ(utf8(open) + "|" + utf8(close), "<cap>|</cap>");
  EXPECT_EQ(entityIsMergeable(entityFindByName("Caption")), 1);
  ASSERT_EQ(trvStyleSetSection(style, kSectionGalley, "<div>", "</div>"), 0);
  // Looks through the whole entity table, since a text stored under an unexpected entity would
  // escape a lookup by name.
  for (int id = 0; id < trvGetEntityCount(); ++id) {
    ASSERT_EQ(entityGetTexts(id, &open, &close), 0);
    EXPECT_NE(utf8(open), "<div>") << "a galley sets no role";
  }
  EXPECT_EQ(text(trvStyleGetSectionText(style, kSectionGalley, 1)), "<div>");
  // The count itself is one past the last valid section number.
  EXPECT_EQ(trvStyleSetSection(style, kStyleSectionCount, "", ""), kErrOutOfRange);
}

TEST_F(Styles, LinksMarkupsAndCssKeys) {
  TRVStyle* style = style_.get();
  EXPECT_EQ(trvStyleSetLinkText(style, 6, "a", "b", 0), kErrOutOfRange);
  EXPECT_STREQ(trvGetErrorMsg(), "Unknown HyperLink paramater");
  ASSERT_EQ(trvStyleSetLinkText(style, kLinkWeb, "<a href=\"[URL]\">", "</a>", 2), 0);
  EXPECT_EQ(text(style->links[kLinkWeb].open), "<a href=\"[URL]\">");
  ASSERT_EQ(trvStyleSetMarkup(style, kMarkupBold, "<b>", "</b>", 1), 0);
  EXPECT_EQ(style->markups[kMarkupBold].priority, 1);
  // The key chooses the row of the style sheet table, and the text is stored with its macro
  // unexpanded. A key without a row is refused.
  EXPECT_EQ(trvStyleSetCssKey(style, "fontdef", ".f[FONTINDEX] {}"), 0);
  EXPECT_EQ(text(style->css->rows[kCssFontDef]), ".f[FONTINDEX] {}");
  EXPECT_EQ(trvStyleSetCssKey(style, "TableDef", "x"), kErrInvalidArgument);
  EXPECT_STREQ(trvGetErrorMsg(), "Unknown CSS Style key");
  // A nonzero colour is planted first, so the 0 read below shows that switching the markup also
  // resets the run's colour.
  style->run.colour = 0xFF;
  trvStyleSetMarkupOn(style, 0);
  EXPECT_EQ(style->markupOn, 0);
  EXPECT_EQ(style->run.colour, 0);
}

TEST_F(Styles, StyleTextsGoThroughTheMacroLanguageToTheSinks) {
  TRVStyle* style = style_.get();
  // Without an output map the call fails before it looks for a sink, so none has been pushed yet.
  EXPECT_EQ(writeStyleText(nullptr, style, u"x"), kErrSyntax);
  EXPECT_STREQ(trvGetErrorMsg(), "No output map set in style");
  MapPtr map(createExportOutputMap(kExportMapHtmlEntities));
  trvStyleSetOutputMap(style, map.get());
  Nozzle* sink = trvMemNozzleCreate(1);
  ASSERT_EQ(trvNozzlePush(sink), 0);
  // "[[" gives a literal bracket, so "[[1]" comes out as "[1]", and [NESTING] gives "00". The
  // ampersand stays as it is: the style's own text is not escaped by the HTML entity map.
  ASSERT_EQ(writeStyleText(nullptr, style, u"<p>[[1] & [NESTING]</p>"), 0);
  EXPECT_EQ(trvGetActiveStyle(), style);
  // PAGENUM needs a document and null is passed. The sink's text below holds only the first
  // template, so the failed one added nothing.
  EXPECT_EQ(writeStyleText(nullptr, style, u"[PAGENUM]"), kErrNotInScope);
  EXPECT_STREQ(trvGetErrorMsg(), "Macro PAGENUM macro out of scope, no active document in [PAGENUM]");
  int length = 0;
  EXPECT_EQ(utf8(taken(trvMemNozzleGetText(sink, &length))), "<p>[1] & 00</p>");
  trvNozzlePop();
}

TEST_F(Styles, ATemplateNeedingMoreThanTheFirstBufferIsExpandedOnRetry) {
  // The starting size of 16 is too small for the 42 characters of the result, which forces the
  // retry.
  trvSetLimit(kLimitMinBuffSize, 16);
  const std::u16string text = std::u16string(40, u'x') + u"[NESTING]";
  int size = 0;
  const std::u16string expanded = taken(expandOutputText(nullptr, nullptr, text.c_str(), &size));
  EXPECT_EQ(utf8(expanded), std::string(40, 'x') + "00");
  // This is the size of the buffer, four times the starting 16, and not the length of the text.
  EXPECT_EQ(size, 64);
}

// Gives the style an output map, without which style texts fail to write, and each test its own
// scratch folder, removed again in TearDown.
class CssSheets : public Styles {
 protected:
  void SetUp() override {
    Styles::SetUp();
    dir_ = scratchDir("CssSheets");
    map_.reset(createExportOutputMap(kExportMapHtmlEntities));
    trvStyleSetOutputMap(style_.get(), map_.get());
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    Styles::TearDown();
  }
  std::filesystem::path dir_;
  MapPtr map_;
};

TEST_F(CssSheets, WrittenInUtf8IntoFoldersMadeForIt) {
  // The template is given in a single-byte encoding: the byte E9 must reach the file as the UTF-8
  // pair C3 A9.
  ASSERT_EQ(trvStyleSetCssTemplate(style_.get(), "p { font-family: \"Caf\xe9\"; } /* [[x] [NESTING] */"), 0);
  // The path goes through the macro language too, so level[NESTING] becomes the folder level00.
  // Neither folder exists beforehand.
  ASSERT_EQ(trvStyleSetCssPath(style_.get(), "css/level[NESTING]/style.css"), 0);
  ASSERT_EQ(CSSStyleWrite(nullptr, style_.get(), dir_.string().c_str()), 0) << trvGetErrorMsg();
  EXPECT_EQ(readFile(dir_ / "css" / "level00" / "style.css"),
            "@charset \"UTF-8\";\r\np { font-family: \"Caf\xc3\xa9\"; } /* [x] 00 */");
  EXPECT_EQ(trvGetActiveStyle(), nullptr) << "the active style is restored";
}

TEST_F(CssSheets, MissingPathsAndNamesFail) {
  // The word "none", in either case, counts as no path at all.
  for (const char* path : {"none", "NONE"}) {
    ASSERT_EQ(trvStyleSetCssPath(style_.get(), path), 0);
    EXPECT_EQ(CSSStyleWrite(nullptr, style_.get(), dir_.string().c_str()), kErrNoSuchObject);
    EXPECT_STREQ(trvGetErrorMsg(), " CSS Style path uninitialized");
  }
  // A usable path is set first, so that the null folder is what makes the next call fail.
  ASSERT_EQ(trvStyleSetCssPath(style_.get(), "a"), 0);
  EXPECT_EQ(CSSStyleWrite(nullptr, style_.get(), nullptr), kErrNoSuchObject);
  EXPECT_STREQ(trvGetErrorMsg(), " Cannot find given filename for CSS Style");
  EXPECT_EQ(CSSStyleWrite(nullptr, nullptr, nullptr), kErrNoSuchObject);
  EXPECT_STREQ(trvGetErrorMsg(), "CSS Style uninitialized");
  // The macro in the path fails for want of a document, and this must happen before a folder or
  // file is made, as the empty scratch folder shows.
  ASSERT_EQ(trvStyleSetCssPath(style_.get(), "s[PAGENUM].css"), 0);
  EXPECT_EQ(CSSStyleWrite(nullptr, style_.get(), dir_.string().c_str()), kErrNotInScope);
  EXPECT_TRUE(std::filesystem::is_empty(dir_)) << "nothing is written after a failure";
}

}  // namespace
}  // namespace folvo::test
