#pragma once
// Graphics-state records: stand-alone states for drawing tools, and the
// page's current state with its stack of saved ones while content is parsed.
#include "core/objects/document_record.h"
#include "core/geometry/geometry_types.h"
#include "doc/content/gstate.h"

// A heap state (tag "fpvGStateCreate"), not initialised; freed with
// fpvGStateFree. Null with error 4.
GState* fpvGStateCreate();
void fpvGStateFree(GState* gs);

// Every field to its initial value: identity text matrices, black DeviceGray
// fill and stroke, line width 1, horizontal scale 100, no ExtGState (top -1).
// The CTM becomes `matrix` unless it is null or all six numbers are 0 (then
// the identity).
void fpvGStateInit(GState* gs, const FPMatrix* matrix);
// The CTM the page's content starts with, as fpvGStateInit makes it from
// the page's base matrix.
FPMatrix fpPageInitialCtm(const FPPage* page);
// fpvGStateInit with the identity; null is ignored.
void fpvGStateReset(GState* gs);

// Copy a whole colour in or out. The setters return `gs`; a null state
// changes nothing.
GState* fpvGStateSetFillColour(GState* gs, const FPColour* colour);
GState* fpvGStateSetStrokeColour(GState* gs, const FPColour* colour);
void fpvGStateGetFillColour(const GState* gs, FPColour* out);
void fpvGStateGetStrokeColour(const GState* gs, FPColour* out);

GState* fpvGStateSetLineWidth(GState* gs, float width);
// 0 for null.
float fpvGStateGetLineWidth(const GState* gs);

// The colours a new node takes from the state: its fill and stroke, each
// that is unset (kind 0) taking the other's kind and component count.
void fpvGStateNodeColours(const GState* gs, FPColour* fill, FPColour* stroke);

// An unset stroke colour (kind 0) becomes black DeviceGray. Returns `gs`.
GState* fpvGStateDefaultStroke(GState* gs);

// Saves the current page's state on its stack (the stack is allocated on
// first use, tag "GState stack"). 0, error 20 "GState stack" when
// kGStateStackSize states are saved already (nothing saved), 4 without
// memory, or fpContentPage's error.
int fpvGStatePush(FPDoc* doc);
// Restores the top saved state of the current page; 1 when one was
// restored, 0 when none is above the page's floor (or there is no current
// page).
int fpvGStatePop(FPDoc* doc);
