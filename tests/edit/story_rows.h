#pragma once
// A story made of a real page's characters grouped into rows: each row a
// line of its nodes in x order, the lines chained in the rows' order.
#include <vector>

#include "edit/layout/tline.h"

namespace folvo::test {

// Null when a line cannot be made.
TLine* storyOfRows(FPPage* page, std::vector<std::vector<VisObj*>>& rows);

}  // namespace folvo::test
