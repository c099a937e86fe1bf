// The export formats' table.
#include "export/job/export_formats.h"

#include <cstring>

#include "analysis/layout/layout_flags.h"
#include "core/text/istr_escape.h"
#include "export/htmlstyle/html_styles.h"
#include "export/job/export_style_internal.h"
#include "export/job/sylk_cells_internal.h"
#include "export/oebstyle/oeb_package.h"
#include "export/oebstyle/oeb_style.h"
#include "export/palm/palm_doc.h"
#include "export/rtfstyle/rtf_pictures.h"
#include "export/rtfstyle/rtf_style.h"
#include "export/textstyle/text_styles.h"

namespace {

// The brackets match the default of the escape field, which the Palm and SYLK rows keep; only the
// last member differs, letting a Unicode encoding row write UTF-8 for plain text.
constexpr ExportEscape kTextEscape = {2, "[", "]", true};
// Start and end wrap the hexadecimal code into a numeric character reference, so a bullet, U+2022,
// that the encoding cannot hold becomes &#x2022; and still shows in a browser.
constexpr ExportEscape kHtmlEscape = {2, "&#x", ";", true};
// For the two Open eBook rows, whose converter is UTF-8 whatever the encoding row; the last member
// can stay false because there is no other Unicode output to turn into UTF-8.
constexpr ExportEscape kUtf8Escape = {kEscapeUtf8, "", "", false};
constexpr ExportEscape kRtfEscape = {kEscapeDecimal | kEscapeSigned16 | kEscapeHexHighBytes | 2, "\\uc1\\u", "\\'2a", false};

// What a number that is no type gets.
constexpr ExportFormat kNoFormat = {.type = -1, .name = "", .key = "", .extension = ".txt"};

}  // namespace

// Rows in ExportType order.
const ExportFormat kExportFormats[kExportTypeCount] = {
    {.type = kExportPlainText, .name = "plain text", .key = "text", .extension = ".txt",
     .layout = kLayoutGrid, .layoutTableSpacing = 2,
     .bookmarks = kBookmarksLines,
     .escape = kTextEscape,
     .flagsOff = kDocCollapseSpaces, .layoutFlagsOff = kDocDehyphenation | kDocLineBreaks,
     .createStyle = createTextStyle, .createMap = createTextOutputMap},
    {.type = kExportSimpleHtml, .name = "simple HTML", .key = "html", .extension = ".html",
     .layout = kLayoutGrid,
     .sitePages = true, .html = true, .gathersLinks = true, .bookmarks = kBookmarksSiteList,
     .pageTexts = kPageTextsOwn, .escape = kHtmlEscape,
     .layoutFlagsOff = kDocCollapseSpaces | kDocDehyphenation | kDocLineBreaks, .joinedLinesFlagsOff = kDocParaGaps,
     .createStyle = createSimpleHtmlStyle, .createMap = createHtmlOutputMap},
    {.type = kExportHtml32, .name = "HTML 3.2", .key = "html32", .extension = ".html",
     .layout = kLayoutTables,
     .sitePages = true, .html = true, .gathersLinks = true, .bookmarks = kBookmarksSiteList,
     .escape = kHtmlEscape,
     .layoutFlagsOff = kDocArticleSorting, .joinedLinesFlagsOff = kDocParaGaps,
     .createStyle = createHtml32Style, .createMap = createHtmlOutputMap},
    {.type = kExportHtml4, .name = "HTML 4", .key = "html4", .extension = ".html",
     .layout = kLayoutTables,
     .sitePages = true, .html = true, .gathersLinks = true, .bookmarks = kBookmarksSiteList,
     .escape = kHtmlEscape, .symbolFonts = true, .formatFlag = true,
     .layoutFlagsOff = kDocArticleSorting,
     .createStyle = createHtml4Style, .createMap = createHtmlOutputMap},
    {.type = kExportHtml4Css, .name = "HTML 4 CSS", .key = "html4css", .extension = ".html",
     .layout = kLayoutPositioned, .layoutFontSizeDiff = 10,
     .sitePages = true, .html = true, .css = true, .gathersLinks = true, .bookmarks = kBookmarksSiteList,
     .escape = kHtmlEscape, .symbolFonts = true, .formatFlag = true,
     .layoutFlagsOff = kDocDehyphenation,
     .createStyle = createHtml4CssStyle, .createMap = createHtmlOutputMap},
    {.type = kExportOeb, .name = "Open eBook", .key = "oeb", .extension = ".htm",
     .layout = kLayoutTables,
     .sitePages = true, .gathersLinks = true, .bookmarks = kBookmarksSiteList,
     .pageTexts = kPageTextsOwn, .converter = kConverterUtf8, .escape = kUtf8Escape,
     .flagsOff = kDocGalleyGaps, .layoutFlagsOff = kDocArticleSorting,
     .createStyle = createOebStyle, .createMap = createOebOutputMap, .finishPass = writeOebPackage},
    {.type = kExportOebCss, .name = "Open eBook CSS", .key = "oebcss", .extension = ".htm",
     .layout = kLayoutTables,
     .sitePages = true, .css = true, .gathersLinks = true, .bookmarks = kBookmarksSiteList,
     .pageTexts = kPageTextsOwn, .converter = kConverterUtf8, .escape = kUtf8Escape, .symbolFonts = true,
     .flagsOff = kDocGalleyGaps, .layoutFlagsOff = kDocArticleSorting,
     .createStyle = createOebStyle, .createMap = createOebOutputMap, .finishPass = writeOebPackage},
    {.type = kExportRtf, .name = "RTF", .key = "rtf", .extension = ".rtf",
     .gathersLinks = true, .pictures = kPicturesEmbedded,
     .pageTexts = kPageTextsOwnInLayout, .converter = kConverterOfRowButUtf8, .escape = kRtfEscape,
     .symbolFonts = true, .formatFlag = true,
     .createStyle = createRtfStyle, .createMap = createRtfOutputMap, .finishFile = finishRtfFile},
    {.type = kExportPalm, .name = "Palm document", .key = "palm", .extension = ".pdb",
     .layout = kLayoutIgnored,
     .converter = kConverterNone,
     .flagsOff = kDocGalleyGaps, .joinedLinesFlagsOff = kDocParaGaps,
     .createStyle = createTextStyle, .createMap = createPalmOutputMap, .finishFile = finishPalmFile},
    // SYLK names no encoding and spreadsheet readers take its bytes in an
    // 8-bit code page, so the UTF-8 row writes bytes with "[hex]" escapes.
    {.type = kExportSylk, .name = "SYLK", .key = "sylk", .extension = ".txt",
     .converter = kConverterOfRowButUtf8,
     .createStyle = createSylkStyle, .createMap = createSylkOutputMap, .preparePage = sylkWrapLooseGalleys},
};

// The type is used directly as the index, so this holds only while the table keeps ExportType
// order: 7 gives the RTF row, while -1 and 10 fail the range check and give null. The row is
// static and is not to be freed.
const ExportFormat* findExportFormat(int type) {
  return type >= 0 && type < kExportTypeCount ? &kExportFormats[type] : nullptr;
}

// Spares callers a null check on the row: a number such as 12 gets kNoFormat, with the extension
// .txt and no builders. The function pointers in a row may still be null, so they are tested
// before a call, as exportPages does with finishPass.
const ExportFormat& exportFormat(int type) {
  const ExportFormat* row = findExportFormat(type);
  return row ? *row : kNoFormat;
}

// The style builder alone decides; a number outside the table lands on kNoFormat, whose builder is
// null, and so gives false without a range check here.
bool exportFormatBuilt(int type) { return exportFormat(type).createStyle != nullptr; }

// Compares whole keys with case, so "html" does not stop at "html4" and "HTML" finds nothing. The
// first match wins, which is why a new row needs a key of its own, and the key must not be null
// because strcmp reads it.
const ExportFormat* exportFormatByKey(const char* key) {
  for (const ExportFormat& row : kExportFormats)
    if (std::strcmp(row.key, key) == 0) return &row;
  // Unlike exportFormat there is no fallback row here, so the caller has to handle an unknown key.
  return nullptr;
}
