/*
 * Reads and writes a dictionary's text entries as 16-bit text. A write first decodes the stored
 * entry through the reader and compares the two texts, so a title held in PDFDocEncoding that says
 * the same as the new one is not turned into UTF-16.
 */
#include "doc/model/text_entry.h"

#include <cstdlib>

#include "core/base/error_status.h"
#include "core/objects/object_make.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/objects/name.h"
#include "core/text/istr.h"
#include "core/text/pdf_text.h"
#include "core/objects/dict_find.h"
#include "fonts/encoding/pdfdoc.h"

char16_t* fpDictGetText(FPDict* dict, const char* key) {
  const FPObj* value = fpDictFind(dict, key);
  if (!value || value->type != kObjString) return nullptr;
  return fpICharFromPDFDoc(reinterpret_cast<const char*>(value->v.string->bytes), value->v.string->length);
}

int fpDictPutText(FPDict* dict, const char* key, const char16_t* text, int* changed) {
  if (changed) *changed = 0;
  if (!dict || !text) return trvSetError(kErrInvalidArgument, "No dictionary or text for /%s", key);
  char16_t* current = fpDictGetText(dict, key);
  // Without a string under the key the current text is null, which counts as different, so the
  // entry is written.
  const bool same = current && istrcmp(current, text) == 0;
  std::free(current);
  if (same) return 0;
  FPSTRING* string = istrToPDFText(dict->owner->mainChain, text);
  if (!string) return trvGetError();
  const FPObj value = fpObjMakeString(string);
  if (int rc = fpDictPutKey(dict, key, &value)) return rc;
  if (changed) *changed = 1;
  return 0;
}
