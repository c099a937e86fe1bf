#pragma once
// The document library's share of the engine: the content operators, the
// colour settings reset at every first start and last stop, the document
// model's fields freed with a document record, and the tags of marked
// content noted in the document's structure information.

// Adds the engine parts of the fonts library and of the document library
// (fpEngineAddPart), in that order, before the engine's first start: what a
// program that reads documents calls once. 0, or the error of an add.
int fpDocAddEngineParts();
