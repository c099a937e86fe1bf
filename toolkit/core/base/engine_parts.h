#pragma once
// Process-wide tables of libraries above core that live from the engine's
// first start to its last stop. Core only declares them: each is defined by
// its own library, which the build links wherever core is linked.

// The PDFDocEncoding special characters of the fonts library (fonts/pdfdoc.h).
// Init builds them: 0, or error 4 with nothing kept. Free drops them; it may
// be called when they were never built.
int fpPDFDocTableInit();
void fpPDFDocTableFree();

// The font engine (fonts library): start makes FreeType's library handle
// (0, or error 4 with nothing kept); stop closes the fallback font, frees the
// list of installed fonts and the handle, and may be called when start never
// ran or failed.
int fpFontEngineStart();
void fpFontEngineStop();

// The colour settings of the document layer (doc/colour_settings.h): the
// default colour back to black DeviceRGB and no change colour. Called by
// every first start and last stop.
void fpColourSettingsReset();
