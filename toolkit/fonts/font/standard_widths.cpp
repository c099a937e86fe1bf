#include "fonts/font/standard_widths.h"

#include "core/objects/dict_find.h"
#include "core/objects/object_make.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "fonts/font/text_widths.h"

namespace {

constexpr int32_t kCodes = 256;

}  // namespace

int fpFontCompleteWidths(FPFont* font) {
  FPArray* widths = fpArrayCreate(font->dict->owner, kCodes);
  if (!widths) return trvGetError();
  // The widths go by the font's own codes, through its encoding's glyph
  // names, so that other readers place the text where this one does.
  for (int32_t code = 0; code < kCodes; ++code) {
    const int32_t width = fpTruncateToInt(fpFontCharWidth(font, code));
    if (int rc = fpArrayPutObj(widths, code, fpObjInt(width ? width : font->missingWidth))) return rc;
  }
  const FPObj value = fpObjMakeArray(widths);
  if (int rc = fpDictPutKey(font->dict, "FirstChar", fpObjInt(0))) return rc;
  if (int rc = fpDictPutKey(font->dict, "LastChar", fpObjInt(kCodes - 1))) return rc;
  return fpDictPutKey(font->dict, "Widths", &value);
}
