#pragma once
// The option bits of a layout document's flag word: which passes of the
// analysis and which parts of the export run, and how words are read.
#include <cstdint>

constexpr uint32_t kDocDehyphenation = 0x1;
constexpr uint32_t kDocParaGaps = 0x4;
constexpr uint32_t kDocCaptions = 0x10;
constexpr uint32_t kDocArticleSorting = 0x20;
constexpr uint32_t kDocXYSorting = 0x40;
constexpr uint32_t kDocIllustrations = 0x80;
constexpr uint32_t kDocRenderText = 0x100;
constexpr uint32_t kDocSplitLines = 0x200;
constexpr uint32_t kDocRemoveOverprint = 0x400;
constexpr uint32_t kDocSpanGalleys = 0x800;
constexpr uint32_t kDocGalleyGaps = 0x1000;
constexpr uint32_t kDocLayout = 0x2000;
constexpr uint32_t kDocClassMarkup = 0x4000;
constexpr uint32_t kDocLineBreaks = 0x8000;
constexpr uint32_t kDocSyntheticBookmarks = 0x20000;
constexpr uint32_t kDocRawMapWords = 0x40000;
constexpr uint32_t kDocTabTable = 0x80000;
constexpr uint32_t kDocSpeechmarks = 0x100000;
constexpr uint32_t kDocCropWhite = 0x200000;
constexpr uint32_t kDocCollapseSpaces = 0x400000;
constexpr uint32_t kDocStructureRoles = 0x800000;
constexpr uint32_t kDocUnicode = 0x1000000;
constexpr uint32_t kDocShatter = 0x2000000;
constexpr uint32_t kDocFullPageRenderZone = 0x4000000;
constexpr uint32_t kDocHebrew = 0x8000000;
constexpr uint32_t kDocColumnSorting = 0x10000000;
constexpr uint32_t kDocNoSorting = 0x20000000;
constexpr uint32_t kDocAutoCropRender = 0x40000000;
constexpr uint32_t kDocRemoveRenderedText = 0x80000000;
// "Ignore Text": rendered text taken out, no text read.
constexpr uint32_t kDocIgnoreText = kDocRemoveRenderedText | kDocRenderText;

// De-hyphenation, Remove Overprint, Crop white, Collapse Spaces and Unicode.
constexpr uint32_t kDocDefaultFlags = 0x1600401;

// Bits of the zone options byte.
constexpr uint8_t kZoneOptionBoxes = 0x1;     // drawn rectangles become zones; ParaInfo items get zones
constexpr uint8_t kZoneOptionVertical = 0x2;  // record vertical dividers
constexpr uint8_t kZoneOptionHorizontal = 0x4;
