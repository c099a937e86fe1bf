#pragma once
// Undo records of the text layer's structure: a galley's box, links
// between lines, new, split and joined galleys, spare lines, and snapshots
// of paragraphs (their line arrays and every character's matrix), all on
// the selection's undo stack as kind 0x802B records whose payload starts
// with its subtype, beside kind 0xC001 (a line's nodes and matrices).
// Recorders return 0 while recording is suspended; 0 or the error code.
#include <cstdint>

#include "core/geometry/geometry_types.h"
#include "core/objects/char_string.h"
#include "edit/layout/tline.h"
#include "edit/undo/undo_record.h"

struct TLSelect;

constexpr int32_t kUndoTextLayout = 0x802B;
constexpr int32_t kUndoLineMatrices = 0xC001;

enum TLUndoSubtype : uint8_t {
  kTLUndoReflow = 1,
  kTLUndoDelete = 2,
  kTLUndoInsert = 3,
  kTLUndoSnapShot = 4,
  kTLUndoSelection = 5,
  kTLUndoGalleyBox = 6,
  kTLUndoGalleyRect = 7,
  kTLUndoGalleySnapshot = 8,
  kTLUndoLink = 9,
  kTLUndoNewGalley = 10,
  kTLUndoSpares = 11,
  kTLUndoSplitGalleys = 12,
  kTLUndoJoinGalleys = 13,
  kTLUndoLinesMoved = 14,
  kTLUndoLinesKept = 15,
  kTLUndoTextState = 16,
  kTLUndoLineLimits = 17,
};

// The payload of the structure records; the subtype says which fields count.
struct TLUndoLayout {
  uint8_t subtype;
  TLine* line;       // position records, links (a), spares (first), joins, boxes
  TLine* other;      // links (b), spares (last), joins (the next line), lines moved (where they stop)
  TLine* before;     // spares: the line before the first
  VisObj* node;      // position records
  VisObj* nextNode;  // the node at the next position, else
  VisObj* prevNode;  // the node at the previous one
  TextGalley* galley;
  FPRect box;
  float dy;          // lines moved: how far (upright)
  uint8_t runsOn;    // links: the runs-on mark of a's galley
};

// The payload of a lines-kept record: its lines follow it.
struct TLUndoLinesKept {
  uint8_t subtype;
  int32_t count;
};

struct TLTextState;

// The payload of a text-state record (redo's record of a text edit
// undone, or a page as it stood before a step): the page's text layer,
// held outside the undo chain and freed with the record. `wholeStep` marks
// the page as it stood before its whole step: once that is put back, the
// step's other records of the page's text have nothing left to do.
struct TLUndoTextState {
  uint8_t subtype;
  uint8_t wholeStep;
  TLTextState* state;
};

// The payload of a line-limits record: a line's limits as they stood.
struct TLUndoLineLimits {
  uint8_t subtype;
  uint8_t ownLimits;
  TLine* line;
  float left;
  float right;
};

// One entry of a kind 0xC001 record: a character as it stood, so that undo
// puts it back exactly (a page undone to its start is written as it was
// read): its matrix and spacing in effect, its glyph's place and box, and
// whether its place was the source's.
struct TLNodeMatrix {
  VisObj* node;
  FPMatrix matrix;
  float charSpacing;
  float wordSpacing;
  FPCharEntry place;  // of a node of one glyph
  FPQuad quad;
  FPQuad runQuad;
  uint8_t kernPlaced;
};

// A record of `subtype` for the node at (line, index): the node and its
// neighbours in story order, so that it can be found again.
int fpTLRecordCharPos(int subtype, TLine* line, int32_t index, VisObj* node);
// Lines from `first` up to `stop` (null: the end of its galley) moved by
// dy (upright) as laid out: undone, they move back; a line whose places a
// lines-kept record made with the move has put back only takes its
// baseline and origin back.
int fpTLRecordLinesMoved(TLine* first, TLine* stop, float dy);
// The lines whose characters' places (the matrices record made after it)
// are kept for the first time: undone, they are marked as not kept.
int fpTLRecordLinesKept(TLine* const* lines, int32_t count);
// A re-flow of the line's story (undone by marking the line changed), on
// the line's first node or the selection's start.
int fpTLRecordReflow(TLine* line);
int fpTLRecordSelectionReflow(TLSelect* selection);
// The link a -> b (a may be null) as it stands, recorded on the nearest
// line with characters at or before a (else b's first node).
int fpTLRecordLink(TLine* a, TLine* b);
// The line's left and right limits, and whether they are its own, before
// they change (undone, they are put back and the line re-laid).
int fpTLRecordLineLimits(TLine* line);
// Lines first..last about to go onto their galley's spare list.
int fpTLRecordSpares(TLine* first, TLine* last);
// The join of the galley whose last line is `line` with the next one.
int fpTLRecordJoin(TLine* line);
// The galley's box before a resize (undone by resizing back), or before a
// move that does not lay the text out again.
int fpTLRecordGalleyBox(FPSelect* select, TextGalley* galley);
int fpTLRecordGalleyRect(FPSelect* select, TextGalley* galley);

// The paragraph of `line`: its lines' node arrays and its characters'
// matrices, unless it was snapshot before ("EditCount" above 0) and `force`
// is 0. Raises its "EditCount".
int fpTLRecordSnapShot(TLine* line, int force);
// Every paragraph of the story, without or with force.
int fpTLSnapShotStory(TLine* line);
int fpTLSnapShotStoryForced(TLine* line);
// fpTLSnapShotStory for the selection's line.
int fpTLSelectSnapShot(TLSelect* selection);

// The subtype's name of a 0x802B record: "<NULL>" without payload,
// "<unknown>" for a value without one.
const char* fpTLUndoRecordName(const FPUndoRecord* record);

// Undoes a 0x802B record into the step's info.
int fpTLUndoLayoutRecord(FPSelect* select, FPUndoRecord* record, FPUndoInfo* info);
// A deleted character put back, an inserted one taken out again.
int fpTLUndoDeletion(FPSelect* select, const TLUndoLayout& record, FPUndoInfo* info);
int fpTLUndoInsertion(const TLUndoLayout& record, FPUndoInfo* info);
// Puts a text-state record's page back as it stood.
int fpTLUndoTextState(FPUndoRecord* record, FPUndoInfo* info);
// Puts a snapshot's paragraph back (its 0xC001 records put the matrices).
int fpTLRestoreSnapShot(FPUndoRecord* record, FPUndoInfo* info);
