/*
 * Builds the one-line paragraph that the formatting tests edit and measures its ends. The text
 * nodes of a loaded page become a line, which gets a galley and a paragraph end before a style and
 * an alignment are attached. The measuring helpers read the nodes' text matrices, so a value taken
 * before an edit must be saved to be compared afterwards.
 */
#include "format/format_test.h"

#include "core/objects/name.h"
#include "core/objects/object_make.h"
#include "doc/content/text_layout.h"
#include "edit/layout/galleys.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/paragraphs.h"
#include "edit/styles/styles.h"

namespace folvo::test {

TLine* FormatTest::paragraphOf(const std::string& content, int align) {
  loadContent(content, kFormatFonts);
  std::vector<VisObj*> entries = textNodes();
  TLine* line = fpTLLineFromNodes(page, entries.data(), static_cast<int32_t>(entries.size()), nullptr);
  if (!line) return nullptr;
  // Left 10 and right 190 give the 180 points of width; top and bottom come from the line's own
  // box.
  const FPRect rect = {line->box.top, 10, line->box.bottom, 190};
  if (fpGalleyCreate(line, &rect) != 0 || fpTLSetLineEnd(line, kTLParaEnd) != 0) return nullptr;
  VisObj* end = nullptr;
  fpTLGetParaDict(line, &end);
  FPDict* style = fpDocCreateStyle(doc, nullptr, fpVisText(line->nodes[0])->font, 12);
  if (!end || !style) return nullptr;
  end->tag = fpObjMakeDict(style);
  FPName* name = fpNameIntern(fpTLAlignNameFromLetter(align));
  const FPObj value = fpObjMakeName(name);
  return fpTLSetParaProperty(line, "TextAlign", &value) == 0 ? line : nullptr;
}

FormatSelectPtr FormatTest::chars(TLine* line, int32_t from, int32_t to) {
  return FormatSelectPtr(fpTLSelectFromPositions(line, from, line, to), &std::free);
}

float FormatTest::lineStart(TLine* line) { return fpVisText(line->nodes[0])->textMatrix.e; }

float FormatTest::lineEnd(TLine* line) {
  VisObj* last = line->nodes[fpTLLastVisibleIndex(line)];
  // A copy, which placing the glyphs advances past the last visible character, so that its e
  // becomes the line's right end.
  FPMatrix m = fpVisText(last)->textMatrix;
  fpTextPlaceGlyphs(last, &m);
  return m.e;
}

}  // namespace folvo::test
