#pragma once
// Recolouring display-list nodes: what is painted in one DeviceRGB colour
// is painted in another (note icons take the note's colour).
#include "doc/colour/colour_record.h"
#include "doc/content/vis_obj.h"

// A text node's paint colour, a path's fill (when it fills or clips) and
// stroke (when it strokes) become `newColour` where they are DeviceRGB and
// equal to `oldColour` component by component. Other nodes and spaces stay.
void fpVisRecolour(VisObj* node, const FPColour* oldColour, const FPColour* newColour);

// fpVisRecolour on every node from `first` on.
void fpVisRecolourList(VisObj* first, const FPColour* newColour, const FPColour* oldColour);
