#pragma once
// Page zones: rectangles of a page that keep text together (words of two
// zones never share a line, lines of two zones never a paragraph). Zone 0
// is the whole analysis box; others come from article beads, drawn boxes
// and tables, first collected as synthetic zones. Dead zones are regions
// whose text the export renders as a picture. Lists are newest first.
#include <cstdint>

#include "core/geometry/geometry_types.h"

struct TRVPage;

// Bits of PageZone::flags.
constexpr uint16_t kZoneSynthetic = 0x1;
constexpr uint16_t kZoneTable = 0x2;
constexpr uint16_t kZoneBead = 0x8;  // a bead zone carries 0x9

struct PageZone {
  int16_t id;
  uint16_t flags;
  FPRect rect;
  int32_t spare;  // cleared at creation
  PageZone* next;
};

struct DeadZone {
  int32_t id;
  FPRect rect;
  int32_t spare;
  DeadZone* next;
};

// A zone over the rectangle cut to the analysis box, at the front of the
// list, with id `id` when positive, else the page's counter (which advances
// either way). A rectangle less than 1 wide or tall, or less than 4 both
// ways, makes none. 0, or 4 with error 4 "New zone".
int zoneCreate(TRVPage* page, const FPRect* rect, int id, uint16_t flags);

// A new synthetic zone: its id (the previous front's plus 1, or 1), or 0
// with error 4 "Synthetic zone".
int syntheticZoneAdd(TRVPage* page, const FPRect* rect, uint16_t flags);

// zoneCreate for each synthetic zone, with its id and kZoneSynthetic added.
int realiseSyntheticZones(TRVPage* page);

PageZone* pageZoneFind(TRVPage* page, int id);
// Unlinks and frees the first zone with that id.
void zoneRemove(TRVPage* page, int id);
// Unlinks and frees this zone (ids of zones need not differ).
void zoneDelete(TRVPage* page, PageZone* zone);

// 1 when `r` lies in `zone` enough: within its width with more than half
// its height inside, else more than `percent` of its area inside.
int rectInZone(const FPRect* r, const FPRect* zone, float percent);

// The smallest zone holding `r` at 90 percent (smaller than the page box),
// else zone 0.
int zoneForRect(TRVPage* page, const FPRect* r);

// The first zone whose edges lie within 4 percent of r's; -1 when none.
int zoneMatchingRect(TRVPage* page, const FPRect* r);
// The same zone itself, zone 0 passed over when `skipPageZone`; null when none.
PageZone* zoneMatching(TRVPage* page, const FPRect* r, int skipPageZone);

// The first synthetic, non-table zone that `r` crosses; -1 when none.
int zoneCrossedByRect(TRVPage* page, const FPRect* r);
// The same zone itself; null when none.
PageZone* zoneCrossedBy(TRVPage* page, const FPRect* r);

// Pruning steps of the page pass.
void removeCrossedZones(TRVPage* page);
void removeThinZones(TRVPage* page);
void removeZonesAtPictures(TRVPage* page);

// A dead zone (not for one less than 4 both ways): its id, or 0 (error 4
// "DeadZone" when memory runs out).
int deadZoneAdd(TRVPage* page, const FPRect* rect);

// 1 when the quad's box lies 90 percent inside a dead zone.
int quadInDeadZone(TRVPage* page, const FPQuad* quad);

// One synthetic bead zone (flags 0x9) for each article bead on the page,
// the words of each sorted x-y inside it. 0 or the first error.
int bookBeadZones(TRVPage* page);

// Empties the lists (the zone counter back to 0).
void zonesFree(TRVPage* page);
void syntheticZonesFree(TRVPage* page);
void deadZonesFree(TRVPage* page);
