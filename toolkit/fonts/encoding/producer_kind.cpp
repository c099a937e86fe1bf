// The Latin encoding that a document's producer suggests for fonts whose
// Encoding does not say: Mac and Solaris producers wrote MacRoman text,
// Windows producers WinAnsi.
#include <cctype>
#include <cstring>

#include "core/objects/object_table.h"
#include "core/parser/xref.h"
#include "core/objects/dict_find.h"
#include "fonts/encoding/encoding.h"
#include "fonts/encoding/font_encoding.h"

namespace {
constexpr uint32_t kProducerMaxLength = 200;
}  // namespace

int fpProducerKindOfText(const char* text, uint32_t length) {
  char lower[kProducerMaxLength + 1];
  uint32_t kept = 0;
  for (uint32_t i = 0; text && i < length && i < kProducerMaxLength; ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (std::isprint(c)) lower[kept++] = static_cast<char>(std::tolower(c));
  }
  lower[kept] = '\0';
  if (std::strstr(lower, "mac") || std::strstr(lower, "solaris")) return kEncodingMacRoman;
  if (std::strstr(lower, "windows")) return kEncodingWinAnsi;
  return kEncodingStandard;
}

int fpDocProducerKind(FPDoc* doc) {
  FPObjKey infoKey = fpXrefGetInfo(doc);
  FPObj* info = infoKey ? fpDocGetObj(doc, infoKey) : nullptr;
  FPObj* producer = info && info->type == kObjDict ? fpDictFind(info->v.dict, "Producer") : nullptr;
  if (!producer || producer->type != kObjString) return kEncodingStandard;
  return fpProducerKindOfText(reinterpret_cast<const char*>(producer->v.string->bytes), producer->v.string->length);
}
