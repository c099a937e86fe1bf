/*
 * Hands the analysis layer's functions to the core as one table, so that code there can walk
 * items, pages and documents without knowing their structures. The small functions wrap plain
 * field reads and writes; the other entries are analysis functions used directly. Nothing is
 * reachable this way until trvAnalysisJoinToolkit has registered the table.
 */
#include "analysis/services/analysis_services.h"

#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/words/word_dictionary.h"
#include "core/ravlin/ravlin_layers.h"

namespace {

int itemKind(const DItem* item) { return item->kind; }
DItem* itemNext(const DItem* item) { return item->next; }
// The `galley` member is read only for a galley item; items of other kinds have no continuation.
DItem* itemContinuation(const DItem* item) { return item->kind == kItemGalley ? item->galley.chainNext : nullptr; }
int itemWritten(const DItem* item) { return item->written; }
void itemClearWritten(DItem* item) { item->written = 0; }
void itemSelectPage(DItem* item) { item->owner->doc->currentPage = item->owner->index; }
TRVDoc* itemDoc(const DItem* item) { return item->owner->doc; }

void pageBox(const TRVPage* page, FPRect* box) { *box = page->analysisBox; }

const TRVAnalysisServices kAnalysisServices = {
    .wordDictionaryLoad = wordDictionaryLoad,
    .wordDictionaryFree = wordDictionaryFree,
    .itemKind = itemKind,
    .itemNext = itemNext,
    .itemContinuation = itemContinuation,
    .itemWritten = itemWritten,
    .itemClearWritten = itemClearWritten,
    .itemSelectPage = itemSelectPage,
    .itemDoc = itemDoc,
    .docPDF = trvDocGetFPDoc,
    .docPageCount = trvDocGetPageCount,
    .docOptions = trvDocGetFlags,
    .docGetPage = trvDocGetPage,
    .pageFree = trvPageFree,
    .pageBox = pageBox,
};

}  // namespace

// The table has static storage, so the pointer passed on stays valid while the program runs.
int trvAnalysisJoinToolkit() { return trvJoinAnalysisServices(&kAnalysisServices); }
