#pragma once
// One glyph's outline as the renderer draws it: the page whose parse state
// runs glyph procedures and the arena the outline's pieces come from. The
// renderer fills both and owns the record and the chain.
struct FPPage;
struct TRVChain;

struct GlyphOutline {
  FPPage* page;     // the parsed page being drawn; its document runs the procedures
  TRVChain* chain;  // the path node and everything else built for the glyph
};
