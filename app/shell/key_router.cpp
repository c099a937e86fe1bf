#include "shell/key_router.h"

#include "shell/entry_points.h"

namespace {

int gTableInForce = kAccelNormal;

}  // namespace

int setAccelerators(int tableId) {
  if (!getMainWindowHandle()) return 0;
  const int before = gTableInForce;
  gTableInForce = tableId;
  return before;
}
