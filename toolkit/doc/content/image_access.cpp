// What the renderer, analysis and export ask of an image node: its
// geometry, its stream and the file name of an OPI image.
#include <cstring>

#include "core/base/alloc.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "doc/content/image.h"

namespace {

// The file named by an OPI /F entry: the entry itself when it is a string,
// or the /F string of a dictionary; null for anything else.
const FPSTRING* fileSpecName(const FPObj* spec) {
  if (!spec) return nullptr;
  if (spec->type == kObjString) return spec->v.string;
  if (spec->type != kObjDict) return nullptr;
  FPObj* name = fpDictFind(spec->v.dict, "F", kObjString);
  return name ? name->v.string : nullptr;
}

}  // namespace

FPImageInfo* fpImageGetInfo(VisObj* node) { return &fpVisImage(node)->info; }

FPObj* fpImageGetStreamObj(VisObj* node) { return &fpVisImage(node)->image; }

FPObj* fpImageGetOPI(VisObj* node) { return fpVisImage(node)->opi; }

char* fpImageGetOPIName(VisObj* node) {
  FPObj* opi = fpImageGetOPI(node);
  if (!opi || opi->type != kObjDict) return nullptr;
  const FPSTRING* name = fileSpecName(fpDictFind(opi->v.dict, "F"));
  if (!name) {
    FPObj* id = fpDictFind(opi->v.dict, "ID", kObjString);
    if (id) name = id->v.string;
  }
  return name ? fpOPINameFromString(name) : nullptr;
}

char* fpOPINameFromString(const FPSTRING* name) {
  const char* bytes = reinterpret_cast<const char*>(name->bytes);
  std::size_t start = 0;
  for (std::size_t i = 0; i < name->length; ++i) {
    if (bytes[i] == '/' || bytes[i] == ':' || bytes[i] == '\\') start = i + 1;
  }
  std::size_t length = name->length - start;
  static const char kLayout[] = ".lay";
  const std::size_t suffix = sizeof kLayout - 1;
  if (length >= suffix && std::memcmp(bytes + start + length - suffix, kLayout, suffix) == 0) length -= suffix;
  auto* text = static_cast<char*>(trvMalloc(length + 1, "opi image name"));
  if (!text) return nullptr;
  std::memcpy(text, bytes + start, length);
  text[length] = '\0';
  return text;
}
