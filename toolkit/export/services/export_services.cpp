/*
 * Gathers the export library's functions into one constant table of pointers and hands its address
 * to the core layer, which can then call them without including the export headers. Nothing here
 * does export work itself: control comes back through the table when a service is called.
 */
#include "export/services/export_services.h"

#include "core/ravlin/ravlin_layers.h"
#include "export/bookmarks/synthetic_export.h"
#include "export/emitter/emitter.h"
#include "export/links/link_rects.h"
#include "export/links/link_sources.h"
#include "export/links/page_targets.h"
#include "export/lookup/lookup_list.h"
#include "export/macro/srep.h"
#include "export/macros/macro_registrars.h"
#include "export/outmap/output_map.h"
#include "export/roles/entity.h"
#include "export/roles/proforma.h"
#include "export/roles/scheme.h"
#include "export/threads/thread_items.h"

namespace {

// Designated initializers must follow the order in which the struct declares its fields, so a new
// service goes at its field's place and not at the end. A field left out still compiles and is a
// null pointer unless the struct gives it a default.
const TRVExportServices kExportServices = {
    .outputMapCreate = trvOutputMapCreate,
    .outputMapFree = trvOutputMapFree,
    .outputMapSet = trvOutputMapSet,
    .outputMapLookup = trvOutputMapLookup,
    .outputMapText = trvOutputMapText,
    .outputMapMerge = trvOutputMapMerge,
    .srepCreate = srepCreate,
    .registerMacros = registerExportMacros,
    .srepFree = srepFree,
    .srepGetSchemeMode = srepGetSchemeMode,
    .srepSetSchemeMode = srepSetSchemeMode,
    .srepExpand = srepExpand,
    .entitiesCreateDefaults = entitiesCreateDefaults,
    .schemesInit = schemesInit,
    .entityName = entityName,
    .proFormaName = proFormaName,
    .entityFree = entityFree,
    .proFormaFree = proFormaFree,
    .entitySetTexts = entitySetTexts,
    .entityClearFontRules = entityClearFontRules,
    .proFormaGetScheme = proFormaGetScheme,
    .schemeResetCounts = schemeResetCounts,
    .lookupListLoad = lookupListLoad,
    .lookupListFree = lookupListFree,
    .outputDItem = outputDItem,
    .docFreeLinks = trvDocFreeLinks,
    .docFreePageTargets = trvDocFreePageTargets,
    .entityIsHeading = entityIsHeading,
    .entityIsByline = entityIsByline,
    .entityIsMergeable = entityIsMergeable,
    .entityGetCaptionFlag = entityGetCaptionFlag,
    .proFormaHasRole = proFormaHasRole,
    .buildSyntheticBookmarks = buildSyntheticBookmarks,
    .findHyperSrcCrossingRect = findHyperSrcCrossingRect,
    .pageGatherThreads = trvPageGatherThreads,
    .entitiesFromStructure = entitiesFromStructure,
};

}  // namespace

// Passes the table's address, not a copy; static storage keeps it valid for as long as the
// receiver holds it.
int trvExportJoinToolkit() { return trvJoinExportServices(&kExportServices); }
