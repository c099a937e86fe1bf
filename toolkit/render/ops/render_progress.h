#pragma once
// Progress of a render: one step for every node drawn, spread over the
// bands, with the cancel test of the progress record.
#include "render/context/rend_struct.h"

// At band 1: sizes the steps from the number of nodes and stripes and
// reports "Rendering page %d..." (or "Rendering image ... ") at 0 percent.
void renderProgressStart(RendStruct* context);

// One node done: 1 when the user has cancelled (the context's cancelled
// flag set), else 0 after advancing the progress record.
int renderProgressStep(RendStruct* context);
