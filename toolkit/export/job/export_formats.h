#pragma once
// The export formats: one row per ExportType holding everything that
// differs between the types. The job, the styles, the application and the
// probe read the row instead of testing the type, so a new format is one
// row in export_formats.cpp and its writer (the builders of its style and
// output map). A field's default is what no type adds: a row names only
// where its type differs.
#include <cstdint>

#include "export/job/export_job.h"

struct OutputMap;
struct TRVPage;
struct TRVStyle;

// What the layout option makes of a type's output.
enum ExportLayout : uint8_t {
  kLayoutFlow,        // the text flows as without it; only the analysis is told
  kLayoutIgnored,     // nothing: the option is ignored
  kLayoutGrid,        // each page's lines placed in a character grid
  kLayoutTables,      // each page one table of galleys and pictures
  kLayoutPositioned,  // each page its own file, paragraphs placed absolutely
};

// The bookmarks list a type writes before its pages.
enum ExportBookmarks : uint8_t {
  kBookmarksNone,
  kBookmarksLines,     // one title a line
  kBookmarksSiteList,  // links into the pages; a site's page files get a bookmarks page
};

// Where the pictures of a job with text go.
enum ExportPictures : uint8_t {
  kPicturesAsFiles,   // picture files beside the text, or in its "images" folder
  kPicturesEmbedded,  // into the text file (JPEG or PNG only), never in a subfolder
};

// The page texts of the type's style against the user's page separator.
enum ExportPageTexts : uint8_t {
  kPageTextsSeparator,    // one file: the separator's text, or none without it
  kPageTextsOwn,          // the style's own, always
  kPageTextsOwnInLayout,  // the style's own in layout mode unless the user gave a separator text
};

// The converter the encoding row gives a type.
enum ExportConverter : uint8_t {
  kConverterOfRow,
  kConverterOfRowButUtf8,  // none for UTF-8: the format escapes what bytes cannot hold
  kConverterUtf8,          // UTF-8 whatever the row
  kConverterNone,          // 8-bit bytes with escapes whatever the row
};

// How a character the encoding cannot hold is written (istrSetEscape's flag,
// start and end); with `utf8ForUnicode` a Unicode row writes UTF-8 instead.
struct ExportEscape {
  int flag;
  const char* start;
  const char* end;
  bool utf8ForUnicode;
};

struct ExportFormat {
  int32_t type;           // ExportType: the row's index
  const char* name;       // "plain text", "HTML 3.2" ...
  const char* key;        // the probe's --type
  const char* extension;  // of the text files
  ExportLayout layout = kLayoutFlow;
  int32_t layoutTableSpacing = 1;   // TableSpacingFactor in layout mode (else 1)
  int32_t layoutFontSizeDiff = 19;  // FontSizeDiff in layout mode (else 19)
  bool sitePages = false;     // with text a small web site: site files, HTTP-safe names
  bool html = false;          // header and footer include files; a background colour stops "Crop white"
  bool css = false;           // "ClassMarkup": font usage gathered for a style sheet
  bool gathersLinks = false;  // the link sources are gathered at the start
  ExportBookmarks bookmarks = kBookmarksNone;
  ExportPictures pictures = kPicturesAsFiles;
  ExportPageTexts pageTexts = kPageTextsSeparator;
  ExportConverter converter = kConverterOfRow;
  ExportEscape escape = {2, "[", "]", false};
  bool symbolFonts = false;  // the style's symbol-font flag: Symbol and Zapf Dingbats mapped
  bool formatFlag = false;   // the style's driver flag
  // Bits of the layout document's flag word the type clears: always, in
  // layout mode, and when the page's line breaks are not kept.
  uint32_t flagsOff = 0;
  uint32_t layoutFlagsOff = 0;
  uint32_t joinedLinesFlagsOff = 0;
  // The writer: a new style (null with the error set) choosing its layout
  // variant from the job, and the output map for it. A null style builder
  // is a format this program does not write.
  TRVStyle* (*createStyle)(ExportJob* job) = nullptr;
  OutputMap* (*createMap)(const ExportJob* job) = nullptr;
  // Each page readied before its text is written; null: nothing to do.
  int (*preparePage)(TRVPage* page) = nullptr;
  // A text file of the job made whole, once it and its pictures are in
  // place at `path` (the single file with `page` -1, or the file of page
  // `page`): the Palm conversion, RTF's picture merge. Null: nothing to do.
  int (*finishFile)(ExportJob* job, const char* path, int32_t page) = nullptr;
  // After every file of the page pass is in place: the Open eBook package.
  // Null: nothing to do.
  int (*finishPass)(ExportJob* job) = nullptr;
};

constexpr int kExportTypeCount = kExportSylk + 1;
extern const ExportFormat kExportFormats[kExportTypeCount];

// The row of `type`; null for a number that is no type.
const ExportFormat* findExportFormat(int type);
// The row of `type`; for a number that is no type a row of the defaults,
// without a writer.
const ExportFormat& exportFormat(int type);
// Whether the type's writer is part of this program.
bool exportFormatBuilt(int type);
// The row whose probe key is `key`; null when none.
const ExportFormat* exportFormatByKey(const char* key);
