#pragma once
// The fonts library's share of the engine: its operators (CMap construction,
// PostScript resources, Type 1 programs), the PDFDocEncoding tables made at
// the first start and the FreeType library handle at its first use, the
// fallback font closed
// at the last stop, and what a document's fonts own freed with the document.

// Adds the fonts library's engine part (fpEngineAddPart) before the engine's
// first start: 0, or the error of the add.
int fpFontsAddEngineParts();
