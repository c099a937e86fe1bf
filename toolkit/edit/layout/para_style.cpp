/*
 * Gives a paragraph a style by putting the style's dictionary on its end mark, then sets the
 * leading that the story's last two lines show. When no end mark follows from the line on, the
 * story's last line gets one first.
 */
#include "edit/layout/para_style.h"

#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/objects/object_make.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/lines.h"
#include "edit/layout/paragraphs.h"

namespace {

// The story's paragraph end for `line`: its own paragraph's, else one
// added at the story's last line.
VisObj* paraEndOrNew(TLine* line) {
  VisObj* end = nullptr;
  fpTLGetParaDict(line, &end);
  if (end) return end;
  TLine* last = fpTLLastLine(line);
  if (!last || last->count == 0) {
    trvSetError(kErrOutOfRange, "No paragraph");
    return nullptr;
  }
  if (fpTLSetLineEnd(last, kTLParaEnd) != 0) return nullptr;
  fpTLGetParaDict(last, &end);
  return end;
}

int setDetectedLeading(TLine* line) {
  // Empty filler lines after the text show no leading.
  TLine* last = fpTLLastLine(line);
  TLine* before = last->prev;
  if (!before || before->galley != last->galley) return 0;
  const char* mode = nullptr;
  const float leading = fpTLDetectLeading(before, last, &mode);
  // Detection gives 0 and no mode when the line before ends its paragraph; the style's own leading
  // then stands.
  if (leading <= 0 || !mode) return 0;
  FPName* name = fpNameIntern(mode);
  if (!name) return trvGetError();
  const FPObj modeObj = fpObjMakeName(name);
  if (int rc = fpTLSetParaProperty(line, "LeadingMode", &modeObj)) return rc;
  return fpTLSetParaReal(line, "Leading", leading);
}

}  // namespace

int fpTLSetParaStyle(TLine* line, FPDict* style) {
  if (!line || !style) return trvSetError(kErrInvalidArgument, "fpTLSetParaStyle");
  VisObj* end = paraEndOrNew(line);
  if (!end) return trvGetError();
  // The dictionary goes on first, since setting the leading fails on a mark without one.
  end->tag = fpObjMakeDict(style);
  return setDetectedLeading(line);
}
