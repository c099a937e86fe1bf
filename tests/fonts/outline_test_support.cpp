/*
 * Turns glyph outlines into values a test can compare, and font file bytes into objects it can
 * inspect. An outline's coordinates are steps from the point before, so absoluteOps keeps a
 * running position over the whole path. openFace leaves the bytes with the caller, who must keep
 * them until the face is gone.
 */
#include "outline_test_support.h"

#include <cmath>
#include <cstdio>

#include "core/objects/dict.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "fonts/type1/type1_program.h"
#include "support/interp_helpers.h"

namespace folvo::test {

std::vector<AbsoluteOp> absoluteOps(const GlyphOutline* outline) {
  std::vector<AbsoluteOp> ops;
  float x = 0, y = 0;
  for (const PathOp* op = outline->first; op; op = op->next) {
    AbsoluteOp out{pathOpKind(op), {}};
    // Each pair moves on from the last, control points included: steps (10, 0) and (5, 5) give
    // (10, 0) and (15, 5). A value without a partner is ignored.
    for (uint32_t k = 0; k + 1 < pathOpCount(op); k += 2) {
      x += op->values[k];
      y += op->values[k + 1];
      out.points.push_back(x);
      out.points.push_back(y);
    }
    ops.push_back(out);
  }
  return ops;
}

std::string boxText(const GlyphOutline* outline) {
  FPRect box;
  if (!glyphOutlineControlBox(outline, &box)) return "empty";
  char text[96];
  std::snprintf(text, sizeof text, "[%g %g %g %g]", std::round(box.left), std::round(box.bottom), std::round(box.right),
                std::round(box.top));
  return text;
}

RawFont* loadType1File(FPDoc* doc, const std::string& bytes) {
  TextFile file(doc, bytes);
  file.stream()->dict = fpDictCreate(doc);
  fpDictPut(file.stream()->dict, fpNameIntern("Length2"), fpObjInt(static_cast<int32_t>(bytes.size())));
  return fpType1LoadProgram(doc, file.stream());
}

FacePtr openFace(FT_Library library, const std::string& bytes) {
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()), static_cast<FT_Long>(bytes.size()), 0,
                         &face) != 0)
    return nullptr;
  return FacePtr(face);
}

}  // namespace folvo::test
