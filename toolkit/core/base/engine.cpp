/*
 * Counts starts and stops so that only the outermost pair builds and tears down the process-wide
 * tables, settings and parts.
 */
#include "core/base/engine.h"

#include "core/base/engine_parts.h"
#include "core/base/engine_settings.h"
#include "core/base/heap_reuse.h"
#include "core/base/hyphenation.h"
#include "core/objects/name.h"
#include "core/parser/operator_table.h"

namespace {
int gStartCount = 0;
}  // namespace

int fpEngineStart() {
  if (gStartCount > 0) {
    ++gStartCount;
    return 0;
  }
  fpKeepFreedHeap();
  fpEngineSettingsReset();
  int rc = fpOperatorTableBuild();
  if (rc == 0) rc = fpNameTableCreate();
  if (rc == 0) rc = fpEnginePartsStart();
  // fpEnginePartsStart has already stopped the parts it started, so only tables and settings
  // remain to undo here.
  if (rc != 0) {
    fpNameTableFree();
    fpOperatorTableClear();
    fpEngineSettingsFree();
    return rc;
  }
  ++gStartCount;
  return 0;
}

void fpEngineStop() {
  // A surplus stop returns before the decrement, so the count never goes negative.
  if (gStartCount == 0 || --gStartCount > 0) return;
  hyphenationDictFree();
  fpEnginePartsStop();
  fpNameTableFree();
  fpOperatorTableClear();
  fpEngineSettingsFree();
}

int fpEngineStartCount() { return gStartCount; }
