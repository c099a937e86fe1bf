// The ProForma table of the toolkit record.
#include "export/roles/proforma.h"

#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/text/istr_convert.h"
#include "export/roles/roles_internal.h"
#include "export/roles/scheme.h"

namespace {

// Ids are table indexes from 0 to the count less one. A toolkit without a record gives the same
// out-of-range error as a bad id.
ProForma* proFormaAt(int id, const char* message) {
  const Ravlin* record = trvGetRavlin();
  if (record && id >= 0 && id < record->proFormaCount) return record->proFormas[id];
  trvSetError(kErrOutOfRange, "%s", message);
  return nullptr;
}

constexpr const char* kOutOfRange = "ProForma id out of range";

}  // namespace

int proFormaCreate(const char* name) {
  Ravlin* record = rolesRecord();
  if (!record) return -1;
  // Looked up before the limit is checked, so a name that exists still gives its id when the table
  // is full. The comparison minds case.
  for (int id = 0; id < record->proFormaCount; ++id)
    if (std::strcmp(record->proFormas[id]->name, name) == 0) return id;
  if (record->proFormaCount >= kProFormaMax) {
    trvSetError(kErrLimitCheck, "Too many proFormas");
    return -1;
  }
  auto* proForma = static_cast<ProForma*>(trvMalloc(sizeof(ProForma), "ProForma"));
  if (proForma) {
    std::memset(proForma, 0, sizeof *proForma);
    proForma->name = trvStrdup(name);
  }
  // Covers both failed allocations, since free accepts null.
  if (!proForma || !proForma->name) {
    std::free(proForma);
    trvSetError(kErrOutOfMemory, "No memory for new proForma");
    return -1;
  }
  // The id is the old count and so the index of the slot filled next. The table changes only once
  // the record is whole.
  proForma->id = record->proFormaCount;
  record->proFormas[record->proFormaCount++] = proForma;
  return proForma->id;
}

const char* proFormaGetName(int id) {
  const ProForma* proForma = proFormaAt(id, kOutOfRange);
  return proForma ? proForma->name : nullptr;
}

int proFormaGetText(int id, const char16_t** text) {
  const ProForma* proForma = proFormaAt(id, kOutOfRange);
  if (!proForma) return kErrOutOfRange;
  *text = proForma->schemeText ? proForma->schemeText : u"";
  return 0;
}

int proFormaSetText(int id, const char* text) {
  ProForma* proForma = proFormaAt(id, kOutOfRange);
  if (!proForma) return kErrOutOfRange;
  // Copied before the old text is freed, so a failed copy leaves the scheme as it was.
  char16_t* copy = istrdupc(text ? text : "");
  if (!copy) return kErrOutOfMemory;
  std::free(proForma->schemeText);
  proForma->schemeText = copy;
  return 0;
}

int proFormaAddScheme(int id, Scheme* scheme) {
  ProForma* proForma = proFormaAt(id, "Invalid ProForma id");
  if (!proForma) return kErrOutOfRange;
  // Added at the head: references added as A, B, C are listed C, B, A.
  scheme->next = proForma->schemes;
  proForma->schemes = scheme;
  return 0;
}

Scheme* proFormaGetScheme(int id) {
  const ProForma* proForma = proFormaAt(id, "Invalid proforma id");
  return proForma ? proForma->schemes : nullptr;
}

int proFormaHasRole(int id, int entity) {
  Scheme* schemes = proFormaGetScheme(id);
  // A bad id thus answers 0 without an error, but an error that was set before the call is lost
  // too.
  trvClearError();
  return schemes && schemeFind(schemes, entity) ? 1 : 0;
}

// The slot in the record's table is not touched, so the caller must not use it afterwards.
void proFormaFree(ProForma* proForma) {
  if (!proForma) return;
  schemeListFree(proForma->schemes);
  std::free(proForma->schemeText);
  std::free(proForma->name);
  std::free(proForma);
}

const char* proFormaName(const ProForma* proForma) { return proForma->name; }
