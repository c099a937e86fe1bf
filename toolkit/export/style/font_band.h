#pragma once
// The font band of a text size in an export style: band 1 holds the
// largest sizes, the normal band the body size, the last band the smallest.

struct TRVDoc;
struct TRVStyle;

// 1 to the style's band count, by the document's body, largest and
// smallest sizes.
int fontBandForSize(const TRVDoc* doc, const TRVStyle* style, float size);

// The same in a scale of `count` bands whose normal band is `normal`.
int fontBandInScale(const TRVDoc* doc, int count, int normal, float size);
