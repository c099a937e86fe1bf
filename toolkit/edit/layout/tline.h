#pragma once
// The records of editable text: a story is a doubly linked chain of
// text-layout lines running through galleys (text frames). A line holds no
// text of its own: it orders single-glyph Text nodes that the page's
// display list keeps owning. Lines and galleys live in the document's
// text-layout chain.
#include <cstdint>

#include "core/geometry/geometry_types.h"
#include "doc/content/vis_obj.h"

struct FPPage;
struct TRVPage;
struct TextGalley;

struct TLine {
  FPPage* page;
  TRVPage* layoutPage;  // the analysed page it was built from, or null
  VisObj** nodes;       // in the layout chain; replaced by a larger one when full
  int32_t count;
  int32_t capacity;
  FPQuad quad;          // page space: the visible characters
  FPRect box;           // upright space: bounds of the quad
  FPRect dirtyRect;     // page space: every extent since the last redraw
  FPRect extent;        // page space: all characters, trailing blanks too
  float leftLimit;      // upright x where characters may start and end
  float rightLimit;
  float originX;        // page space: where the first character starts
  float originY;
  float baseline;       // upright y
  float size;           // largest visible font size
  float charSqueeze;
  float wordSqueeze;
  uint8_t modified;
  uint8_t changed;
  uint8_t ownLimits;
  uint8_t placesKept;   // its characters' places are on the undo stack from before a re-flow first moved it
  uint8_t setApart;     // not running text (a formula's pieces): laid out as it stands and never moved by a re-flow
  TextGalley* galley;
  int32_t standAlone;
  void* justifySnapshot;
  TLine* prev;
  TLine* next;
};

// A text frame: a display node of kind 16 that is not in the page's list;
// every page keeps its galleys in a list of their own, newest first.
struct TextGalley {
  VisGalley node;     // header first, so the galley is its node
  float angle;        // degrees, while turned upright; 0 otherwise
  int32_t overset;    // a line of it lies below its bottom
  uint8_t grows;      // made over a page's own text: its foot moves down with its text, to the page's foot
  uint8_t runsOn;     // the user linked the next galley of its story after it: it keeps its size
  TLine* firstLine;
  TLine* spares;      // lines parked for later use, not in the story
  VisObj* anchor;     // the display node its characters follow
  TextGalley* next;   // next galley of the page
};

// Control codes of the document's control font.
constexpr int kTLParaEnd = 10;
constexpr int kTLParaMark = 1;
constexpr int kTLForcedBreak = 13;
constexpr int kTLSoftSpace = 0xFFFE;
