// Date entries: the current time as a PDF date string.
#include <cstring>

#include "core/objects/dict_find.h"
#include "core/objects/object_make.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/text/pdf_date.h"
#include "core/text/pdf_string.h"

namespace {

// The string goes into the owner's current chain, so it lives as long as that chain does. The
// dictionary must not be null, since its owner is read first.
int putDateNow(FPDict* dict, const char* key) {
  const char* date = pdfDateNow();
  FPSTRING* string = fpStringCreate(dict->owner->currentChain, date, static_cast<uint32_t>(std::strlen(date)));
  // A failed allocation returns the status already set and leaves the entry as it was.
  if (!string) return trvGetError();
  const FPObj value = fpObjMakeString(string);
  return fpDictPutKey(dict, key, &value);
}

}  // namespace

int fpDictSetModDate(FPDict* dict) { return putDateNow(dict, "ModDate"); }

int fpDictSetCreationDate(FPDict* dict) { return putDateNow(dict, "CreationDate"); }
