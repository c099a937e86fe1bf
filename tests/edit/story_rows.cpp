#include "story_rows.h"

#include <algorithm>

#include "edit/layout/lines.h"

namespace folvo::test {

TLine* storyOfRows(FPPage* page, std::vector<std::vector<VisObj*>>& rows) {
  TLine* first = nullptr;
  TLine* last = nullptr;
  for (std::vector<VisObj*>& nodes : rows) {
    std::sort(nodes.begin(), nodes.end(), [](VisObj* a, VisObj* b) {
      return fpVisText(a)->glyphs->entries[0].x0 < fpVisText(b)->glyphs->entries[0].x0;
    });
    TLine* line = fpTLLineFromNodes(page, nodes.data(), static_cast<int32_t>(nodes.size()), nullptr);
    if (!line) return nullptr;
    fpTLLinkLines(last, line);
    if (!first) first = line;
    last = line;
  }
  return first;
}

}  // namespace folvo::test
