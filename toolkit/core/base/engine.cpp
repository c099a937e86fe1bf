#include "core/base/engine.h"

#include "core/base/engine_parts.h"
#include "core/base/engine_settings.h"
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
  fpEngineSettingsReset();
  fpColourSettingsReset();
  int rc = fpOperatorTableBuild();
  if (rc == 0) rc = fpNameTableCreate();
  if (rc == 0) rc = fpPDFDocTableInit();
  if (rc == 0) rc = fpFontEngineStart();
  if (rc != 0) {
    fpPDFDocTableFree();
    fpNameTableFree();
    fpOperatorTableClear();
    fpEngineSettingsFree();
    return rc;
  }
  ++gStartCount;
  return 0;
}

void fpEngineStop() {
  if (gStartCount == 0 || --gStartCount > 0) return;
  hyphenationDictFree();
  fpFontEngineStop();
  fpPDFDocTableFree();
  fpNameTableFree();
  fpOperatorTableClear();
  fpEngineSettingsFree();
  fpColourSettingsReset();
}

int fpEngineStartCount() { return gStartCount; }
