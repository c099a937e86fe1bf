#pragma once
// What the document model asks of the editing engine's galleys and text
// editing records. Galleys and editing records are the editing engine's:
// the characters of a galley are reached through the hooks it registers;
// without them, and for what they do not answer yet, no galley holds
// characters or lines and no text node carries an editing record.
#include "core/geometry/geometry_types.h"
#include "core/objects/object.h"

struct FPColour;

struct FPDoc;
struct FPPage;
struct TextEditRecord;
struct VisObj;

// The first character node of a galley node, or null when it has none.
VisObj* fpGalleyFirstChar(const VisObj* galleyNode);

// 0 when the galley has no characters, else whether its first character is
// content-locked.
int fpGalleyIsLocked(const VisObj* galleyNode);

// Sets both line widths on every character node of the galley (through
// fpVisSetLineWidth): 0, or the first failure's code.
int fpGalleySetLineWidth(FPPage* page, VisObj* galleyNode, float width, float secondWidth);

// The page leaves text editing: each of its galleys' lines are cut from
// the story's lines on other pages, the story committed (the forms around
// characters an edit moved marked, control characters hidden) and the
// lines let go of their characters. 0, or the first failure's code.
int fpPageEndGalleys(FPPage* page);

// Puts back every font of the document that text editing unembedded or
// substituted: its program, encoding and widths as they were. 0, or the
// first failure's code.
int fpDocRestoreEditFonts(FPDoc* doc);

// A copy of the galley node from `chain` (a null chain: the heap, for the
// caller to free) with the same header and matrix; its lines are copied and
// re-linked to the copy. Null with the chain's error 4.
VisObj* fpGalleyCopy(FPPage* page, TRVChain* chain, const VisObj* galleyNode);

// A copy of an editing record (a character's decorations) from `chain`
// (a null chain: the heap); null for a null record (no error). Without the
// engine's hook any other record gives error 26 "Text editing records are
// not available" and null.
TextEditRecord* fpTextCopyEditRecord(TRVChain* chain, const TextEditRecord* record);

// Colours every character node of the galley: its render-mode byte becomes
// `mode` with the character's bit 4 kept (255 leaves the mode as it is) and
// the colour is stored as its fill colour (`fill` non-zero) or its stroke
// colour. 0, or the first failure's code.
int fpGalleySetTextColour(VisObj* galleyNode, const FPColour* colour, int mode, int fill);

// What the editing engine answers for its galleys, registered at its start
// (null hooks: the answers above for galleys without characters).
struct DocGalleyHooks {
  VisObj* (*firstChar)(const VisObj* galleyNode);
  int (*setTextColour)(VisObj* galleyNode, const FPColour* colour, int mode, int fill);
  // The galley with its lines and characters copied into the chain.
  VisObj* (*copy)(FPPage* page, TRVChain* chain, const VisObj* galleyNode);
  // The matrix applied to the galley's characters and lines too.
  int (*transform)(FPPage* page, VisObj* galleyNode, const FPMatrix* matrix, float widthScale);
  TextEditRecord* (*copyEditRecord)(TRVChain* chain, const TextEditRecord* record);
  int (*setLineWidth)(FPPage* page, VisObj* galleyNode, float width, float secondWidth);
  int (*endPage)(FPPage* page);
  int (*restoreFonts)(FPDoc* doc);
};
void fpDocSetGalleyHooks(const DocGalleyHooks* hooks);

// Applies `matrix` to every character of the galley (with `widthScale`) and
// to the galley node's quad and box. 0, or the first failure's code.
int fpGalleyTransform(FPPage* page, VisObj* galleyNode, const FPMatrix* matrix, float widthScale);
