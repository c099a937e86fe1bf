#pragma once
// The editing engine's share of the engine: at every first start it gives
// the lower libraries what they reach of it (the renderer's clip-tree
// hooks, the page model's selection hooks), and takes them back at the last
// stop. The engine's calls are in edit/select/select.h (the selection and
// its tree), edit/query/select_query.h (what is asked of it) and
// edit/undo/undo.h (the undo stack).

// Adds the engine parts of every library below the editing engine and its
// own (fpEngineAddPart), before the engine's first start: what a program
// that edits documents calls once. 0, or the error of an add.
int fpEditAddEngineParts();
