#pragma once
// A story made of a real page's characters grouped into rows: each row a
// line of its nodes in x order, the lines chained in the rows' order.
#include <vector>

#include "edit/layout/tline.h"

struct FPDoc;

namespace folvo::test {

// Null when a line cannot be made.
TLine* storyOfRows(FPPage* page, std::vector<std::vector<VisObj*>>& rows);

// The first page of `doc` with its objects listed and its text exploded
// into single-glyph nodes; fails the test, leaving `*page` null, where any
// step fails.
void explodeFirstPage(FPDoc* doc, FPPage** page);

}  // namespace folvo::test
