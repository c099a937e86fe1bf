#pragma once
// What a galley that grows may not reach over besides the page's other
// galleys: the boxes of its form fields, images, filled paths and shown
// text that no galley holds, and the level edges of its stroked paths
// (rules, the tops and feet of frames; not their upright sides), in page
// space.
#include <vector>

#include "core/geometry/rect.h"
#include "doc/page/page_record.h"

// Those boxes that meet `within` (page space): the page's text is looked
// up among the galleys' only there, so that a keystroke's layout costs
// little on a page of many nodes.
std::vector<FPRect> fpTLPageObstacles(FPPage* page, const FPRect& within);
