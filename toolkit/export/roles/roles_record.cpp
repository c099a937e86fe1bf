/*
 * Fetches the toolkit record and sets the not-started error without one.
 */
#include "core/base/error_status.h"
#include "export/roles/roles_internal.h"

Ravlin* rolesRecord() {
  Ravlin* record = trvGetRavlin();
  if (!record) trvSetError(kErrNotReady, "The toolkit is not started");
  return record;
}
