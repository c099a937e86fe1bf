#pragma once
// Export styles: everything the export emitter needs to know of one output
// format. The opening and closing texts of each structural section (page,
// galley, paragraph, table, ...), the markup around run attributes, the
// texts of font-size bands and of bookmarks and links, the line-break text,
// the output map, the picture style and the CSS definitions. Every text is a
// template of the macro language, expanded each time it is written.
#include <cstdint>
#include <string>

struct OutputMap;
struct TRVPicStyle;
struct LinkSource;
struct TRVDoc;

// One text set: written around a section, a markup, a band or a link.
struct SectionEntry {
  char16_t* open;   // owned; null: empty
  char16_t* item;   // owned; normally null (one per option of a choice field)
  char16_t* close;  // owned; null: empty
  int32_t always;   // written even while section output is off
  int32_t priority; // markup nesting (lower opens first, closes last); 0 for sections
};

enum StyleSection {
  kSectionDocument = 0,
  kSectionPage = 1,
  kSectionStory = 2,
  kSectionHeadline = 3,
  kSectionCaption = 4,
  kSectionGalley = 5,
  kSectionPara = 6,
  kSectionTable = 7,
  kSectionRow = 8,
  kSectionCell = 9,
  kSectionPic = 10,
  kSectionStoryText = 11,
  kSectionByline = 12,
  kSectionWidget = 13,
  kSectionWidgetText = 14,
  kSectionWidgetButton = 15,
  kSectionWidgetCheckBox = 16,
  kSectionWidgetRadio = 17,
  kSectionWidgetCombo = 18,
  kSectionWidgetList = 19,
};
constexpr int kStyleSectionCount = 20;

enum StyleMarkup {
  kMarkupBold = 0,
  kMarkupItalic = 1,
  kMarkupMonospace = 2,
  kMarkupSerif = 3,
  kMarkupSansSerif = 4,
  kMarkupSuperscript = 5,
  kMarkupSubscript = 6,
  kMarkupColour = 7,
  kMarkupFontStyle = 8,
};
constexpr int kStyleMarkupCount = 9;

enum StyleLink {
  kLinkBookmarkLevel = 0,
  kLinkBookmarkEntry = 1,
  kLinkInternal = 2,
  kLinkTarget = 3,
  kLinkWeb = 4,
  kLinkFile = 5,
};
constexpr int kStyleLinkCount = 6;

constexpr int kStyleMaxFontBands = 19;

struct FontBands {
  int32_t count;   // 1 to 19
  int32_t normal;  // 1 to count
  SectionEntry bands[kStyleMaxFontBands + 1];  // 1 to count; priority: the band's
};

enum CssKey { kCssFontDef, kCssColorDef, kCssPictureDef, kCssGalleyDef, kCssParaDef, kCssGenSetDef };
constexpr int kCssKeyCount = 6;

struct CSSStyle {
  char* path;            // owned; null or "NONE": no style sheet
  char16_t* sheet;       // owned style-sheet template
  char16_t* rows[kCssKeyCount];  // owned row templates of INFOTABLE, by CssKey
};

// The run state that the run markup keeps while a format is written.
struct StyleRunState {
  int32_t attributes;   // run attribute bits
  int32_t fontBand;     // 0 none
  int32_t colour;       // 0xRRGGBB, 0 none
  int32_t fontIndex;    // -1 none
  int32_t entityIndex;  // 255 none
  int32_t entityWord;   // companion of the entity index
  int32_t fontStyleIndex;  // -1 none
  LinkSource* linkSource;  // null none
};

struct TRVStyle {
  int32_t sectionMask;    // sections whose closing closes every open markup
  int32_t markupOn;       // markups are written (the MARKUP macro)
  int32_t sectionOutput;  // section texts reach the output (the SECTION macro)
  uint8_t lineSize;       // a line's first run size stands for the line
  uint8_t symbolFonts;    // the driver maps the Symbol and Zapf Dingbats fonts
  StyleRunState run;
  SectionEntry* sections;  // owned, kStyleSectionCount
  SectionEntry* markups;   // owned, kStyleMarkupCount
  char16_t* lineBreak;     // owned
  int32_t gapMode;         // above 1: one line break more per paragraph gap
  int32_t driverFlag;
  FontBands* bands;        // owned
  OutputMap* outputMap;    // the driver's
  TRVPicStyle* picStyle;   // not owned
  CSSStyle* css;           // owned
  SectionEntry links[kStyleLinkCount];
  // The table writer passes over cells covered by a span and filler cells.
  uint8_t skipCoveredCells;
  uint8_t skipFillerCells;
};

// The bits of the section mask of each section (0: none).
int32_t trvStyleSectionBit(int section);

// A new style (the caller's, trvStyleFree) with its defaults: empty section
// texts but the paragraph's closing "\n", " " around markups and links, one
// band (normal 1), line break "\n", mask -1, markup and section output on.
// Null with error 4 "Style Object".
TRVStyle* trvStyleCreate();

// Frees the style and what it owns; null is ignored. A freed style that
// was the active one is active no longer.
void trvStyleFree(TRVStyle* style);

// Sets a section's texts (8-bit, null empty; priority 0). Sections 3, 4, 11
// and 12 also give their role ("Headline", "Caption", "Text", "Byline",
// made when missing) the same texts, and mark it mergeable. 0, 19 for a
// section out of range, 4, or the role's error.
int trvStyleSetSection(TRVStyle* style, int section, const char* open, const char* close);
int trvStyleSetSectionAlways(TRVStyle* style, int section, int flag);  // 0 or 19
// The open text (`open` set) or close text; u"" when empty or out of range.
const char16_t* trvStyleGetSectionText(const TRVStyle* style, int section, int open);

int trvStyleSetMarkup(TRVStyle* style, int slot, const char* open, const char* close, int priority);

// Replaces the band table with `count` empty bands: 0; 19 "Too many font
// bands - max 19\n" for 20 or more, 19 "Invalid normal band - %d" for a
// normal band outside 1 to count, 4 (the table then unchanged).
int trvStyleSetFontBands(TRVStyle* style, int count, int normal);
// Band 1 to the count: 0, else 19 "Illegal band - max %d\n" (the count).
int trvStyleSetFontBand(TRVStyle* style, int band, const char* open, const char* close, int priority);
int trvStyleGetFontBandCount(const TRVStyle* style);

// Kinds 0 to 5 (StyleLink); another: 19 "Unknown HyperLink paramater".
int trvStyleSetLinkText(TRVStyle* style, int kind, const char* open, const char* close, int priority);
// New copies (the caller's) of the two texts; 19, or 4.
int trvStyleGetLinkText(const TRVStyle* style, int kind, char16_t** open, char16_t** close);

int trvStyleSetLineBreak(TRVStyle* style, const char* text);  // 0 or 4
void trvStyleSetLineSizeFlag(TRVStyle* style, uint8_t flag);
void trvStyleSetSymbolFlag(TRVStyle* style, uint8_t flag);
uint8_t trvStyleGetSymbolFlag(const TRVStyle* style);
void trvStyleSetGapMode(TRVStyle* style, int mode);
void trvStyleSetDriverFlag(TRVStyle* style, int flag);
void trvStyleSetOutputMap(TRVStyle* style, OutputMap* map);
void trvStyleSetSectionOutput(TRVStyle* style, int on);
// Resets the run state, then switches markup.
void trvStyleSetMarkupOn(TRVStyle* style, int on);
// The run state back to none.
void trvStyleResetRunState(TRVStyle* style);
void trvStyleSetPicStyle(TRVStyle* style, TRVPicStyle* picStyle);
// Whether tables are written without their covered and filler cells.
void trvStyleSetCellSpanOptions(TRVStyle* style, int skipCovered, int skipFillers);

// Key "FontDef", "ColorDef", "GalleyDef", "PictureDef", "ParaDef" or
// "GenSetDef" (case ignored): 0, 24 "Unknown CSS Style key", or 4.
int trvStyleSetCssKey(TRVStyle* style, const char* key, const char* text);
int trvStyleSetCssPath(TRVStyle* style, const char* path);         // 0 or 4
int trvStyleSetCssTemplate(TRVStyle* style, const char* text);     // 0 or 4

// Writes the style sheet: its template and its path (both templates)
// expanded with `style` and `doc` in scope, the file (in `folder` when
// given) made in UTF-8, whole or not at all; missing folders are made. 0;
// 3 "CSS Style uninitialized", 3 " CSS Style path uninitialized" (no path,
// or "NONE"), 3 " Cannot find given filename for CSS Style", the
// expansion's error, or the file's (16, 22).
// With `stage`, the file is written where it answers for the sheet's path
// (0, or its error).
using CSSStagePath = int (*)(void* data, const std::string& path, std::string* writeTo);
int CSSStyleWrite(TRVDoc* doc, TRVStyle* style, const char* folder, CSSStagePath stage = nullptr, void* data = nullptr);
