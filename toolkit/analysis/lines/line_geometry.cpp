// Where lines and chains of lines stand, and what they are set in.
#include <cmath>
#include <cstring>

#include "analysis/lines/lines.h"
#include "analysis/words/reading_angle.h"
#include "analysis/words/word_list.h"
#include "core/base/work_counter.h"
#include "core/geometry/quad.h"
#include "core/geometry/rect.h"
#include "doc/content/vis_obj.h"
#include "doc/model/struct_tree.h"
#include "fonts/font/font.h"

namespace {

// Structure trees come from the file: a walk up stops after this many steps.
constexpr int kMaxStructureDepth = 256;

// The search includes the element itself and returns the nearest "P". The step limit also ends a
// walk through parents that form a loop, and the answer is then null.
const FPObj* paragraphOf(const FPObj* element) {
  for (int step = 0; element && step < kMaxStructureDepth; ++step, element = fpTagGetParent(element)) {
    const char* name = fpTagGetName(element);
    if (name && std::strcmp(name, "P") == 0) return element;
  }
  return nullptr;
}

bool wordIsBold(const WordRec* word) { return fpFontIsBold(fpFontGetDescriptorFlags(word->font), word->fontName); }

}  // namespace

void lineBox(const LayoutLine* line, FPRect* out) {
  // Normalised on a copy, so the line keeps its corners in the order lineAddWord relies on.
  FPQuad quad = line->quad;
  fpQuadNormalise(&quad);
  fpQuadBBox(out, &quad);
}

// An empty line counts as level.
float lineAngle(const LayoutLine* line) { return line->wordCount > 0 ? line->words[0]->angle : 0; }

void lineLevelBox(const LayoutLine* line, FPRect* out) {
  FPQuad quad = line->quad;
  fpQuadNormalise(&quad);
  levelQuadBox(&quad, lineAngle(line), out);
}

FPRect lineLevel(const LayoutLine* line) {
  FPRect box;
  lineLevelBox(line, &box);
  return box;
}

void lineChainGetBBox(FPRect* out, const LayoutLine* first) {
  *out = {};
  for (const LayoutLine* line = first; line; line = line->next) {
    trvWorkAdd(1);
    FPRect box;
    lineBox(line, &box);
    // The first box is copied, because a union with the zeroed one would draw in the page's
    // origin. An empty chain keeps the zero box.
    if (line == first) *out = box;
    else fpRectUnion(out, out, &box);
  }
}

// Each size is weighted by the number of characters set in it, and the heaviest wins. With
// startSize 12, "a" at 12 and "bcd" at 10, size 12 has 1 + 1 = 2 and size 10 has 3, so the result
// is 10.
float lineDominantSize(const LayoutLine* line) {
  // One slot for startSize and one for each word, enough even when no two sizes agree.
  float sizes[kLineMaxWords + 1];
  int weights[kLineMaxWords + 1];
  int count = 0;
  sizes[count] = line->startSize;
  // The weight of 1 gives an empty line an answer. Ties go to the earlier entry, so startSize wins
  // them.
  weights[count++] = 1;
  for (int i = 0; i < line->wordCount; ++i) {
    const WordRec* word = line->words[i];
    int at = 0;
    while (at < count && std::fabs(sizes[at] - word->size) > 0.0001f) ++at;
    if (at == count) {
      sizes[count] = word->size;
      weights[count++] = 0;
    }
    weights[at] += wordTextLength(word->text);
  }
  int best = 0;
  for (int i = 1; i < count; ++i)
    if (weights[i] > weights[best]) best = i;
  return sizes[best];
}

int lineIsVertical(const LayoutLine* line) { return line->flags & kLineVertical ? 1 : 0; }

// Looks at the first line only, and there only at its first and last words; plain words between
// them go unnoticed.
int chainAllBold(const LayoutLine* first) {
  if (!first || first->wordCount == 0) return 0;
  return wordIsBold(first->words[0]) && wordIsBold(first->words[first->wordCount - 1]) ? 1 : 0;
}

// A single line has nothing to hang, so the answer is 0. With the first line at 72, a later line
// at 76 rules the indent out and one at 77 does not.
int chainHangingIndent(const LayoutLine* first) {
  if (!first || !first->next || lineIsVertical(first)) return 0;
  FPRect head;
  lineBox(first, &head);
  for (const LayoutLine* line = first->next; line; line = line->next) {
    FPRect box;
    lineBox(line, &box);
    if (box.left < head.left + 5) return 0;
  }
  return 1;
}

// A size of 0 gives 0, which avoids the division. `upper` and `lower` are meant in reading order;
// for sideways text they stand side by side.
float lineGapInLines(uint32_t flags, const FPRect* upper, const FPRect* lower, float size) {
  if (size == 0) return 0;
  const float d = 0.2f * size;
  if (flags & kLineDownwards) {
    const float g = lower->left - upper->right;
    // Gaps up to a fifth of the size are not measured. They give 0, or 1 when the second line lies
    // wholly on the wrong side of the first.
    if (g > d) return g / size;
    return upper->left > lower->right ? 1 : 0;
  }
  if (flags & kLineUpwards) {
    const float g = upper->left - lower->right;
    if (g > d) return g / size;
    return lower->left > upper->right ? 1 : 0;
  }
  // A line height is 1.2 times the size, and overlapping lines give a negative ratio. At size 10 a
  // gap of 6 gives 0.5, while a gap of 9 gives 0.75 and is reported as 1.1, so that nearly a full
  // line counts as more than one.
  const float r = (upper->bottom - lower->top) / (1.2f * size);
  return r > 0.65f && r < 1 ? 1.1f : r;
}

int sameStructureParagraph(TRVPage*, const FPObj* a, const FPObj* b) {
  if (!a || !b) return -1;
  const FPObj* pa = paragraphOf(a);
  const FPObj* pb = paragraphOf(b);
  // The dictionaries are compared, not the objects, since two objects may refer to the same
  // dictionary. Two elements that both lack a "P" give 0.
  return pa && pb && pa->type == kObjDict && pb->type == kObjDict && pa->v.dict == pb->v.dict ? 1 : 0;
}

// The word's node must be a text node. The angle is that of the matrix's x axis: a = 0 and b = 1
// give 90.
double wordTextAngle(const WordRec* word) {
  const FPMatrix& m = fpVisText(word->node)->textMatrix;
  return std::atan2(m.b, m.a) * 57.29577951308232;
}
