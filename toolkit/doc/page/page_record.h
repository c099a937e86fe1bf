#pragma once
// The page record: one loaded page of a document, with its inherited
// attributes, its rotated-page space, the graphics state its content is
// parsed with and its display list. A zero-filled heap block owned by the
// document's page array; counted by references (fpPageRelease frees it).
#include <cstddef>
#include <cstdint>

#include "core/objects/document_record.h"
#include "core/geometry/geometry_types.h"
#include "core/objects/object.h"
#include "doc/content/gstate.h"
#include "core/geometry/path_op.h"
#include "doc/content/vis_obj.h"

struct TextDecoration;  // the editing engine's text decorations
struct TextGalley;

constexpr int kFormResourcesDepth = 50;
constexpr std::size_t kPageChainBlockSize = 64 * 1024;
// The samples of a page's inline images, together: inline images are meant
// to be small, and a few bytes of fax or JBIG2 data can claim gigabytes.
constexpr int64_t kInlineImagePageBudget = int64_t{64} << 20;

struct ColourCache;

struct FPPage {
  int32_t index;  // from 0
  FPDoc* doc;
  FPDict* dict;
  FPDict* resources;  // /Resources, inherited, or a new empty dictionary

  // Stream dictionaries of the forms being parsed or written; resource
  // lookups search them from the top before the page resources.
  FPDict* formResources[kFormResourcesDepth];
  int32_t formResourcesTop;  // -1: empty

  FPRect mediaBox;
  FPRect cropBox;
  uint8_t rotation;  // 0..3 quarter turns clockwise
  QuadSpace* quadSpace;
  QuadSpace* uprightSaved;  // the space put aside while the text layer works with galleys turned upright

  GState gstate;         // the current state while content is parsed
  GState* gstateStack;   // saved states, grown as deep as the content saves (at most kGStateStackSize)
  int32_t gstateCapacity;  // states the stack has room for
  int32_t gstateDepth;   // 0: none saved
  int32_t gstateFloor;   // Q keeps the states below this depth (those saved around a running form)
  FPMatrix baseMatrix;   // applied to the CTM when the page is reset; all zero: identity

  // The path under construction: `pathHead.next` is its first segment.
  PathOp pathHead;
  PathOp* pathTail;
  uint8_t subpathOpen;
  // Set by W (kPaintClip) or W* (kPaintEOClip): the next painting operator
  // also makes the path a clip with this code. 0: none.
  uint8_t clipNext;

  int64_t inlineBytesUsed;  // by inline images' samples since the last reset, of kInlineImagePageBudget
  uint8_t parsed;    // the display list holds the parsed content
  // Part of the content could not be read (an operator failed, a limit was
  // reached): the list is not the whole page, so it is never written back.
  uint8_t incomplete;
  uint8_t prepared;  // the renderer has prepared the parsed list (never cleared)
  int32_t formsRun;  // form XObjects drawn since the list was last reset
  int32_t modified;  // changes since the last clear
  // While modified: the undo state the page stood as read in (the one its
  // first change began from), the one its last recorded change began from,
  // and whether a change no undo step records was made. Undone back to
  // `readStep`, the page is as read (fpPageIsEdited).
  uint32_t readStep;
  uint32_t changeStep;
  uint8_t unrecorded;
  char* streamFile;  // the temporary file of a new content stream (heap), or null

  VisObj listHead;   // kind 0; its next is the first node
  VisObj* tail;      // the last node, or &listHead
  VisObj* blockMark; // the tail when the open text object began (BT), or null
  TRVChain* chain;   // the nodes and everything parsed for the page

  ColourCache* colourCache;     // colour spaces and functions read since the page was parsed, or null
  TextGalley* galleys;          // the editing engine's galleys on the page, or null
  TextDecoration* decorations;  // the editing engine's decorations
  int32_t refCount;
  int16_t changeId;  // of the last change tag read or written
};
