#pragma once
// The engine as every sub-command starts it: started for the command's
// lifetime, with the data files assembled by scripts/prepare-data.sh (CMaps,
// the fallback font, the built-in substitute fonts) set after the start,
// since each start resets the settings, and the colour converters made as
// the application makes them (built-in sRGB, no CMYK profile).
#include "core/objects/document_raii.h"

class ProbeEngine {
 public:
  ProbeEngine();
  ~ProbeEngine();
  ProbeEngine(const ProbeEngine&) = delete;
  ProbeEngine& operator=(const ProbeEngine&) = delete;
  // The start's result: 0, or the error code it set.
  int code() const { return engine_.code(); }

 private:
  folvo::EngineScope engine_;
};

// The word list behind de-hyphenation, as the application finds it: the
// assembled data folder's Folvo.dat, or null when there is none (the
// toolkit then starts without a dictionary). Valid for the process.
const char* probeWordListPath();
