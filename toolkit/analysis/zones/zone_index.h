#pragma once
// A grid over a page's zones for the searches that run once per word or
// line: which zones a rectangle overlaps. A table box makes a zone of every
// cell, so a page can hold thousands of zones, and a walk of them all for
// each word made such pages cost the square of their cells. Made on the
// first search, and again once the searches after a change of the list
// have walked it about as often as a quarter of its zones; a page of few
// zones is searched by its list.
#include <cstdint>
#include <vector>

#include "core/geometry/geometry_types.h"

struct PageZone;
struct TRVPage;
struct ZoneIndex;

// The page's zones that may overlap `r` (a superset of those that do), in
// the list's order (newest first): valid until the next search or change
// of the zones. Null when the page has too few zones for an index, or the
// index cannot be made: the caller walks the list.
const std::vector<PageZone*>* zoneIndexCandidates(TRVPage* page, const FPRect* r);

// The zone of id `id` through the index; false when there is no index
// (the caller walks the list), with `*zone` null when no zone has the id.
bool zoneIndexFind(TRVPage* page, int id, PageZone** zone);

// Marks the page's index stale: every change of its zone list calls it.
void zoneIndexChanged(TRVPage* page);

// Frees the page's index (with its zones).
void zoneIndexForget(TRVPage* page);
