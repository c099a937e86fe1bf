#include "export/services/export_services.h"

#include "core/ravlin/ravlin_layers.h"
#include "export/outmap/output_map.h"

namespace {

const TRVExportServices kExportServices = {
    .outputMapCreate = trvOutputMapCreate,
    .outputMapFree = trvOutputMapFree,
    .outputMapSet = trvOutputMapSet,
    .outputMapLookup = trvOutputMapLookup,
    .outputMapText = trvOutputMapText,
    .outputMapMerge = trvOutputMapMerge,
};

}  // namespace

int trvExportJoinToolkit() { return trvJoinExportServices(&kExportServices); }
