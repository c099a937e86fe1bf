#pragma once
// The nodes a render could not draw because the renderer cannot draw their
// kind yet: counted once each across all bands, and reported at the end
// instead of success.
#include "render/context/rend_struct.h"

// A new, empty record for the context (owned by it); 0 or error 4.
int renderUndrawnCreate(RendStruct* context);
void renderUndrawnFree(RendStruct* context);

// Counts `node` as not drawn (once, however many bands try it) and clears
// the error status that said so.
void renderNoteUndrawn(RendStruct* context, const VisObj* node);

// The number of nodes counted, and of them the text, path and image nodes.
int renderUndrawnCount(const RendStruct* context, int* text, int* path, int* image);

// 0 when every node was drawn; else error 26 "Drawing is not available yet
// for ... of page N" with the counts by kind.
int renderUndrawnReport(const RendStruct* context);
