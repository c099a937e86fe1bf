#pragma once
// The steps that prepare a document for writing.
#include "core/objects/object.h"

class FontTrimBackup;

// Drops fonts and XObjects that edited pages no longer use and nothing else
// reaches (fpDocPruneResources). 0, or error 4.
int fpDocTidyFonts(FPDoc* doc);

// The font step of a full save for edited pages (fpDocSubsetFonts, the
// fonts as they were noted in `backup`): 0, or error 4; never a failure
// because pages were edited.
int fpSaveSubsetFonts(FPDoc* doc, FontTrimBackup* backup = nullptr);

// Writes the new content stream of every loaded modified page (tidied first
// unless the save only writes), with the progress text "Processing page %d";
// `dropParsed` drops the display list afterwards. 0, the first page's
// error, or 31 when the user cancels.
int fpDocProcessPages(FPDoc* doc, int dropParsed);

// Intermediate saves: every loaded modified page gets /EditedPage 1, so a
// later full save still knows it was edited.
int fpDocMarkEditedPages(FPDoc* doc);

// After a full save: the modified counter of every loaded page is cleared.
void fpDocClearPageMarks(FPDoc* doc);

// Records this editing session in the change log (fpDocAddChangeInfo) when
// the document is modified. 0, or its error.
int fpSaveRecordChangeLog(FPDoc* doc);

// After page-tree edits (the page-tree-changed flag set): the page tree is
// flattened and rebuilt as one /Pages node (fpDocFlattenPageTree,
// fpDocRebuildPageTree). 0 or their error.
int fpSaveRebuildPageTree(FPDoc* doc);
