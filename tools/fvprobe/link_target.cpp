// What the links of a document lead to, as the probe prints it.
#include "fvprobe/link_target.h"

#include <cctype>

#include "doc/annots/annot.h"
#include "doc/navigate/dest.h"
#include "doc/navigate/page_map.h"

namespace {

// The action's target text, bytes as the file holds them.
std::string targetText(const FPObj* annotation) {
  uint32_t length = 0;
  const uint8_t* bytes = fpAnnotGetActionTarget(annotation, &length);
  return bytes ? std::string(reinterpret_cast<const char*>(bytes), length) : std::string();
}

}  // namespace

std::string lowerCase(const char* text) {
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

std::string probeLinkTarget(FPDoc* doc, const FPObj* annotation, const std::string& kind) {
  if (kind == "uri" || kind == "gotor" || kind == "launch") return targetText(annotation);
  if (kind != "goto") return "";
  FPDestInfo dest{};
  if (fpAnnotGetDest(doc, annotation, &dest) != 0 || dest.pageNumber == kPageNotFound) return "";
  return std::to_string(dest.pageNumber + 1);
}

