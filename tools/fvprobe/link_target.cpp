// What the links of a document lead to, as the probe prints it.
#include "fvprobe/link_target.h"

#include <cctype>

#include "core/objects/dict_find.h"
#include "doc/navigate/dest.h"
#include "doc/navigate/page_map.h"

namespace {

std::string stringText(const FPObj* value) {
  if (!value || value->type != kObjString) return "";
  return std::string(reinterpret_cast<const char*>(value->v.string->bytes), value->v.string->length);
}

// A file named by a string, or by a dictionary's /UF or /F.
std::string fileText(const FPObj* spec) {
  if (spec && spec->type == kObjDict) {
    const FPObj* name = fpDictFind(spec->v.dict, "UF");
    return stringText(name ? name : fpDictFind(spec->v.dict, "F"));
  }
  return stringText(spec);
}

}  // namespace

std::string lowerCase(const char* text) {
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

std::string probeLinkTarget(FPDoc* doc, const FPObj* annotation, const std::string& kind) {
  FPDict* action = fpDictFindDict(annotation->v.dict, "A");
  if (kind == "uri") return stringText(fpDictFind(action, "URI"));
  if (kind == "gotor" || kind == "launch") return fileText(fpDictFind(action, "F"));
  if (kind != "goto") return "";
  FPDestInfo dest{};
  if (fpAnnotGetDest(doc, annotation, &dest) != 0 || dest.pageNumber == kPageNotFound) return "";
  return std::to_string(dest.pageNumber + 1);
}

