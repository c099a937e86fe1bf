/*
 * Runs the emitter over galley items with a null nozzle pushed as its sink, before the stories are
 * built. The registered item list lasts only as long as the pass, and the items' output flags are
 * reset afterwards even when the pass failed.
 */
#include "analysis/items/ditem.h"
#include "core/base/error_status.h"
#include "core/base/nozzle.h"
#include "core/ravlin/ravlin.h"
#include "export/begin/begin_edit.h"
#include "export/emitter/emitter.h"
#include "export/sinks/nozzle_write.h"
#include "export/outmap/output_map.h"
#include "export/style/trv_style.h"

namespace {

struct OutputPass {
  OutputMap* map = trvOutputMapCreate();
  TRVStyle* style = trvStyleCreate();
  // Runs on runPass's early returns too; the style goes first because it was given the map.
  ~OutputPass() {
    trvStyleFree(style);
    trvOutputMapFree(map);
    trvClearDItems();
  }
};

int runPass(int32_t count, DItem** items, OutputPass* pass) {
  if (!pass->map || !pass->style) return trvGetError();
  trvStyleSetOutputMap(pass->style, pass->map);
  if (int rc = trvAddDItems(items, count)) return rc;
  Nozzle* sink = trvNullNozzleCreate(0);
  if (!sink) return trvGetError();
  if (int rc = trvNozzlePush(sink)) {
    trvNozzleClose(sink);
    return rc;
  }
  const int rc = trvOutputDItems(pass->style);
  trvNozzlePop();
  return rc;
}

}  // namespace

int trvRunGalleyOutput(int32_t count, DItem** items, int link) {
  if (count <= 0) return 0;
  if (!items) return trvSetError(kErrInvalidArgument, "trvRunGalleyOutput");
  if (link) linkDItemArray(items, count, nullptr);
  int rc = 0;
  {
    OutputPass pass;
    // Linked items are reached from the first, so three of them are passed as a count of 1.
    rc = runPass(link ? 1 : count, items, &pass);
  }
  resetDItemOutputFlags(items, count);
  return rc;
}
