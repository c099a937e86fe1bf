#pragma once
// The page-analysis driver: turns a layout page's display list into words,
// zones, dividers, lines, ParaInfo items and galleys, pass by pass in a
// fixed order switched by the document's flag word, reporting progress
// through the toolkit record's progress record. A statistics pass counts a
// page's words into the document's font statistics before its first
// analysis. Passes that this library does not hold yet leave their results
// absent (analysis/driver/pass_seams_internal.h).
#include <cstdint>

struct TRVDoc;
struct TRVPage;
struct ProgBar;

// Analyses the page (only the galley chains again when it is analysed
// already): 0 or the error code. A cancel (31) or an allocation failure (4)
// of the statistics pass is returned; other failures of that pass leave the
// page without results and give 0.
int trvPageAnalyse(TRVPage* page);

// The statistics pass over pages first to last, then the statistics sorted.
// Error 19 "Invalid page range - <first>, <last>", 31 on a cancel, or the
// failing page's error.
int trvDocAnalysePages(TRVDoc* doc, int32_t first, int32_t last, ProgBar* progress, float share);

// The statistics pass of one page: 0, 31 on a cancel, or the error.
int trvDocGatherPageStats(TRVDoc* doc, int32_t index);

// Discards every analysis result (with the words when `withWords`).
void trvPageDiscardResults(TRVPage* page, int withWords);
// Frees galleys, ParaInfo items, zones, tables; resets the line chain.
void trvPageResetResults(TRVPage* page);

// The content box: the first galley with every galley of several lines;
// the analysis box without galleys.
void pageContentBox(TRVPage* page);
