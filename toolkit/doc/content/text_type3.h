#pragma once
// Type 3 glyph procedures: a glyph's content stream run into a display
// list of its own, apart from the page's list.
#include "core/base/chain.h"
#include "core/geometry/geometry_types.h"
#include "core/objects/object.h"
#include "doc/colour/colour_record.h"
#include "doc/page/page_record.h"

// Runs `glyph` (a glyph procedure's stream object) on `page` into a new
// display list in `chain` (rewound first): from a fresh graphics state whose
// fill is `colour` (null: black DeviceGray) and whose CTM is `matrix` × the
// page's initial CTM, with the glyph's dictionary as the innermost
// resources. The page's list, chain, path, graphics state and resources
// stack are as before afterwards, and so is its parsed flag. The first node
// of the glyph's list (owned by `chain`); null with no error when forms are
// nested kFormResourcesDepth deep already or the glyph draws nothing; null
// with error 35 "fpFontParseType3Charstring: Stream required", the state
// stack's error or the run's error otherwise.
VisObj* fpFontParseType3Charstring(FPPage* page, const FPObj* glyph, TRVChain* chain, const FPColour* colour,
                                   const FPMatrix* matrix);

// fpFontParseType3Charstring with the Type 3 font's dictionary `fontDict`
// (null: none) between the glyph's dictionary and the resources around it,
// so that a procedure without resources of its own finds the font's.
VisObj* fpFontParseType3Glyph(FPPage* page, FPDict* fontDict, const FPObj* glyph, TRVChain* chain,
                              const FPColour* colour, const FPMatrix* matrix);
