/*
 * Turns the security state recorded at opening into a yes or no for page operations. An
 * unencrypted document or a valid owner password passes at once; otherwise the stored permission
 * bits decide. A null document passes both checks.
 */
#include "doc/copy/page_permissions.h"

#include "core/base/error_status.h"
#include "core/objects/document_record.h"
#include "core/security/security.h"
#include "core/security/security_settings.h"

namespace {

bool unrestricted(FPDoc* doc) { return !doc->openedSecurity.encrypted || fpDocOwnerPasswordValid(doc); }

}  // namespace

int fpDocCheckCopyPermission(FPDoc* doc) {
  if (!doc || unrestricted(doc) || (doc->openedSecurity.permissions & kPermCopy)) return 0;
  return trvSetError(kErrPermissionDenied, "Copying pages of this document is not permitted");
}

int fpDocCheckAssemblePermission(FPDoc* doc) {
  if (!doc || unrestricted(doc)) return 0;
  const FPSecurity& opened = doc->openedSecurity;
  // The assembly bit alone is enough only from revision 3 on; under revision 2 the modify bit is
  // required.
  if ((opened.permissions & kPermModify) || (opened.revision >= 3 && (opened.permissions & kPermAssemble))) return 0;
  return trvSetError(kErrPermissionDenied, "Changing the pages of this document is not permitted");
}
