#pragma once
// The document's modified state and change tracking: what every edit calls.
#include <cstdint>

#include "core/objects/document_record.h"

// Marks the document modified and counts one change on its selection (the
// autosave watches that counter). A null document is ignored.
void fpDocSetModified(FPDoc* doc);

// The modified flag; 0 for no document.
int fpDocIsModified(FPDoc* doc);

// The change id of a new editing session: the entries of the catalog's
// /Folvo /Changes array plus 1; 1 without a change log (or without a catalog).
// A log of more entries than a change id counts gives the highest id, so the
// id stays a position in the log.
int fpDocNewChangeId(FPDoc* doc);

// Clears the modified counter of every loaded page and the document's
// modified flag. Returns the page count (0 for no document).
int32_t fpDocClearModified(FPDoc* doc);

// The change ids to highlight: with both negative, the previous and this
// session's (change id - 1 and change id); otherwise the two as given.
// A null document is ignored.
void fpDocSetChangeRange(FPDoc* doc, int first, int last);

// 1 when either end of the shown change range is set.
int fpDocShowsChanges(FPDoc* doc);

// The catalog's private /Folvo dictionary, made (empty) and put into the
// catalog when missing. Owned by the document; null without a document or
// catalog, or with the error of making or putting it.
FPDict* fpDocGetPrivateDict(FPDoc* doc);

// 1 when the document exists and change tracking is not suspended, else 0.
int fpDocTrackingActive(FPDoc* doc);

// Sets the tracking-suspended byte; a null document is ignored.
void fpDocSetTrackingSuspended(FPDoc* doc, int value);
