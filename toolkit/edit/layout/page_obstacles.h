#pragma once
// What a galley that grows may not reach over besides the page's other
// galleys: the boxes of its form fields, of its filled paths and of its
// shown text that no galley holds, in page space.
#include <vector>

#include "core/geometry/rect.h"
#include "doc/page/page_record.h"

std::vector<FPRect> fpTLPageObstacles(FPPage* page);
