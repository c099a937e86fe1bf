// The scheme pass: each scheme text expanded in check-only mode, so that the
// role target lists the roles it names (their references).
#include <cstring>

#include "core/base/error_status.h"
#include "export/macro/srep.h"
#include "export/roles/proforma.h"
#include "export/roles/roles_internal.h"
#include "export/roles/scheme.h"

namespace {

constexpr const char* kStoryScheme = "[Headline*][SubHead*][Byline][Text*][Photo*]";

int schemeFailed(const ProForma* proForma, int code) {
  char message[kErrorMessageSize];
  std::strcpy(message, trvGetErrorMsg());
  return trvSetError(code, "Scheme failed in '%s'; %s\n", proForma->name, message);
}

// Lists the role references of one scheme, the scheme being the record's
// current one while its text expands.
int listReferences(Ravlin* record, ProForma* proForma) {
  record->activeProForma = proForma->id;
  schemeListFree(proForma->schemes);
  proForma->schemes = nullptr;
  char16_t none[1];
  int capacity = 1;
  const int rc = srepExpand(record->srep, none, &capacity, proForma->schemeText ? proForma->schemeText : u"", nullptr);
  return rc ? schemeFailed(proForma, trvGetError() ? trvGetError() : rc) : 0;
}

// The pass runs in no document: no target is called, so none reads one.
int runSchemePass(Ravlin* record) {
  TRVDoc* const doc = record->activeDoc;
  const int32_t active = record->activeProForma;
  const int mode = srepGetSchemeMode(record->srep);
  record->activeDoc = nullptr;
  srepSetSchemeMode(record->srep, 1);
  int rc = 0;
  for (int id = 0; id < record->proFormaCount && rc == 0; ++id) rc = listReferences(record, record->proFormas[id]);
  srepSetSchemeMode(record->srep, mode);
  record->activeProForma = active;
  record->activeDoc = doc;
  return rc;
}

}  // namespace

int schemesInit() {
  Ravlin* record = rolesRecord();
  if (!record) return trvGetError();
  if (!record->srep) return trvSetError(kErrNotReady, "The macro expander is not made");
  const int id = proFormaCreate("Story");
  if (id < 0) return trvGetError();
  if (int rc = proFormaSetText(id, kStoryScheme)) return rc;
  return runSchemePass(record);
}
