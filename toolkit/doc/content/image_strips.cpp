// Joining image strips into the image they continue.
#include "doc/content/image_strips.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/rect.h"
#include "doc/colour/colour_space.h"
#include "doc/content/vis_list.h"
#include "doc/content/vis_obj.h"

namespace {

// Off in the application: joined strips change what editing sees.
bool mergeStrips = false;

// Fewer strips than this under one image are left alone by the column merge.
constexpr int kMinColumnStrips = 9;
// How far apart (in page units) thin strips may lie and still be joined.
constexpr float kBandDistance = 72;
// Images this many samples wide or high, or fewer, count as slivers.
constexpr int32_t kSliverSamples = 4;

bool isImage(const VisObj* node) { return node->kind == kVisImage || node->kind == kVisInlineImage; }

const FPImageInfo& infoOf(VisObj* node) { return fpVisImage(node)->info; }

float heightOf(const FPRect& r) { return std::fabs(r.top - r.bottom); }
float widthOf(const FPRect& r) { return std::fabs(r.right - r.left); }

// The image being grown: its last strip and the box of all of them.
struct Merge {
  FPPage* page;
  VisObj* first;
  VisObj* last;
  FPRect box;
  int joined;
};

bool coloursMatch(FPPage* page, VisObj* a, VisObj* b) {
  return fpColoursCompatible(page, &fpVisImage(a)->info.colour, &fpVisImage(b)->info.colour) != 0;
}

// Chains the strip behind the last one and takes it out of the list. The
// scan goes on at the node after the one that followed the strip.
VisObj* join(Merge* m, VisObj* strip) {
  VisObj* follower = strip->next;
  fpPageUnlinkVis(m->page, strip);
  strip->next = nullptr;
  fpVisImage(m->last)->nextStrip = strip;
  m->last = strip;
  fpRectUnion(&m->box, &m->box, &strip->bbox);
  ++m->joined;
  return follower ? follower->next : nullptr;
}

bool continuesColumn(Merge* m, const FPRect& box, VisObj* last, VisObj* node) {
  return infoOf(node).width == infoOf(last).width && coloursMatch(m->page, last, node) &&
         fpRectsMeetVertically(&box, &node->bbox);
}

// The images after the first that continue its column, other nodes passed over.
int countColumn(Merge* m) {
  VisObj* last = m->first;
  FPRect box = m->first->bbox;
  int count = 0;
  for (VisObj* node = m->first->next; node; node = node->next) {
    if (!isImage(node)) continue;
    if (!continuesColumn(m, box, last, node)) break;
    ++count;
    last = node;
    fpRectUnion(&box, &box, &node->bbox);
  }
  return count;
}

void mergeColumn(Merge* m) {
  if (countColumn(m) < kMinColumnStrips) return;
  VisObj* node = m->first->next;
  while (node) {
    if (!isImage(node)) {
      node = node->next;
    } else if (continuesColumn(m, m->box, m->last, node)) {
      node = join(m, node);
    } else {
      break;
    }
  }
}

bool sameRows(Merge* m, VisObj* node) { return infoOf(node).height == infoOf(m->last).height; }

bool sliver(Merge*, VisObj* node) {
  return infoOf(node).height <= kSliverSamples || infoOf(node).width <= kSliverSamples;
}

// Joins every later image that `fits`, is compatible and lies near the box.
void mergeBandPass(Merge* m, bool (*fits)(Merge*, VisObj*)) {
  VisObj* node = m->first->next;
  while (node) {
    if (isImage(node) && fits(m, node) && coloursMatch(m->page, m->last, node) && fpRectsNear(&m->box, &node->bbox, kBandDistance)) {
      node = join(m, node);
    } else {
      node = node->next;
    }
  }
}

// Removes every q directly followed by Q after `first`; a removal can bring
// an outer pair together, which the step back catches.
void dropEmptySaves(FPPage* page, VisObj* first) {
  VisObj* node = first->next;
  while (node && node->next) {
    if (node->kind != kVisGSave || node->next->kind != kVisGRestore) {
      node = node->next;
      continue;
    }
    VisObj* before = node->prev;
    VisObj* restore = node->next;
    fpPageUnlinkVis(page, restore);
    fpPageUnlinkVis(page, node);
    node = before == first ? first->next : before;
  }
}

void finish(Merge* m) {
  dropEmptySaves(m->page, m->first);
  VisImage* image = fpVisImage(m->first);
  image->stripOrigBox = m->first->bbox;
  m->first->bbox = m->box;
  FPImageInfo* info = &image->info;
  info->origHeight = info->height;
  info->origWidth = info->width;
  info->height = std::max<int32_t>(1, static_cast<int32_t>(std::lround(heightOf(m->box))));
  info->width = std::max<int32_t>(1, static_cast<int32_t>(std::lround(widthOf(m->box))));
}

}  // namespace

void fpSetMergeImageStrips(int on) { mergeStrips = on != 0; }

int fpGetMergeImageStrips() { return mergeStrips ? 1 : 0; }

int fpPageMergeImageStrips(FPPage* page) {
  for (VisObj* node = page->listHead.next; node; node = node->next) {
    if (!isImage(node)) continue;
    Merge m = {.page = page, .first = node, .last = node, .box = node->bbox, .joined = 0};
    if (infoOf(node).height < 2 || heightOf(node->bbox) < 2) {
      mergeBandPass(&m, sameRows);
      mergeBandPass(&m, sliver);
    } else {
      mergeColumn(&m);
    }
    if (m.joined) finish(&m);
  }
  return 0;
}

int fpRectsMeetVertically(const FPRect* a, const FPRect* b) {
  return std::lround(a->top) == std::lround(b->bottom) || std::lround(a->bottom) == std::lround(b->top);
}

int fpRectsNear(const FPRect* a, const FPRect* b, float distance) {
  FPRect p = *a;
  FPRect q = *b;
  fpRectNormalise(&p);
  fpRectNormalise(&q);
  float dx = std::max({0.0f, p.left - q.right, q.left - p.right});
  float dy = std::max({0.0f, q.bottom - p.top, p.bottom - q.top});
  if (dx == 0 && dy == 0) return 1;
  if (dx == 0) return dy <= distance;
  if (dy == 0) return dx <= distance;
  return std::hypot(dx, dy) <= distance;
}

int fpColoursCompatible(FPPage* page, FPColour* a, FPColour* b) {
  if (a->space == b->space) return 1;
  FPColour* indexed = a->space == kSpaceIndexed ? a : b->space == kSpaceIndexed ? b : nullptr;
  if (!indexed) return 0;
  const FPColour* other = indexed == a ? b : a;
  FPColour* device = fpColourIndexedDevice(page, indexed);
  return device && device->count == other->count ? 1 : 0;
}
