#pragma once
// Display-list nodes. A page's parsed content is a doubly linked list of
// VisObj nodes in painting order. Every node starts with the common header;
// its kind decides which record it is (VisText, VisPath, ...), each of which
// begins with the header, so a VisObj* of that kind converts to it. Nodes
// live in a chain arena (the page's or the document's main chain) and are
// never freed one by one. Records are sized with fpVisNodeSize.
#include <cstddef>
#include <cstdint>

#include "core/objects/char_string.h"
#include "core/geometry/geometry_types.h"
#include "core/objects/object.h"
#include "core/filters/stream_record.h"
#include "doc/colour/colour_record.h"
#include "doc/content/image_info.h"
#include "core/geometry/path_op.h"

struct FPFont;
struct TextEditRecord;  // the editing engine's record of a text piece
struct TextGalley;      // the editing engine's galley

enum VisKind : uint8_t {
  kVisListHead = 0,
  kVisText = 1,
  kVisPath = 2,
  kVisImage = 3,
  kVisGSave = 4,
  kVisGRestore = 5,
  kVisInlineImage = 6,
  kVisFormStart = 7,
  kVisFormEnd = 8,
  kVisBDC = 9,
  kVisBMC = 10,
  kVisMP = 11,
  kVisDP = 12,
  kVisEMC = 13,
  kVisWidgetStart = 14,
  kVisWidgetEnd = 15,
  kVisTextGalley = 16,
};
constexpr int kVisKindCount = 17;

// Bits of `excluded`.
constexpr uint8_t kVisExcluded = 0x01;     // left out of rendering, writing and extraction
constexpr uint8_t kVisGalleyMember = 0x80; // represented by a text galley

struct VisObj {
  uint8_t kind;         // VisKind
  uint8_t excluded;     // kVisExcluded, kVisGalleyMember
  uint8_t hidden;       // hidden by the user
  uint8_t gradientEnd;  // the last stripe node of a gradient run
  uint8_t locked;       // inside a content lock
  int16_t changeId;     // change-log entry of the last change; 0 never changed
  FPRect bbox;          // page space
  FPQuad quad;          // the node's corners in page space
  VisObj* clipParent;   // the clipping path whose group holds the node
  VisObj* formParent;   // the FormStart of the innermost form holding the node
  FPObj tag;            // marked-content tag in force, or the node's property dictionary
  FPDict* extGState;    // top of the ExtGState stack when the node was made
  FPDict** extGStack;   // snapshot of that stack (extGDepth + 1 entries)
  int32_t extGDepth;    // -1: no ExtGState in force
  int32_t seqNo;        // position after the last renumbering (list head 0)
  VisObj* next;
  VisObj* prev;
};

// The code of a character the editing engine deleted (-2 as 16 bits).
constexpr uint16_t kDeletedCharCode = 0xFFFE;

// The clip run of text that belongs to none.
constexpr uint8_t kNoClipRun = 0;

// Bits of VisText::textFlags.
constexpr uint8_t kTextInvisible = 0x01;
// A soft space standing for the gap after a list mark or run-in label that
// the paragraph's later lines hang under: laid out again, it keeps the
// gap's width (as a tab to the indent would).
constexpr uint8_t kTextHoldsGap = 0x02;

struct VisText {
  VisObj obj;
  FPCharString* glyphs;
  FPFont* font;
  float textHeight;  // one em in page units
  float fontSize;    // the text-state size
  uint8_t textFlags;
  FPQuad runQuad;    // the text's own corners
  FPColour fill;
  FPColour stroke;
  float lineWidth;
  uint8_t lineJoin;
  uint8_t lineCap;
  float miterLimit;    // 0 (a node made without one): the default
  uint16_t runOffset;  // where a run fragment's glyphs start in its run's joined glyph string
  uint8_t renderMode;  // low four bits: the mode 0..7; bit 4 kept by every change
  FPMatrix textMatrix; // the text rendering matrix at the start of the string
  TextEditRecord* editRecord;
  float charSpacing;
  float wordSpacing;
  float sourceCharSpacing;  // as the content gave them; what justification returns to
  float sourceWordSpacing;
  float baselineShift;
  uint8_t clipRunId;      // shared by the text of one BT...ET whose text clips; kNoClipRun otherwise
  VisObj* continuation;   // the next piece of a split run
  // 1 when a number of the TJ array that showed the node before placed this
  // one: its place is relative to where that node's characters end.
  uint8_t kernPlaced;
  // A typed character that the font asked for lacks, drawn in another font
  // instead: the font it stands in for, which the next character typed
  // after it asks for first. Null for every other character.
  FPFont* standsInFor;
};

struct VisPath {
  VisObj obj;
  int16_t paintCode;   // PathPaintCode
  uint8_t restripe;    // 1: a transformed gradient; 128: placed on a prepared page
  uint8_t skip;        // 1: left out of one-bit renders (one of a long run of near-identical fills)
  FPColour paint;      // a gradient's or pattern's painting colour; kind 0 otherwise
  float setLineWidth;
  float lineWidth;     // page units
  float flatness;
  uint8_t lineJoin;
  uint8_t lineCap;
  float miterLimit;    // 0 (a node made without one): the default
  float dashPhase;     // kept whole, as in the graphics state
  FPArray* dashArray;
  FPMatrix ctm;        // in force when the path was painted
  PathOp* segments;
  FPColour fill;
  FPColour stroke;
};

// Kinds 3 and 6.
struct VisImage {
  VisObj obj;
  FPObj image;             // the XObject stream, or for an inline image &inlineStream
  FPStream inlineStream;   // an inline image's stream record: only its dictionary is set
  FPStream* xobjectStream; // XObject images
  FPObj* opi;              // the OPI dictionary, or null
  FPName* resourceName;    // the XObject's name, or null
  FPImageInfo info;
  uint32_t dataLength;
  uint8_t* data;           // decoded data owned by the renderer (kind 3), or the inline bytes
  uint8_t decodeApplied;   // `data` already holds the Decode inversion
  FPRect stripOrigBox;     // the first strip's own box before a strip merge
  VisObj* nextStrip;       // the next image strip merged into this one
};

// The state a form's content starts from where it is drawn, beyond the
// CTM, the clip and the ExtGState dictionaries (which the node holds too):
// the form's nodes take from it what the form does not set itself.
struct VisFormState {
  FPColour fill;
  FPColour stroke;
  float lineWidth;     // user space, as w gives it
  uint8_t lineJoin;
  uint8_t lineCap;
  uint8_t flatness;
  float miterLimit;
  FPArray* dashArray;  // null: solid
  float dashPhase;
  FPFont* font;        // null: none chosen
  float fontSize;
  float charSpacing;
  float wordSpacing;
  float horizScale;    // percent
  float leading;       // as TL gives it
  float rise;
  uint8_t renderMode;
};

struct VisForm {
  VisObj obj;
  FPStream* formStream;
  FPMatrix invokeMatrix;  // the CTM where the form was invoked
  FPName* resourceName;   // the XObject name, or a widget appearance's key
  uint8_t modified;       // a member changed
  FPDict* widgetDict;     // the widget whose appearance this is, or null
  FPDict* appearanceDict; // the widget's /AP, or null
  VisFormState inherited; // what its content starts from
};

// Kinds 9 to 12; `obj.tag` holds the operator's tag name.
struct VisMarked {
  VisObj obj;
  FPObj operand;          // the property list of BDC and DP: a dictionary or a name
  FPDict* propertiesRes;  // resources where a named property list was found
};

// Kind 14; `obj.bbox` holds the widget's /Rect.
struct VisWidget {
  VisObj obj;
  FPObj widget;  // the widget annotation dictionary
};

// Kind 16; the editing engine owns both fields.
struct VisGalley {
  VisObj obj;
  TextGalley* galley;
  FPMatrix galleyMatrix;
};

// The record of each kind converted from its header; no check of the kind.
inline VisText* fpVisText(VisObj* node) { return reinterpret_cast<VisText*>(node); }
inline VisPath* fpVisPath(VisObj* node) { return reinterpret_cast<VisPath*>(node); }
inline VisImage* fpVisImage(VisObj* node) { return reinterpret_cast<VisImage*>(node); }
inline VisForm* fpVisForm(VisObj* node) { return reinterpret_cast<VisForm*>(node); }
inline VisMarked* fpVisMarked(VisObj* node) { return reinterpret_cast<VisMarked*>(node); }
inline VisWidget* fpVisWidget(VisObj* node) { return reinterpret_cast<VisWidget*>(node); }
inline VisGalley* fpVisGalley(VisObj* node) { return reinterpret_cast<VisGalley*>(node); }
inline const VisText* fpVisText(const VisObj* node) { return reinterpret_cast<const VisText*>(node); }
inline const VisPath* fpVisPath(const VisObj* node) { return reinterpret_cast<const VisPath*>(node); }
inline const VisImage* fpVisImage(const VisObj* node) { return reinterpret_cast<const VisImage*>(node); }
inline const VisForm* fpVisForm(const VisObj* node) { return reinterpret_cast<const VisForm*>(node); }
inline const VisMarked* fpVisMarked(const VisObj* node) { return reinterpret_cast<const VisMarked*>(node); }
inline const VisGalley* fpVisGalley(const VisObj* node) { return reinterpret_cast<const VisGalley*>(node); }

// Bytes of a node record of `kind`; the header's size for the list head and
// the kinds without fields of their own, 0 for an unknown kind.
std::size_t fpVisNodeSize(int kind);

// A zeroed node of `kind` from `chain` (a null chain gives a heap block the
// caller frees), with extGDepth -1. Null with error 19 "Unknown node kind %d"
// for an unknown kind, or the chain's error 4.
VisObj* fpVisAlloc(TRVChain* chain, int kind);
