#pragma once
// Article threads for export: the display items under a thread's beads,
// gathered in bead order so that an article reads as its beads lead, and
// the thread's pictures. The items stay the analysis' own (owned by their
// layout pages, which stay loaded while the list is used): the list holds
// them in reading order, consecutive galleys of one page chained so that
// their text runs on.
#include <cstdint>
#include <vector>

struct DItem;
struct FPObj;
struct TRVDoc;
struct TRVPage;

// The items of one thread (or of every thread of a page), in reading order;
// a galley continued by the galley after it is written with it, through
// its chain.
using ThreadItems = std::vector<DItem*>;

// The statistics pass on every page a bead of the thread lies on, then the
// statistics sorted. 0 or the error.
int analyseThreadPages(const FPObj* firstBead, TRVDoc* doc);

// The items under the beads of the thread that lie on `page`, from `*bead`
// on while the beads stay on that page, appended to `items`: the page is
// analysed with its bead zones, then each bead gives the galleys, tables
// and pictures inside it not taken yet, the higher first. `*bead` moves on
// to the first bead on another page, or null when the ring came back to
// `firstBead`. Items taken are marked written. 0 or the error.
int gatherBeadItems(TRVPage* page, const FPObj** bead, const FPObj* firstBead, ThreadItems* items);

// Every item of the thread whose first bead is given, over all its pages,
// the written marks cleared again for the output. 0 or the error.
int gatherThreadItems(const FPObj* firstBead, TRVDoc* doc, ThreadItems* items);

// The page's items of each thread with a bead on it, thread by thread,
// their galleys chained in bead order (the page's output order then follows
// its threads). Nothing when the document's "No Sorting" option is set.
// 0 or the error.
int trvPageGatherThreads(TRVPage* page);

// Makes thread `index` current and returns its picture items in reading
// order (a new array for the caller to free), their count in `*count`.
// Error 19 "Doc has only %d threads" for an index beyond the threads; null
// with count 0 and no error when it has none; error 4 "No memory for thread
// image store".
DItem** trvDocGetThreadImages(TRVDoc* doc, int32_t index, int32_t* count);
