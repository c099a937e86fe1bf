#pragma once
// The rendering library's share of the engine: libtiff's error and warning
// handlers pointed at the toolkit's error status and trace from the first
// start on, the memory target joined as the drawer of note icons' bitmaps,
// and the freeing of the glyph cache a document keeps.

// Adds the engine parts of the fonts and document libraries and then the
// rendering library's (fpEngineAddPart), before the engine's first start:
// what a program that renders documents calls once. 0, or the error of an add.
int fpRenderAddEngineParts();
