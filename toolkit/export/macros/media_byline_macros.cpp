// MEDIACHANGE and MEDIARESET: whether the page's boxes changed since the
// page before; BYLINE: the byline of the story being written.
#include <cmath>
#include <string>

#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/layout_line.h"
#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "core/text/istr.h"
#include "export/lookup/lookup_list.h"
#include "export/macro/srep_write.h"
#include "export/macros/macro_registrars.h"
#include "export/macros/macro_scope.h"
#include "export/macros/macro_text.h"
#include "export/macros/named_macro.h"
#include "export/roles/entity.h"

namespace {

// Its absolute value is 10000, so changed() would not report an ordinary page against it; the
// reset flag is what makes a first page count as moved.
constexpr float kUnrecorded = -10000;
constexpr float kBoxTolerance = 5;

// The boxes of the last page that counted as moved, in the order pageBoxes writes them.
struct MediaRecord {
  bool reset = true;
  float boxes[8] = {kUnrecorded, kUnrecorded, kUnrecorded, kUnrecorded,
                    kUnrecorded, kUnrecorded, kUnrecorded, kUnrecorded};
};

// One record for all expansions: it carries over from page to page until MEDIARESET sets the flag
// again.
MediaRecord gMedia;

// Fills out[0..3] from the analysis box and out[4..7] from the page box, each as top, left,
// bottom, right. changed() compares by position, so the record must keep this order.
void pageBoxes(const TRVPage* page, float* out) {
  const FPRect* boxes[2] = {&page->analysisBox, &page->pageBox};
  for (int i = 0; i < 2; ++i) {
    out[4 * i] = boxes[i]->top;
    out[4 * i + 1] = boxes[i]->left;
    out[4 * i + 2] = boxes[i]->bottom;
    out[4 * i + 3] = boxes[i]->right;
  }
}

// A coordinate grew by more than the tolerance, in absolute value.
bool changed(const float* now, const float* recorded) {
  // Against a recorded 100, 106 is a change (6 > 5) and 105 is not; -106 against -100 counts as
  // well.
  for (int i = 0; i < 8; ++i)
    if (std::fabs(now[i]) - std::fabs(recorded[i]) > kBoxTolerance) return true;
  return false;
}

int expandMedia(const NamedMacro* macro, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  // Index 1 is MEDIARESET in the registered name list. It ignores its arguments, writes nothing
  // and needs no page.
  if (macro->which == 1) {
    gMedia.reset = true;
    return 0;
  }
  if (argc > 2) return trvSetError(kErrTooManyArguments, "Too many arguments for MEDIACHANGE macro");
  // Without arguments the macro is accepted only while a reset is pending, and it leaves the reset
  // pending.
  if (argc == 0) return gMedia.reset ? 0 : trvSetError(kErrMissingArguments, "MEDIACHANGE");
  // Room is asked for both texts together although at most one is written. The test comes before
  // the record is touched, so a failure here leaves the record as it was.
  std::size_t room = istrlen(argv[0]) + (argc > 1 ? istrlen(argv[1]) : 0);
  if (static_cast<std::ptrdiff_t>(room) > end - *cur) return macroRoomRanOut();
  const TRVPage* page = macroCurrentPage();
  if (!page) return trvSetError(kErrNotInScope, "Out of scope for MEDIACHANGE macro");
  float now[8];
  pageBoxes(page, now);
  // Read before the flag is cleared below, since the choice of text at the end still depends on
  // it.
  const bool first = gMedia.reset;
  const bool moved = first || changed(now, gMedia.boxes);
  gMedia.reset = false;
  // An unmoved page is not recorded, so small shifts add up against the last recorded page: from
  // 100, a page at 104 is no change, but a following one at 108 is (8 > 5).
  if (!moved) return macroPut(cur, end, argc > 1 ? argv[1] : u"");
  for (int i = 0; i < 8; ++i) gMedia.boxes[i] = now[i];
  // The first page after a reset only fills the record and writes nothing; later changes write the
  // first argument.
  return first ? 0 : macroPut(cur, end, argv[0]);
}

// The replacement the byline list gives the first line of the items of a
// role that it finds an entry in; empty when none.
std::u16string bylineOf(const LookupList* list, const char* role) {
  // Items are searched in record order, then their paragraphs and lines in order, and the first
  // line with an entry decides. Only galley items take part, as the loops read item->galley.
  const Ravlin* record = trvGetRavlin();
  const int entity = entityFindByName(role);
  for (int32_t i = 0; record && i < record->dItemCount; ++i) {
    const DItem* item = record->dItems[i];
    if (!item || item->role != entity || item->kind != kItemGalley) continue;
    for (int p = 0; p < item->galley.paraCount; ++p)
      for (const LayoutLine* line = item->galley.paras[p]; line; line = line->next)
        if (const char16_t* found = lookupListFind(line->text, list, 1, nullptr, nullptr)) return found;
  }
  return u"";
}

int expandByline(const NamedMacro*, char16_t** cur, char16_t* end, int, char16_t**) {
  if (int rc = macroNeedsDocument("BYLINE")) return rc;
  const LookupList* list = trvFindLookup("Byline");
  if (!list) return trvSetError(kErrNoSuchObject, "BYLINE macro requires look up table");
  // The roles are tried in this order. An empty replacement counts as none, so the search then
  // goes on to the next role.
  std::u16string byline = bylineOf(list, "Byline");
  if (byline.empty()) byline = bylineOf(list, "Headline");
  if (byline.empty()) byline = bylineOf(list, "SubHead");
  // This counts the byline before escaping; the escaped text may be longer, and
  // macroPutDocumentText reports that case itself.
  if (static_cast<std::ptrdiff_t>(byline.size()) > end - *cur) return trvSetError(kErrBufferTooSmall, "BYLINE macro");
  return macroPutDocumentText(cur, end, byline.c_str());
}

}  // namespace

// The order of the names sets `which`: 0 for MEDIACHANGE, 1 for MEDIARESET, as expandMedia tests
// it.
void registerMediaMacro(Srep* srep) { addNamedTarget(srep, "MEDIACHANGE|MEDIARESET", expandMedia); }
void registerBylineMacro(Srep* srep) { addNamedTarget(srep, "BYLINE", expandByline); }
