#pragma once
// Dividers: long drawn rules that separate columns and articles, found
// among a page's stroked paths; drawn rectangles become synthetic zones.
// Records live in the page's word chain.
#include "core/geometry/geometry_types.h"

struct TRVPage;
struct VisObj;

struct Divider {
  FPPoint a;  // the top (vertical) or left (horizontal) end, upright space
  FPPoint b;
  int pruned;
  Divider* next;
};

// Examines a stroked path node: its rules and rectangles become dividers
// (with the matching zone options) and zones. 0, or the error of a record.
int dividersFromPath(TRVPage* page, VisObj* path);

// Removes the dividers that meet another at an angle (frame corners).
void dividersPrune(TRVPage* page);

// 1 when a vertical divider has P and Q on either side of it and both
// within its height; the horizontal one likewise.
int verticalRuleBetween(const TRVPage* page, const FPPoint* p, const FPPoint* q);
int horizontalRuleBetween(const TRVPage* page, const FPPoint* p, const FPPoint* q);

// 1 when a divider lies between the centres of the two boxes.
int rectsDividedByRule(const FPRect* a, const TRVPage* page, const FPRect* b);
