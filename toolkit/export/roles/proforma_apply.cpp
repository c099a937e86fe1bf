// Writing the toolkit record's current items through a story scheme.
#include "core/base/error_status.h"
#include "core/ravlin/ravlin_layers.h"
#include "export/output/style_output.h"
#include "export/roles/proforma.h"
#include "export/roles/roles_internal.h"

int trvDocApplyProForma(TRVDoc* doc, int id, TRVStyle* style) {
  Ravlin* record = rolesRecord();
  if (!record) return trvGetError();
  // Checked before the item count, so a bad id is an error even when there is nothing to write.
  if (id < 0 || id >= record->proFormaCount) return trvSetError(kErrOutOfRange, "ProForma id out of range");
  if (record->dItemCount == 0) return 0;
  const TRVAnalysisServices* analysis = trvAnalysisServices();
  if (!analysis->itemDoc || !analysis->itemSelectPage)
    return trvServiceMissing("The display items of the analysis library");
  // Needed for a second run over the same items: the search for a role passes over whatever is
  // still marked written.
  if (int rc = resetDItemOutputFlags(record->dItems, record->dItemCount)) return rc;
  DItem* first = record->dItems[0];
  if (!doc) doc = analysis->itemDoc(first);
  // Set before the writing, as role macros look up their references in the active scheme.
  record->activeProForma = id;
  analysis->itemSelectPage(first);
  trvResetDItemMarks();
  const ProForma* proForma = record->proFormas[id];
  return writeStyleText(doc, style, proForma->schemeText ? proForma->schemeText : u"");
}
