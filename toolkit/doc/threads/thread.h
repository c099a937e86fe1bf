#pragma once
// Article threads: the catalog's /Threads array of thread dictionaries,
// each with an information dictionary /I and a ring of bead dictionaries
// (/N to the next bead, /V to the previous one, /P the page, /R the
// rectangle, /T the thread), and each page's /B array of the beads on it.
// Threads and beads are passed as dictionary objects owned by their
// document. A ring comes from the file and may never return to its first
// bead: every walk here meets each bead once and ends at one met before.
#include <cstdint>

#include "core/geometry/geometry_types.h"
#include "core/objects/object.h"
#include "doc/page/page_record.h"

// --- Threads ------------------------------------------------------------------

// The element count of /Threads; 0 without.
int32_t fpDocGetThreadCount(FPDoc* doc);

// Thread `index` (a reference resolved), owned by the document. Null
// without /Threads; error 19 "Array index out of bounds" outside it.
FPObj* fpDocGetThread(FPDoc* doc, int32_t index);

// The index of `thread` in /Threads, or -1 (error status cleared). Without
// a document, the thread's own document is searched.
int32_t fpDocFindThread(FPDoc* doc, const FPObj* thread);

// A new empty thread (a new object) appended to /Threads, which is made (a
// new array object) when missing. Null with the error.
FPObj* fpDocNewThread(FPDoc* doc);

// Deletes thread `index`: its beads leave their pages' /B and the file, its
// entry leaves /Threads and its object the file. 0 without /Threads, or the
// error of the last deletion (19 for a bad index, 35 "Thread not a
// dictionary").
int fpDocDeleteThread(FPDoc* doc, int32_t index);

// Puts an 8-bit text as a string under `key` of the thread's /I (made on
// first use). 0, error 35 "Thread not a dictionary", or the put's error.
int fpThreadSetInfo(const FPObj* thread, const char* key, const char* text);

// The same with a 16-bit text, kept as a UTF-16 text string; a text equal
// to the one held changes nothing.
int fpThreadSetInfoW(const FPObj* thread, const char* key, const char16_t* text);

// Converts at most size - 1 bytes of the string under `key` of /I into
// `buffer` (room for `size` units) as a PDF text string (both byte orders
// with a byte-order mark, else one unit per byte); the units written, or
// -1 when there is no /I or no such string.
int32_t fpThreadGetInfo(const FPObj* thread, const char* key, char16_t* buffer, int32_t size);

// --- Beads --------------------------------------------------------------------

// /F of the thread, /N of a bead; null when missing.
FPObj* fpThreadGetFirstBead(const FPObj* thread);
FPObj* fpBeadGetNext(const FPObj* bead);

// /T of the bead, else of the nearest bead before it along /V; null when
// the walk finds none.
FPObj* fpBeadGetThread(const FPObj* bead);

// The page of the bead's /P, else of the nearest bead after it along /N
// that has one, loaded with a reference for the caller (fpPageRelease).
// Null with error 34 "No Page reference in article", 26 "Page ref missing
// from document", or the page's loading error.
FPPage* fpBeadGetPage(FPDoc* doc, const FPObj* bead);

// The bead's place from its thread's first bead (0); -1 without thread,
// -1 with error 26 "Bead not part of thread" when the ring does not hold it.
int32_t fpBeadGetIndex(const FPObj* bead);

// The bead `n` steps after the first; null without beads, null with error
// 3 "Only %d beads in thread" when the ring is shorter.
FPObj* fpThreadGetBead(const FPObj* thread, int32_t n);

// The number of beads in the ring; 0 without /F.
int32_t fpThreadCountBeads(const FPObj* thread);

// A new bead of `thread` on `page` over `rect` (its own previous and next),
// appended to the page's /B. Null with the error.
FPObj* fpBeadCreate(FPPage* page, const FPObj* thread, const FPRect* rect);

// Appends a reference to the bead to the page's /B (made when missing).
int fpPageAddBead(FPPage* page, const FPObj* bead);

// Removes the first element of the page dictionary's /B that is the bead or
// refers to it: 0, or error 3 "Bead not on its page" when /B is missing or
// holds no such element.
int fpPageRemoveBead(FPDict* pageDict, const FPObj* bead);

// A new bead on `page` at the end of the thread's ring (its first bead when
// the thread has none). Null with error 35 "fpThreadAddBead: Invalid
// thread" or the error.
FPObj* fpThreadAddBead(const FPObj* thread, FPPage* page, const FPRect* rect);

// A new bead right after `after` (null: at the end). Null with error 35
// "fpThreadInsertBead: Invalid thread" or the error.
FPObj* fpThreadInsertBead(const FPObj* thread, FPPage* page, const FPObj* after, const FPRect* rect);

// Takes the bead out of its ring and its page's /B; the next bead becomes
// the thread's first when this one was. The next bead, or null: when the
// bead lacks its thread, /V or /N; with error 12 "Thread must have at least
// 1 bead" for a ring's only bead; or with the removal's error.
FPObj* fpBeadRemove(const FPObj* bead);
// fpBeadRemove, and the bead's object leaves the file.
FPObj* fpBeadDelete(const FPObj* bead);

// Puts the bead's rectangle (/R, in its page's own space). 0, error 35
// "Bead not a dictionary", or the put's error.
int fpBeadSetRect(const FPObj* bead, const FPRect* rect);
