#pragma once
// Links and anchors at the places an export writes: the link source that
// covers a rectangle being written, the anchor (page target) that belongs
// before it, and the document's current link that the link macros write.
#include <cstdint>

#include "core/geometry/geometry_types.h"

struct LinkSource;
struct SectionEntry;
struct TRVDoc;
struct TRVPage;
struct TRVStyle;

// The page's link source whose area covers `rect` (upright space): their
// common part wider than 0.9 of the rectangle or 0.8 of the source, and
// taller than 0.7 of the rectangle. Only sources the export may write
// (linkSourceWritable). Null when none.
LinkSource* findHyperSrcForRect(TRVPage* page, const FPRect* rect);

// The area (upright space) of the first link source of the page that the
// export writes and that crosses `rect`: their common part taller than 0.75
// of the rectangle while the source leaves part of the rectangle's width
// outside. 1 with `*area` set, or 0. The word list cuts words there, so
// that a link starting or ending inside a word covers its own part.
int findHyperSrcCrossingRect(TRVPage* page, const FPRect* rect, FPRect* area);

// Whether the export writes the source as a link: an internal link to a
// page of the exported range, a web address of http, https or mailto, or a
// file named relative to the output. Anything else (a "javascript:" or
// "file:" address, an absolute path) stays plain text.
bool linkSourceWritable(const TRVDoc* doc, const LinkSource* source);

// The style's link text of the source's kind (StyleLink): web, file or
// internal.
int linkTextKind(const LinkSource* source);

// Makes the source the document's current link (the link macros' page,
// target and text).
void setCurrentLink(TRVDoc* doc, const LinkSource* source);

// Makes page target `id` on `page` the document's current link (a
// bookmark's), and says whether that page is exported (else the bookmark
// is written without its link).
bool setCurrentTarget(TRVDoc* doc, int32_t page, int32_t id);

// Chooses the anchor for `rect`: the first whole-page target, else an
// overlapping rectangle target, else the nearest vertical target above the
// rectangle's top, not yet written; it is marked written and becomes the
// document's pending anchor. The style's link-target text for the caller
// to write around the content, or null (no anchor pending).
const SectionEntry* pageTargetForRect(TRVPage* page, TRVStyle* style, const FPRect* rect);

// Writes every unwritten anchor of the page that belongs before `rect`
// (null: those at the top of the page, the whole-page ones and those above
// the page box) as an empty anchor, and clears the pending anchor. 0 or
// the write's error.
int writeAnchorsBefore(TRVPage* page, TRVStyle* style, const FPRect* rect);

// The page's first anchor that belongs before its content (a whole-page
// target, or one above the page box), written as an empty anchor. 0 or
// the write's error.
int writePendingPageTarget(TRVPage* page, TRVStyle* style);

// Every anchor of the page not written yet, written as empty anchors: a
// link into the page always finds its anchor. 0 or the error.
int writeRemainingPageTargets(TRVPage* page, TRVStyle* style);

// When a writable link source covers `rect`: makes it the current link,
// writes its open text and returns its close text (to be written after
// the content); else null. `*rc` gets the write's result.
const char16_t* linkTextForRect(TRVPage* page, TRVStyle* style, const FPRect* rect, int* rc);
