/*
 * Keeps the number of the accelerator table in force and passes each accepted change to the
 * registered hook, which may be null.
 */
#include "shell/commands/accelerators.h"

#include "shell/entry_points.h"

namespace {

int gTable = kAccelNormal;
void (*gApply)(int id) = nullptr;

}  // namespace

int setAccelerators(int id) {
  if (!getMainWindowHandle()) return 0;
  const int previous = gTable;
  gTable = id;
  if (gApply) gApply(id);
  return previous;
}

int getAccelerators() { return gTable; }

void setAcceleratorHook(void (*apply)(int id)) { gApply = apply; }
