/*
 * Renames a font for subsetting: the old tag is cut from the given name, the length is checked,
 * and random tags are tried until the document's font list has no such name. Only then is the name
 * written, first to the font's dictionary and then to the descriptor, so a failure before that
 * point leaves both unchanged.
 */
#include "fonts/edit/subset_name.h"

#include <cstring>
#include <random>
#include <string>

#include "core/base/error_status.h"
#include "core/objects/document_record.h"
#include "core/objects/dict_find.h"
#include "core/objects/object_access.h"
#include "core/objects/object_make.h"
#include "fonts/list/font_list.h"

namespace {

constexpr int kTagLetters = 6;
constexpr std::size_t kNameMax = 255;
// Far more draws than any font list could make necessary.
constexpr int kMaxDraws = 10000;

std::string drawTag() {
  static std::minstd_rand generator(std::random_device{}());
  std::string tag;
  for (int k = 0; k < kTagLetters; ++k) tag.push_back(static_cast<char>('A' + generator() % 26));
  return tag + "+";
}

bool listed(FPDoc* doc, const std::string& name) {
  // A document without a font list has no taken names, so the first tag drawn is used.
  for (int32_t k = 0; doc->fontList && k < doc->fontListCount; ++k)
    if (doc->fontList[k].name && name == doc->fontList[k].name) return true;
  return false;
}

}  // namespace

int fpFontSetSubsetName(FPDoc* doc, FPFont* font, FPDict* descriptor, const char* name) {
  const char* plus = std::strchr(name, '+');
  // Only the first plus ends the old tag, whatever stands before it: "ABCDEF+Foo+Bar" gives
  // "Foo+Bar".
  const std::string base = plus ? plus + 1 : name;
  if (base.size() + kTagLetters + 1 > kNameMax)
    return trvSetError(kErrOutOfRange, "Font name too long for a subset tag: '%.64s...'", base.c_str());
  std::string tagged;
  int draws = 0;
  do {
    if (++draws > kMaxDraws) return trvSetError(kErrLimitCheck, "No free subset tag for '%s'", base.c_str());
    tagged = drawTag() + base;
  } while (listed(doc, tagged));
  if (int rc = fpDictPutKey(font->dict, "BaseFont", fpObjName(tagged.c_str()))) return rc;
  return descriptor ? fpDictPutKey(descriptor, "FontName", fpObjName(tagged.c_str())) : 0;
}
