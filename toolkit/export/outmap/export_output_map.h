#pragma once
// The output maps of the export formats: per-format character escapes and
// decompositions.
#include "export/outmap/output_map.h"

enum ExportMapTable {
  kExportMapEncodedText,  // plain text through a chosen encoding
  kExportMapText,         // plain text as Windows-1252 bytes
  kExportMapHtml,         // HTML through a chosen encoding (and Open eBook)
  kExportMapHtmlEntities, // HTML without an encoding: named entities
  kExportMapRtf,
  kExportMapSylk,         // the rows SYLK adds to a text map
};

// Adds the rows of `table`, in order: 0 or the first error of trvOutputMapSetC.
int addExportMapRows(OutputMap* map, ExportMapTable table);

// A new map (the caller's) with the rows of `table`, then code 10 and every
// code from 0 to 31 written as " ". Null with the error set.
OutputMap* createExportOutputMap(ExportMapTable table);
