#pragma once
// The saved-state stack of a band: what a save keeps of the clip and what a
// restore puts back.
#include "render/context/rend_struct.h"

// Slot 3: saves the clip state (clip map 1, the clip rectangle, the integer
// clip, the clip-map-active and in-sync flags). Saves past the stack's 50
// levels are only counted, so that their restores pop nothing. 0.
int renderSaveState(RendStruct* context);

// Slot 4: puts back the clip state of the last save, exactly as it was, and
// gives up the clip map made since (unless it is the saved one). A restore
// without a save changes nothing. 0.
int renderRestoreState(RendStruct* context);

// A clip map of the size of what is drawn into (the band, a slot or a
// cell) for a clip of its own: the one a restore gave up last when it is
// that large, or a new one (tag "clipmap1 data"); its bytes are undefined.
// Null with error 4.
uint8_t* renderTakeClipMap(RendStruct* context);

// Frees the clip maps that the saved states hold, each once, leaving clip
// map 1 in force alone; the stack becomes empty.
void renderFreeStateStack(RendStruct* context);
